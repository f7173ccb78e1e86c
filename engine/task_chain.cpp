#include "engine/task_chain.h"

#include <algorithm>
#include <utility>

namespace lumo {

std::atomic<int32_t> build_step{0};
std::atomic<int32_t> tax_step{0};
std::atomic<int32_t> tech_step{0};
std::atomic<int32_t> arena_step{0};
std::atomic<int32_t> recruit_step{0};
std::atomic<int32_t> friends_step{0};
std::atomic<int32_t> bounty_step{0};
std::atomic<int32_t> farm_step{0};
std::atomic<int32_t> maze_step{0};
std::atomic<int32_t> gold_step{0};
std::atomic<int32_t> field_step{0};
std::atomic<int32_t> side_step{0};

const char* const kBuildStartLine = "]升级城市运行中";

const TaskChainTable& TaskChain() {
  // clang-format off
  static const TaskChainTable chain = {{
    // #  check box     caption                       step           names                          period  cycles    routine steps                                    end parked entry unchecked release line
    {1,  "选择框2",  "升级建筑",                    &build_step,   "build_step",   "build_loop",   1600, 999999,   {1, 2, 3, 4, 5, 6},                            7,  8,  1,  7,  7,  "]升级城市开始运行"},
    {2,  "选择框6",  "征收",                        &tax_step,     "tax_step",     "tax_loop",     1600, 999999,   {1, 2, 3},                                     5,  6,  1,  5,  5,  "]征收中"},
    {3,  "选择框8",  "科技列队1→请选择升级的选项",  &tech_step,    "tech_step",    "tech_loop",    1600, 99999999, {8, 1, 2, 3, 4, 5, 6},                         9,  10, 8,  9,  9,  "]升级科技中"},
    {4,  "选择框5",  "竞技",                        &arena_step,   "arena_step",   "arena_loop",   1600, 9999999,  {1, 2, 3},                                     5,  6,  1,  5,  5,  "]竞技中"},
    {5,  "选择框35", "招兵",                        &recruit_step, "recruit_step", "recruit_loop", 1600, 9999999,  {1, 2, 3},                                     4,  5,  1,  4,  3,  "]招兵中"},
    {6,  "选择框16", "接受好友",                    &friends_step, "friends_step", "friends_loop", 1600, 9999999,  {1, 2, 3, 4, 7},                               5,  6,  1,  5,  5,  "]查看申请好友中"},
    {7,  "选择框4",  "悬赏任务",                    &bounty_step,  "bounty_step",  "bounty_loop",  2000, 999999,   {1, 2, 5, 6, 7, 8, 9, 10, 11, 19, 21, 22},     20, 23, 1,  20, 20, "]悬赏任务中"},
    {8,  "选择框7",  "农场",                        &farm_step,    "farm_step",    "farm_loop",    1000, 999999,   {11, 12, 13, 14, 1, 2, 3, 4, 5, 6},            7,  8,  11, 6,  6,  "]农场运行中"},
    {9,  "选择框13", "地下迷宫",                    &maze_step,    "maze_step",    "maze_loop",    1600, 9999999,  {1, 2, 3, 4, 5, 6, 8},                         7,  9,  1,  7,  8,  "]地下迷宫运行中"},
    {10, "选择框20", "野外金矿",                    &gold_step,    "gold_step",    "gold_loop",    1600, 999999,   {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},               11, 12, 1,  11, 10, "]野外金矿运行中"},
    {11, "选择框3",  "野外挂战魂",                  &field_step,   "field_step",   "field_loop",   700,  999999,   {1, 2, 3, 4, 5, 6, 7, 8, 9, 13, 14},           15, 16, 1,  15, 14, "]野外刷怪开始运行"},
  }};
  // clang-format on
  return chain;
}

bool HasRoutineStep(const TaskRow& row, TaskStep step) {
  return std::find(row.routineSteps.begin(), row.routineSteps.end(), step) !=
         row.routineSteps.end();
}

std::vector<std::string> CheckTaskChain(const TaskChainTable& chain) {
  std::vector<std::string> problems;
  for (size_t i = 0; i < chain.size(); ++i) {
    const TaskRow& row = chain[i];
    const std::string name = row.stepName ? row.stepName : "?";
    auto fail = [&](const std::string& what) { problems.push_back(name + ": " + what); };
    if (row.number != static_cast<int>(i) + 1) fail("out of place in the chain");
    if (row.step == nullptr) fail("no step variable");
    if (row.periodMs == 0 || row.cycles <= 0) fail("dispatcher never waits or never cycles");
    if (row.routineSteps.empty()) fail("no routine steps");
    std::vector<TaskStep> sorted = row.routineSteps;
    std::sort(sorted.begin(), sorted.end());
    if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end())
      fail("a routine step is listed twice");
    if (HasRoutineStep(row, row.end)) fail("the end value has a routine");
    if (HasRoutineStep(row, row.parked)) fail("the parked value has a routine");
    if (row.end == row.parked) fail("the end value is the parked value");
    if (row.routineSteps.empty() || row.routineSteps.front() != row.entryChecked)
      fail("the checked entry is not the first routine step");
    if (row.entryUnchecked != row.end && !HasRoutineStep(row, row.entryUnchecked))
      fail("the unchecked entry leads nowhere");
    if (row.release != row.end && !HasRoutineStep(row, row.release))
      fail("the release value leads nowhere");
    if (row.entryLine == nullptr || row.entryLine[0] != ']') fail("entry line is not a clock line");
    for (size_t j = 0; j < i; ++j) {
      if (chain[j].step == row.step) fail("shares its step variable");
      if (std::string(chain[j].checkBox) == row.checkBox) fail("shares its check box");
    }
  }
  return problems;
}

bool RoutineTable::Set(int task, TaskStep step, StepRoutine routine) {
  if (task < 0 || task >= kTaskCount || !routine) return false;
  if (!HasRoutineStep(TaskChain()[static_cast<size_t>(task)], step)) return false;
  auto& list = routines_[static_cast<size_t>(task)];
  for (auto& entry : list) {
    if (entry.first == step) {
      entry.second = std::move(routine);
      return true;
    }
  }
  list.emplace_back(step, std::move(routine));
  return true;
}

const StepRoutine* RoutineTable::Find(int task, TaskStep step) const {
  if (task < 0 || task >= kTaskCount) return nullptr;
  for (const auto& entry : routines_[static_cast<size_t>(task)]) {
    if (entry.first == step) return &entry.second;
  }
  return nullptr;
}

std::vector<RoutineTable::Missing> RoutineTable::MissingRoutines() const {
  std::vector<Missing> missing;
  for (int task = 0; task < kTaskCount; ++task) {
    for (TaskStep step : TaskChain()[static_cast<size_t>(task)].routineSteps) {
      if (Find(task, step) == nullptr) missing.push_back(Missing{task, step});
    }
  }
  return missing;
}

std::vector<std::string> RoutineTable::MissingRoutineNames() const {
  std::vector<std::string> names;
  for (const Missing& m : MissingRoutines()) {
    names.push_back(std::string(TaskChain()[static_cast<size_t>(m.task)].stepName) + " " +
                    std::to_string(m.step));
  }
  return names;
}

void do_nothing() {}

}  // namespace lumo
