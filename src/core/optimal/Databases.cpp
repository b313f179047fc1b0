#include "optimal/Databases.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <iterator>
#include <map>
#include <mutex>

#include "optimal/DatabaseFile.h"
#include "optimal/PatternBuild.h"
#include "optimal/Placement.h"

namespace tilora::optimal {

namespace {

struct Entry {
  std::shared_ptr<const PatternDatabase> db;
  bool busy = false;      // a thread is loading or building it
  double fraction = 0;    // how far that thread is
};

std::mutex registrylock;
std::condition_variable registrychanged;

std::map<std::string, Entry>& Entries() {
  static std::map<std::string, Entry> entries;
  return entries;
}

void Note(const DatabaseUse& use, const std::string& line) {
  if (use.note) use.note(line);
}

// The one-tile groups take a few hundred bytes and no time: no file for them.
bool Cached(const Partition& part) { return part.name != "manhattan"; }

Obtained LoadOrBuild(const Puzzle& p, const Partition& part, const DatabaseUse& use, Entry& entry) {
  const auto t0 = std::chrono::steady_clock::now();
  const std::string what = "the " + p.name + " " + part.name + " pattern database";
  Obtained got;
  const bool files = Cached(part) && !use.cachedir.empty();
  if (files) {
    got.file = use.cachedir + "/" + DatabaseFileName(p, part);
    auto db = std::make_shared<PatternDatabase>(p, part);
    std::string why;
    switch (ReadDatabaseFile(got.file, *db, why)) {
      case FileState::kLoaded:
        got.db = std::move(db);
        got.how = Obtained::How::kLoaded;
        got.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        return got;
      case FileState::kRejected:
        Note(use, "tilora: " + got.file + " was not used (" + why + "); building " + what + " again");
        break;
      case FileState::kMissing:
        break;
    }
  }

  std::vector<std::vector<std::uint8_t>> tables(part.groups.size());
  double total = 0, done = 0;
  for (const auto& g : part.groups) total += static_cast<double>(PlacementCount(p.n, static_cast<int>(g.size())));
  for (std::size_t g = 0; g < part.groups.size(); ++g) {
    const auto size = static_cast<double>(PlacementCount(p.n, static_cast<int>(part.groups[g].size())));
    const bool built = BuildGroupTable(p, part.groups[g], tables[g], [&](double f) {
      if (use.stop && use.stop->load(std::memory_order_relaxed)) return false;
      double overall = std::min(1.0, (done + std::min(1.0, std::max(0.0, f)) * size) / total);
      {
        const std::lock_guard<std::mutex> hold(registrylock);
        overall = entry.fraction = std::max(entry.fraction, overall);
      }
      registrychanged.notify_all();
      if (use.building) use.building(overall);
      return true;
    });
    if (!built) return got;
    done += size;
  }
  auto db = std::make_shared<PatternDatabase>(p, part);
  if (!db->Convert(tables, [&](double) { return !(use.stop && use.stop->load(std::memory_order_relaxed)); })) return got;
  tables = {};
  got.how = Obtained::How::kBuilt;
  if (Cached(part)) {
    std::string why;
    if (use.cachedir.empty()) {
      if (use.nofolder)
        Note(use, "tilora: no cache folder (neither XDG_CACHE_HOME nor HOME is set); " + what +
                      " is kept in memory for this run");
    } else if (!WriteDatabaseFile(use.cachedir, *db, why)) {
      Note(use, "tilora: cannot save " + what + " (" + why + "); it is kept in memory for this run");
      got.file.clear();
    }
  }
  got.db = std::move(db);
  got.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  return got;
}

}  // namespace

Obtained GetPatternDatabase(const Puzzle& p, const Partition& part, const DatabaseUse& use) {
  const std::string key = p.name + "/" + part.name + "/" + (Cached(part) ? use.cachedir : "");
  std::unique_lock<std::mutex> hold(registrylock);
  double reported = -1;
  // Looked up again after every wait: ForgetDatabases may drop an entry nobody is working on.
  for (;;) {
    Entry& entry = Entries()[key];
    if (entry.db) {
      Obtained got;
      got.db = entry.db;
      return got;
    }
    if (!entry.busy) break;
    // Another thread loads or builds it: wait, passing its progress on.
    registrychanged.wait_for(hold, std::chrono::milliseconds(50));
    if (use.stop && use.stop->load(std::memory_order_relaxed)) return {};
    const double fraction = Entries()[key].fraction;
    if (use.building && fraction != reported) {
      reported = fraction;
      hold.unlock();
      use.building(reported);
      hold.lock();
    }
  }
  // Busy, this entry stays where it is until this thread is done with it.
  Entry& entry = Entries()[key];
  entry.busy = true;
  entry.fraction = 0;
  hold.unlock();
  Obtained got;
  try {
    got = LoadOrBuild(p, part, use, entry);
  } catch (...) {
    hold.lock();
    entry.busy = false;
    registrychanged.notify_all();
    throw;
  }
  hold.lock();
  entry.busy = false;
  entry.db = got.db;
  registrychanged.notify_all();
  return got;
}

void ForgetDatabases() {
  const std::lock_guard<std::mutex> hold(registrylock);
  for (auto it = Entries().begin(); it != Entries().end();)
    it = it->second.busy ? std::next(it) : Entries().erase(it);
}

std::shared_ptr<const ExactTable> GetExactTable(const Puzzle& p) {
  static std::mutex lock;
  static std::map<std::string, std::shared_ptr<const ExactTable>> tables;
  const std::lock_guard<std::mutex> hold(lock);
  auto& slot = tables[p.name];
  if (!slot) slot = std::make_shared<const ExactTable>(p);
  return slot;
}

}  // namespace tilora::optimal
