// SPDX-License-Identifier: GPL-3.0-or-later
// The platform seam: the integer conversion used for the weight text, and the random draws.
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "RecordingPlatform.h"
#include "platform/Platform.h"

namespace {

using tilora::EConvertError;
using tilora::StrToInt;

struct GoodText {
  const char* text;
  std::int32_t value;
};

TEST(StrToInt, ConvertsAcceptedForms) {
  // The limits are not symmetric: -2147483648 has a magnitude one above INT_MAX, so a converter
  // that builds the positive number first and negates it afterwards would overflow on it.
  const GoodText cases[] = {
      {"0", 0},
      {"42", 42},
      {"007", 7},
      {"   42", 42},
      {"+7", 7},
      {"-7", -7},
      {"  -0", 0},
      {" +15", 15},
      {"2147483647", INT_MAX},
      {"-2147483648", INT_MIN},
      {"00000000000000000000012", 12},  // leading zeros do not count towards the range
      {"$FF", 255},
      {"$ff", 255},
      {"$0", 0},
      {"0x1A", 26},
      {"0X1a", 26},
      {"0x7FFFFFFF", INT_MAX},
      {"-$10", -16},
      {"-0x10", -16},
      {"  $7fffffff", INT_MAX},
      // Hexadecimal texts take a 32-bit pattern: the top bit is the sign.
      {"$80000000", INT_MIN},
      {"$FFFFFFFF", -1},
      {"0xFFFFFFFE", -2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(StrToInt(c.text), c.value);
    // 12345 is none of the expected values, so a call that returned true without storing its
    // result would fail the comparison below.
    std::int32_t v = 12345;
    EXPECT_TRUE(tilora::TryStrToInt(c.text, v));
    EXPECT_EQ(v, c.value);
  }
}

TEST(StrToInt, RejectsEverythingElseWithTheConversionError) {
  // The range depends on the notation: 2147483648 is refused in decimal although the same bits
  // written as $80000000 convert, while $100000000 needs a 33rd bit and is refused too.
  const char* const cases[] = {
      "",
      " ",
      "   ",
      "abc",
      "12a",
      "5 ",      // trailing blank
      "1.5",
      "1e3",
      "+",
      "-",
      "- 5",     // blank between sign and digits
      "+-5",
      "--5",
      "$",
      "0x",
      "$-5",
      "0x-1",
      "$G",
      "0xFG",
      "x10",
      "$$1",
      "2147483648",
      "-2147483649",
      "99999999999999999999999",
      "$100000000",
      "0x1FFFFFFFF",
      "1,000",
  };
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    try {
      StrToInt(text);
      // Unlike FAIL, this does not return from the test, so the remaining texts are still checked
      // after one converts by mistake.
      ADD_FAILURE() << "converted";
    } catch (const EConvertError& e) {
      EXPECT_EQ(std::string(e.what()), "'" + std::string(text) + "' is not a valid integer value");
    }
    std::int32_t v = 0;
    EXPECT_FALSE(tilora::TryStrToInt(text, v));
  }
}

TEST(StrToInt, ErrorQuotesTheTextUnchanged) {
  try {
    StrToInt("  five ");
    FAIL() << "converted";
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "'  five ' is not a valid integer value");
  }
}

// With 400 even draws, the chance of missing a given value of seven is (6/7)^400, practically nil,
// so a missing value points to the draw and not to bad luck.
TEST(Random, StaysInRangeAndReachesEveryValue) {
  tilora::test::RecordingPlatform platform;
  for (const int n : {1, 2, 4, 7}) {
    std::set<int> seen;
    for (int i = 0; i < 400; ++i) {
      const int r = tilora::Random(n);
      ASSERT_GE(r, 0);
      ASSERT_LT(r, n);
      seen.insert(r);
    }
    // Each draw was already shown to lie in 0 to n - 1, so n distinct values mean that none was
    // left out.
    EXPECT_EQ(static_cast<int>(seen.size()), n) << "n = " << n;
  }
  // No range to draw from: 0, never a negative number or a crash.
  EXPECT_EQ(tilora::Random(0), 0);
  EXPECT_EQ(tilora::Random(-3), 0);
}

TEST(Random, SameSeedSameDraws) {
  tilora::test::RecordingPlatform platform;
  platform.Seed(7);
  std::vector<int> first;
  for (int i = 0; i < 20; ++i) first.push_back(tilora::Random(1000));
  platform.Seed(7);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(tilora::Random(1000), first[static_cast<std::size_t>(i)]);
}

TEST(Platform, InstallingAndRemovingAHostRestoresThePreviousOne) {
  tilora::Platform* before = &tilora::CurrentPlatform();
  {
    // The inner block ends this object's life before the last check, which is what puts the
    // previous platform back.
    tilora::test::RecordingPlatform platform;
    EXPECT_EQ(&tilora::CurrentPlatform(), &platform);
    tilora::ShowMessage("hello");
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0], "hello");
  }
  EXPECT_EQ(&tilora::CurrentPlatform(), before);
}

// A platform that records without installing itself anywhere.
class Recorder : public tilora::Platform {
 public:
  void ShowMessage(const std::string& text) override { messages.push_back(text); }
  void ProcessMessages() override { ++pumps; }
  std::vector<std::string> messages;
  int pumps = 0;
};

TEST(Platform, AThreadPlatformIsTheCallingThreadsAlone) {
  tilora::test::RecordingPlatform host;
  Recorder worker, inner;
  {
    // The guard needs a name: an unnamed temporary would be destroyed at the end of its own
    // statement. The recorder is declared outside the block, so it outlives the guard pointing to
    // it.
    const tilora::ThreadPlatform own(&worker);
    tilora::ShowMessage("mine");
    {
      const tilora::ThreadPlatform nested(&inner);
      tilora::ProcessMessages();
    }
    // The nested guard is gone here, so this call counts for worker again, giving one pump each.
    tilora::ProcessMessages();
    // Another thread meanwhile still has the host's.
    std::thread other([] { tilora::ShowMessage("theirs"); });
    // Joining inside the block makes the thread run while the override is in force, puts "theirs"
    // before "after", and lets host.messages be read below without a race.
    other.join();
  }
  tilora::ShowMessage("after");
  EXPECT_EQ(worker.messages, std::vector<std::string>{"mine"});
  EXPECT_EQ(worker.pumps, 1);
  EXPECT_EQ(inner.pumps, 1);
  EXPECT_EQ(host.messages, (std::vector<std::string>{"theirs", "after"}));
  EXPECT_EQ(host.pumps, 0);
}

}  // namespace
