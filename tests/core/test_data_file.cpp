// SPDX-License-Identifier: GPL-3.0-or-later
// The program's data files: bounded reads that never wait on a FIFO, writes that replace a file
// whole or not at all, and damaged files set aside without losing earlier ones.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "DataFolder.h"
#include "play/DataFile.h"

namespace tilora {
namespace {

using test::DataFolder;
using test::FileBytes;
using test::PutFile;

TEST(DataFile, ReadsOnlyRegularFilesWithinTheirBound) {
  const DataFolder dir("datafile-read");
  PutFile(dir / "small", "tilora\n");
  PutFile(dir / "large", std::string(17, 'x'));
  PutFile(dir / "exact", std::string(16, 'x'));
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  ASSERT_EQ(::symlink((dir / "small").c_str(), (dir / "link").c_str()), 0);
  ASSERT_EQ(::symlink((dir / "nothing").c_str(), (dir / "dangling").c_str()), 0);
  std::filesystem::create_directory(dir / "folder");
  const struct {
    const char* name;
    DataRead::State state;
    const char* fault;
    const char* bytes;
  } cases[] = {
      {"small", DataRead::State::kRead, "", "tilora\n"},
      {"link", DataRead::State::kRead, "", "tilora\n"},
      {"exact", DataRead::State::kRead, "", "xxxxxxxxxxxxxxxx"},
      {"missing", DataRead::State::kMissing, "", ""},
      {"dangling", DataRead::State::kMissing, "", ""},
      {"large", DataRead::State::kFault, "is larger than 16 bytes", ""},
      {"fifo", DataRead::State::kFault, "is not a regular file", ""},  // and no wait for a writer
      {"folder", DataRead::State::kFault, "is not a regular file", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const DataRead r = ReadDataFile(dir / c.name, 16);
    EXPECT_EQ(r.state, c.state);
    EXPECT_EQ(r.fault, c.fault);
    EXPECT_EQ(r.bytes, c.bytes);
  }
  PutFile(dir / "big", std::string((3u << 20) + 1, 'x'));
  EXPECT_EQ(ReadDataFile(dir / "big", 3u << 20).fault, "is larger than 3 MB");
}

TEST(DataFile, AWriteReplacesTheFileWholeAndLeavesNothingElse) {
  const DataFolder dir("datafile-write");
  const std::string path = dir / "sub/folder/history";
  EXPECT_EQ(WriteDataFile(path, "one\n"), "");  // the folders are made
  EXPECT_EQ(FileBytes(path), "one\n");
  EXPECT_EQ(WriteDataFile(path, "two\n"), "");
  EXPECT_EQ(FileBytes(path), "two\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "sub/folder"), std::filesystem::directory_iterator()), 1);
  // A folder that cannot be written: an error, and the file as it was.
  if (::geteuid() != 0) {
    ASSERT_EQ(::chmod((dir / "sub/folder").c_str(), 0500), 0);
    const std::string why = WriteDataFile(path, "three\n");
    EXPECT_NE(why.find("cannot write in"), std::string::npos) << why;
    EXPECT_EQ(FileBytes(path), "two\n");
    ASSERT_EQ(::chmod((dir / "sub/folder").c_str(), 0700), 0);
  }
  // A folder where the file should be is not replaced.
  std::filesystem::create_directory(dir / "taken");
  EXPECT_NE(WriteDataFile(dir / "taken", "x"), "");
  EXPECT_TRUE(std::filesystem::is_directory(dir / "taken"));
  EXPECT_EQ(dir.Names(), "sub taken");
}

TEST(DataFile, ADamagedFileIsSetAsideUnderTheFirstFreeName) {
  const DataFolder dir("datafile-aside");
  const std::string path = dir / "game";
  for (int n = 1; n <= 9; ++n) {
    PutFile(path, "damaged " + std::to_string(n));
    const SetAside s = SetAsideDataFile(path);
    ASSERT_TRUE(s.done) << s.error;
    EXPECT_EQ(s.name, path + ".damaged" + (n == 1 ? "" : "." + std::to_string(n)));
    EXPECT_EQ(FileBytes(s.name), "damaged " + std::to_string(n));
    EXPECT_FALSE(std::filesystem::exists(path));
  }
  // All nine names taken: the file stays where it is, and so do the earlier ones.
  PutFile(path, "damaged 10");
  const SetAside s = SetAsideDataFile(path);
  EXPECT_FALSE(s.done);
  EXPECT_EQ(s.error, "game.damaged to game.damaged.9 are all taken");
  EXPECT_EQ(FileBytes(path), "damaged 10");
  EXPECT_EQ(FileBytes(path + ".damaged"), "damaged 1");
  EXPECT_TRUE(RemoveDataFile(path));
  EXPECT_TRUE(RemoveDataFile(path));  // gone already
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(DataFile, TextIsPrintableAsciiTabsAndLineEnds) {
  EXPECT_TRUE(IsDataText("tilora-history 1\n1\t2\n"));
  EXPECT_TRUE(IsDataText(""));
  for (const char* bad : {"a\rb", "a\x01", "\x7f", "caf\xc3\xa9"}) EXPECT_FALSE(IsDataText(bad)) << bad;
  EXPECT_FALSE(IsDataText(std::string("a\0b", 3)));
}

}  // namespace
}  // namespace tilora
