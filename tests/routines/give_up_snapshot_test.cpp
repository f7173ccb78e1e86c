// Pictures of the give-ups: the names, the cap of the folder, one picture
// per kind per ten minutes, and every give-up point taking exactly one
// picture in the call that gives up, and the day's journal getting each
// give-up with its task and the picture's name.
#include "routines/give_up_snapshot.h"

#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "engine/day_journal.h"
#include "routine_fixture.h"
#include "routines/arena.h"
#include "routines/bounty_hall.h"
#include "routines/field_hunt.h"
#include "routines/friends_daily.h"
#include "routines/gold_mine.h"
#include "routines/maze.h"

namespace lumo_test {
namespace {

using lumo::GiveUp;

class RecordingCamera : public lumo::SnapshotCamera {
 public:
  void Take(const std::string& name) override {
    std::lock_guard<std::mutex> lock(mutex_);
    names_.push_back(name);
  }
  std::vector<std::string> Names() {
    std::lock_guard<std::mutex> lock(mutex_);
    return names_;
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> names_;
};

TEST(SnapshotFiles, NamesSortByTimeAndOnlyOwnFilesAreCounted) {
  lumo::LocalTime t;
  t.year = 2026, t.month = 1, t.day = 2, t.hour = 3, t.minute = 4, t.second = 5;
  EXPECT_EQ(lumo::SnapshotName(t, GiveUp::kArenaWatchdog), "20260102-030405-arena_watchdog");
  t.month = 12, t.hour = 23;
  EXPECT_EQ(lumo::SnapshotName(t, GiveUp::kHuntAttackMissed), "20261202-230405-hunt_attack_missed");

  struct Case {
    const char* name;
    bool own;
  };
  const Case cases[] = {
      {"20260102-030405-arena_watchdog.png", true},
      {"20260102-030405-arena_watchdog.txt", true},
      {"20260102-030405-arena_watchdog", false},  // no extension
      {"readme.txt", false},
      {"2026010-2030405-arena_watchdog.png", false},
      {"20260102-03040x-arena_watchdog.png", false},
      {"20260102-030405-", false},
  };
  for (const Case& c : cases) EXPECT_EQ(lumo::IsSnapshotFile(c.name), c.own) << c.name;
}

TEST(SnapshotFiles, TheOldestGoFirstOnceTheCapIsPassed) {
  // 52 snapshots of two files each, listed out of order, plus a player's file.
  std::vector<std::string> files = {"notes.txt"};
  for (int i = 51; i >= 0; --i) {
    char name[64];
    std::snprintf(name, sizeof name, "20261214-%02d%02d00-maze_last_closing", i / 60, i % 60);
    files.push_back(std::string(name) + ".png");
    files.push_back(std::string(name) + ".txt");
  }
  const std::vector<std::string> removed = lumo::SnapshotFilesToRemove(files, 100);
  EXPECT_EQ(removed, (std::vector<std::string>{
                         "20261214-000000-maze_last_closing.png",
                         "20261214-000000-maze_last_closing.txt",
                         "20261214-000100-maze_last_closing.png",
                         "20261214-000100-maze_last_closing.txt",
                     }));
  EXPECT_TRUE(lumo::SnapshotFilesToRemove(files, 104).empty());
  EXPECT_TRUE(lumo::SnapshotFilesToRemove({}, 100).empty());
}

TEST(SnapshotFiles, TheLogsLastLines) {
  const std::vector<std::string> lines = {"a", "b", "c"};
  EXPECT_EQ(lumo::LastLines(lines, 2), (std::vector<std::string>{"b", "c"}));
  EXPECT_EQ(lumo::LastLines(lines, 50), lines);
  EXPECT_TRUE(lumo::LastLines({}, 50).empty());
}

class GiveUpSnapshotTest : public RoutineFixture {
 protected:
  GiveUpSnapshotTest() : snapshots(camera, *runtime), journal(*runtime) {
    context.snapshots = &snapshots;
    context.journal = &journal;
  }
  RecordingCamera camera;
  lumo::GiveUpSnapshots snapshots;
  lumo::DayJournal journal;
};

TEST_F(GiveUpSnapshotTest, OnePicturePerKindPerTenMinutes) {
  EXPECT_TRUE(snapshots.Take(GiveUp::kArenaWatchdog));
  Advance(lumo::kSnapshotIntervalMs - 1);
  EXPECT_FALSE(snapshots.Take(GiveUp::kArenaWatchdog));
  EXPECT_TRUE(snapshots.Take(GiveUp::kMazeLastClosing)) << "another kind has its own limit";
  Advance(1);
  EXPECT_TRUE(snapshots.Take(GiveUp::kArenaWatchdog));
  EXPECT_FALSE(snapshots.Take(GiveUp::kMazeLastClosing));
  const std::vector<std::string> names = camera.Names();
  ASSERT_EQ(names.size(), 3u);
  // The fixture's clock starts at 8:00 on its day.
  EXPECT_NE(names[0].find("-080000-arena_watchdog"), std::string::npos) << names[0];
  EXPECT_NE(names[1].find("-080959-maze_last_closing"), std::string::npos) << names[1];
  EXPECT_NE(names[2].find("-081000-arena_watchdog"), std::string::npos) << names[2];
}

// Each give-up point on a game that never shows what the step waits for:
// no picture before the call that gives up, exactly one in it.
TEST_F(GiveUpSnapshotTest, EveryGiveUpPointTakesOnePictureInTheCallThatGivesUp) {
  using Routine = std::function<void()>;
  struct Case {
    GiveUp kind;
    int task;  // its position in the chain
    int32_t from;
    Routine routine;
    const char* shown;  // a text on the screen, or none
  };
  const Case cases[] = {
      {GiveUp::kArenaWatchdog, kArenaTask, 3, [&] { routines->Get<lumo::ArenaTask>().arena_fight(); }, "txt_colosseum_title"},
      {GiveUp::kBountyHallNotInView, kBountyTask, 1, [&] { routines->Get<lumo::BountyTask>().bounty_open_hall(); }, nullptr},
      {GiveUp::kBountyRoundOver, kBountyTask, 19, [&] { routines->Get<lumo::BountyTask>().bounty_identify(); }, nullptr},
      {GiveUp::kFriendButtonMissed, kFriendsTask, 1, [&] { routines->Get<lumo::FriendsTask>().friends_open(); }, nullptr},
      {GiveUp::kMazeLastClosing, kMazeTask, 8, [&] { routines->Get<lumo::MazeTask>().maze_close_windows(); }, nullptr},
      {GiveUp::kGoldMineMissed, kGoldTask, 7, [&] { routines->Get<lumo::GoldTask>().gold_check_mine(); }, nullptr},
      {GiveUp::kHuntApproachMissed, kFieldTask, 7, [&] { routines->Get<lumo::FieldTask>().field_approach(); }, nullptr},
      {GiveUp::kHuntAttackMissed, kFieldTask, 8, [&] { routines->Get<lumo::FieldTask>().field_attack(); }, nullptr},
  };
  for (const Case& c : cases) {
    const std::string key = lumo::GiveUpKey(c.kind);
    SCOPED_TRACE(key);
    ResetRoutines();
    ScriptedScreen& screen = game.AddScreen(key);
    if (c.shown) screen.Text(c.shown, 0xFFFFFF, 300, 50);
    game.Show(key);
    const size_t before = camera.Names().size();
    std::atomic<int32_t>& step = TaskAt(c.task).step;
    step = c.from;
    int calls = 0;
    while (step == c.from && calls < 100) {
      ASSERT_EQ(camera.Names().size(), before) << "a picture before the give-up, call " << calls;
      Call(c.routine);
      ++calls;
    }
    ASSERT_NE(step.load(), c.from) << "never gave up";
    const std::vector<std::string> names = camera.Names();
    ASSERT_EQ(names.size(), before + 1);
    EXPECT_EQ(names.back().substr(16), key);
    // The journal has it for the page: its task, its key, and the time the
    // picture is named after.
    const std::vector<lumo::JournalEvent> events = journal.Events();
    ASSERT_FALSE(events.empty());
    const lumo::JournalEvent& e = events.back();
    EXPECT_EQ(e.kind, lumo::JournalKind::kGiveUp);
    EXPECT_EQ(e.task, c.task);
    EXPECT_EQ(std::string(e.label), key);
    EXPECT_TRUE(e.ticked) << "with a picture";
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%08d-%02d%02d%02d-", e.date, e.second / 3600,
                  e.second / 60 % 60, e.second % 60);
    EXPECT_EQ(names.back().substr(0, 16), stamp);
  }
}

}  // namespace
}  // namespace lumo_test
