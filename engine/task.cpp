#include "engine/task.h"

#include <algorithm>

namespace lumo {

const StepRoutine* Task::Routine(TaskStep value) const {
  for (const auto& entry : routines_)
    if (entry.first == value) return entry.second ? &entry.second : nullptr;
  return nullptr;
}

std::vector<TaskStep> Task::RoutineSteps() const {
  std::vector<TaskStep> steps;
  for (const auto& entry : routines_) steps.push_back(entry.first);
  return steps;
}

bool Task::ReplaceRoutine(TaskStep value, StepRoutine routine) {
  for (auto& entry : routines_) {
    if (entry.first == value) {
      entry.second = std::move(routine);
      return true;
    }
  }
  return false;
}

std::vector<std::string> CheckTaskChain(const TaskChain& chain) {
  std::vector<std::string> problems;
  if (chain.empty()) problems.push_back("the chain has no task");
  for (size_t i = 0; i < chain.size(); ++i) {
    if (chain[i] == nullptr) {
      problems.push_back("task " + std::to_string(i + 1) + " is missing");
      continue;
    }
    const Task& task = *chain[i];
    const ChainRow& row = task.row();
    const std::string name = row.stepName ? row.stepName : "?";
    auto fail = [&](const std::string& what) { problems.push_back(name + ": " + what); };
    const std::vector<TaskStep> steps = task.RoutineSteps();
    auto has = [&](TaskStep value) {
      return std::find(steps.begin(), steps.end(), value) != steps.end();
    };
    if (row.periodMs == 0 || row.cycles <= 0) fail("dispatcher never waits or never cycles");
    if (steps.empty()) fail("no routine steps");
    std::vector<TaskStep> sorted = steps;
    std::sort(sorted.begin(), sorted.end());
    if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end())
      fail("a routine step is declared twice");
    if (has(row.end)) fail("the end value has a routine");
    if (has(row.parked)) fail("the parked value has a routine");
    if (row.end == row.parked) fail("the end value is the parked value");
    if (steps.empty() || steps.front() != row.entryChecked)
      fail("the checked entry is not the first routine step");
    if (row.entryUnchecked != row.end && !has(row.entryUnchecked))
      fail("the unchecked entry leads nowhere");
    if (row.release != row.end && !has(row.release)) fail("the release value leads nowhere");
    if (row.entryLine == nullptr || row.entryLine[0] != ']') fail("entry line is not a clock line");
    for (size_t j = 0; j < i; ++j) {
      if (chain[j] == chain[i]) fail("is in the chain twice");
      else if (chain[j] != nullptr && std::string(chain[j]->row().stepName) == name)
        fail("shares its step name");
    }
  }
  return problems;
}

std::vector<std::string> MissingRoutines(const TaskChain& chain) {
  std::vector<std::string> missing;
  for (const Task* task : chain) {
    if (task == nullptr) continue;
    for (TaskStep value : task->RoutineSteps())
      if (task->Routine(value) == nullptr)
        missing.push_back(std::string(task->row().stepName) + " " + std::to_string(value));
  }
  return missing;
}

void do_nothing() {}

}  // namespace lumo
