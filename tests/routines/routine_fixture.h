// Routines on a virtual clock: a scripted game, a console model and a task
// engine with every routine plugged in. Counters and step variables start
// from 0 in every test, as at program start.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "console/console_options.h"
#include "console/options_model.h"
#include "engine/run_control.h"
#include "engine/virtual_runtime.h"
#include "routines/routine_context.h"
#include "routines/arena.h"
#include "routines/bounty_hall.h"
#include "routines/build_upgrade.h"
#include "routines/farm.h"
#include "routines/field_hunt.h"
#include "routines/friends_daily.h"
#include "routines/gold_mine.h"
#include "routines/maze.h"
#include "routines/recruitment.h"
#include "routines/routine_wiring.h"
#include "routines/tax_collection.h"
#include "routines/tech_queue.h"
#include "scripted_game.h"
#include "tests/engine/console_model.h"

namespace lumo_test {

// The tasks' positions in the chain, for tests that walk it by number.
enum ChainPosition : int {
  kBuildTask, kTaxTask, kTechTask, kArenaTask, kRecruitTask, kFriendsTask,
  kBountyTask, kFarmTask, kMazeTask, kGoldTask, kFieldTask,
};

struct NoServices : lumo::RunControlServices {
  void StartGameWindowSearch() override {}
  bool GameWindowKnown() override { return true; }
  bool GameWindowGone() override { return false; }
  bool GameWindowLocked() override { return true; }
  void ShowMessageBox(const std::string&) override {}
  void EnableGameWindow(bool) override {}
  void SaveSettings() override {}
};

// The run as the BOSS and arena loops see it: the engine's, or running
// whenever a test says so without starting the chain.
struct RunSwitch : lumo::ChainControl {
  explicit RunSwitch(lumo::TaskEngine& engine) : engine(engine) {}
  bool Running() const override { return forced || engine.Running(); }
  void ParkTasks() override { engine.ParkTasks(); }
  void ReleaseTasks() override { engine.ReleaseTasks(); }
  lumo::TaskEngine& engine;
  std::atomic<bool> forced{false};
};

// A speaker that counts its beeps with their virtual time.
class CountingSpeaker : public lumo::Speaker {
 public:
  explicit CountingSpeaker(lumo::Runtime& runtime) : runtime_(runtime) {}
  void Beep(uint32_t hertz, uint32_t milliseconds) override;
  struct Tone {
    int64_t ms;
    uint32_t hertz, milliseconds;
  };
  std::vector<Tone> Tones();

 private:
  lumo::Runtime& runtime_;
  std::mutex mutex_;
  std::vector<Tone> tones_;
};

class RoutineFixture : public ::testing::Test {
 protected:
  explicit RoutineFixture(lumo::ConsoleVariant variant = lumo::ConsoleVariant::XP);
  ~RoutineFixture() override;

  // Runs one call of a routine on the virtual clock until it returns.
  void Call(const std::function<void()>& routine);
  void Call(const std::function<void(lumo::RoutineContext&)>& routine);
  // Builds every routine afresh, as at program start: steps and counters at 0.
  void ResetRoutines();
  // Starts a run with only the named tasks' check boxes ticked (by control
  // name).
  void StartRun(const std::vector<std::string>& checkBoxes);
  void Advance(int64_t ms) { runtime->RunFor(ms); }
  // Lets the virtual clock run in steps of 100 ms until `done` holds or
  // `maxMs` have passed; answers whether it holds.
  bool AdvanceUntil(const std::function<bool()>& done, int64_t maxMs = 300000);

  // Plays one task as its dispatcher would, without the dispatcher's waits:
  // calls the routine of the step variable's current value until it holds
  // the end value, the value has no routine, or `maxCalls` calls were made.
  // Answers the step value of every call made.
  std::vector<int32_t> PlayTask(lumo::Task& task, int maxCalls = 40);

  // The task at a position of the engine's chain.
  lumo::Task& TaskAt(int position) { return *engine.chain()[static_cast<size_t>(position)]; }

  // The log's texts without their clock prefix ("[8:0]" dropped).
  std::vector<std::string> Messages();

  std::unique_ptr<lumo::VirtualRuntime> runtime;
  lumo::ConsoleModel console;
  lumo::OptionsModel& options;
  ScriptedGame game;
  CountingSpeaker speaker;
  lumo::RoutineContext context;
  NoServices services;
  lumo::TaskEngine engine;
  RunSwitch run{engine};
  // Every task and side duty, plugged into the engine.
  std::unique_ptr<lumo::Routines> routines;
};

}  // namespace lumo_test
