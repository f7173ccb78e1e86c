// Routines on a virtual clock: a scripted game, a console model and a task
// engine with every routine plugged in. Counters and step variables start
// from 0 in every test, as at program start.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/run_control.h"
#include "engine/task_chain.h"
#include "engine/virtual_runtime.h"
#include "routines/routine_context.h"
#include "routines/routine_wiring.h"
#include "scripted_game.h"
#include "tests/engine/console_model.h"

namespace lumo_test {

using lumo::kArenaTask;
using lumo::kBountyTask;
using lumo::kBuildTask;
using lumo::kFarmTask;
using lumo::kFieldTask;
using lumo::kFriendsTask;
using lumo::kGoldTask;
using lumo::kMazeTask;
using lumo::kRecruitTask;
using lumo::kTaxTask;
using lumo::kTechTask;

// A task's end value, as the chain's table has it.
inline lumo::TaskStep EndOf(lumo::TaskIndex task) { return lumo::TaskChain()[task].end; }

struct NoServices : lumo::RunControlServices {
  void StartGameWindowSearch() override {}
  bool GameWindowKnown() override { return true; }
  bool GameWindowGone() override { return false; }
  void ShowMessageBox(const std::string&) override {}
  void EnableGameWindow(bool) override {}
  void SaveSettings() override {}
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

// Puts every step variable and routine counter back to its program-start value.
void ResetProcessState();

class RoutineFixture : public ::testing::Test {
 protected:
  explicit RoutineFixture(lumo::ConsoleVariant variant = lumo::ConsoleVariant::XP);
  ~RoutineFixture() override;

  // Runs one call of a routine on the virtual clock until it returns.
  void Call(const std::function<void(lumo::RoutineContext&)>& routine);
  // Starts a run with only the named tasks' check boxes ticked (by control
  // name) and lets the virtual clock run for `ms`.
  void StartRun(const std::vector<std::string>& checkBoxes);
  void Advance(int64_t ms) { runtime->RunFor(ms); }
  // Lets the virtual clock run in steps of 100 ms until `done` holds or
  // `maxMs` have passed; answers whether it holds.
  bool AdvanceUntil(const std::function<bool()>& done, int64_t maxMs = 300000);

  // Plays one task (index 0 to 10 in the chain) as its dispatcher would,
  // without the dispatcher's waits: calls the plugged-in routine of the step
  // variable's current value until it holds the end value, no routine is
  // plugged in for it, or `maxCalls` calls were made. Answers the step value
  // of every call made.
  std::vector<int32_t> PlayTask(int task, int maxCalls = 40);

  // The log's texts without their clock prefix ("[8:0]" dropped).
  std::vector<std::string> Messages();

  std::unique_ptr<lumo::VirtualRuntime> runtime;
  lumo::ConsoleModel console;
  ScriptedGame game;
  CountingSpeaker speaker;
  lumo::RoutineContext context;
  NoServices services;
  lumo::TaskEngine engine;
};

}  // namespace lumo_test
