// A task engine on a virtual clock with a console model and recording
// services, and a scripted game that walks each task's steps to its end.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "console_model.h"
#include "engine/run_control.h"
#include "engine/virtual_runtime.h"

namespace lumo {

struct FakeServices : RunControlServices {
  bool gameWindowKnown = true;
  bool gameWindowGone = false;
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
  void ShowMessageBox(const std::string& text) override { messages.push_back(text); }
  void EnableGameWindow(bool enable) override { enables.push_back(enable); }
  void SaveSettings() override { ++saves; }
};

class EngineFixture {
 public:
  EngineFixture()
      : runtime(std::make_unique<VirtualRuntime>()),
        console(*runtime),
        engine(console, *runtime, services) {
    for (const TaskRow& row : TaskChain()) row.step->store(0);
    side_step.store(0);
    console.onTick = [this](ConsoleTimer t) { engine.OnTimerTick(t); };
  }
  ~EngineFixture() {
    // Unwind every sleeping thread while what it refers to still exists.
    runtime.reset();
  }

  void CheckAllTasks(bool checked) {
    for (const TaskRow& row : TaskChain()) console.SetChecked(row.checkBox, checked);
  }
  void Advance(int64_t ms) { runtime->RunFor(ms); }
  int64_t Now() { return runtime->NowMs(); }

  // Every routine step sleeps `workMs` (a routine's searches and waits) and
  // then moves its task to the next step of the row, the last one to the end.
  void PlayScriptedGame(unsigned workMs) {
    for (int task = 0; task < kTaskCount; ++task) {
      const TaskRow& row = TaskChain()[static_cast<size_t>(task)];
      for (size_t i = 0; i < row.routineSteps.size(); ++i) {
        const TaskStep step = row.routineSteps[i];
        const TaskStep next = i + 1 < row.routineSteps.size() ? row.routineSteps[i + 1] : row.end;
        engine.routines().Set(task, step, [this, task, step, next, workMs, &row] {
          Record(task, step);
          runtime->Sleep(workMs);
          row.step->store(next);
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
  FakeServices services;
  TaskEngine engine;
  std::map<std::pair<int, TaskStep>, std::vector<int64_t>> runs;
};

}  // namespace lumo
