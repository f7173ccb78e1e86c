// A task engine on a virtual clock with a console model and recording
// services, running the real chain's rows and steps with routines that the
// test scripts: every step starts without a routine, and PlayScriptedGame
// gives each one that walks its task's steps to its end.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "console/options_model.h"
#include "console_model.h"
#include "engine/run_control.h"
#include "engine/virtual_runtime.h"
#include "routines/routine_wiring.h"
#include "tests/routines/scripted_game.h"

namespace lumo {

struct FakeServices : RunControlServices {
  bool gameWindowKnown = true;
  bool gameWindowGone = false;
  bool gameWindowLocked = false;
  int searches = 0;
  // What a search does to the game window and the title, when set.
  std::function<void()> onSearch;
  int saves = 0;
  std::vector<std::string> messages;
  std::vector<bool> enables;
  void StartGameWindowSearch() override {
    ++searches;
    if (onSearch) onSearch();
  }
  bool GameWindowKnown() override { return gameWindowKnown; }
  bool GameWindowGone() override { return gameWindowGone; }
  bool GameWindowLocked() override { return gameWindowLocked; }
  void ShowMessageBox(const std::string& text) override { messages.push_back(text); }
  void EnableGameWindow(bool enable) override {
    enables.push_back(enable);
    gameWindowLocked = !enable;
  }
  void SaveSettings() override { ++saves; }
};

// A task with a real task's row and steps and no routines yet.
class ScriptedTask : public Task {
 public:
  explicit ScriptedTask(const Task& real) : Task(real.row()) {
    for (TaskStep value : real.RoutineSteps()) DeclareStep(value, nullptr);
  }
};

// The real chain's rows and steps, read once from the routines themselves.
class RealChain {
 public:
  RealChain()
      : runtime_(), console_(runtime_), options_(console_.options()), game_(runtime_),
        speaker_(), context_{game_, console_, options_, runtime_, speaker_},
        engine_(console_, options_, runtime_, services_), routines_(context_, engine_) {}
  TaskChain Chain() { return routines_.Chain(); }

 private:
  struct Mute : Speaker {
    void Beep(uint32_t, uint32_t) override {}
  };
  VirtualRuntime runtime_;
  ConsoleModel console_;
  OptionsModel& options_;
  lumo_test::ScriptedGame game_;
  Mute speaker_;
  RoutineContext context_;
  FakeServices services_;
  TaskEngine engine_;
  Routines routines_;
};

class EngineFixture {
 public:
  explicit EngineFixture(LocalTime start = LocalTime{2026, 1, 1, 8, 0, 0})
      : runtime(std::make_unique<VirtualRuntime>(start)),
        console(*runtime),
        options(console.options()),
        engine(console, options, *runtime, services) {
    RealChain real;
    for (Task* task : real.Chain()) tasks.push_back(std::make_unique<ScriptedTask>(*task));
    TaskChain chain;
    for (auto& task : tasks) chain.push_back(task.get());
    EXPECT_EQ(engine.SetChain(chain), std::vector<std::string>{});
    console.onTick = [this](ConsoleTimer t) { engine.OnTimerTick(t); };
  }
  ~EngineFixture() {
    // Unwind every sleeping thread while what it refers to still exists.
    runtime.reset();
  }

  void CheckAllTasks(bool checked) {
    for (const TaskEntry& task : TaskTable()) console.SetChecked(task.checkBox, checked);
  }
  // The task at a position of the chain, and its step variable.
  Task& TaskAt(int position) { return *tasks[static_cast<size_t>(position)]; }
  std::atomic<int32_t>& StepOf(int position) { return TaskAt(position).step; }
  void Advance(int64_t ms) { runtime->RunFor(ms); }
  int64_t Now() { return runtime->NowMs(); }

  // Every routine step sleeps `workMs` (a routine's searches and waits) and
  // then moves its task to the next step of the row, the last one to the end.
  void PlayScriptedGame(unsigned workMs) {
    for (int task = 0; task < static_cast<int>(tasks.size()); ++task) {
      Task& t = TaskAt(task);
      const std::vector<TaskStep> steps = t.RoutineSteps();
      for (size_t i = 0; i < steps.size(); ++i) {
        const TaskStep step = steps[i];
        const TaskStep next = i + 1 < steps.size() ? steps[i + 1] : t.row().end;
        t.ReplaceRoutine(step, [this, task, step, next, workMs, &t] {
          Record(task, step);
          runtime->Sleep(workMs);
          t.step.store(next);
        });
      }
    }
  }

  // Routine runs by (task, step), with their start times.
  void Record(int task, TaskStep step) { runs[{task, step}].push_back(runtime->NowMs()); }
  size_t TotalRuns() {
    size_t n = 0;
    for (auto& r : runs) n += r.second.size();
    return n;
  }

  std::unique_ptr<VirtualRuntime> runtime;
  ConsoleModel console;
  OptionsModel& options;
  FakeServices services;
  TaskEngine engine;
  std::vector<std::unique_ptr<ScriptedTask>> tasks;
  std::map<std::pair<int, TaskStep>, std::vector<int64_t>> runs;
};

}  // namespace lumo
