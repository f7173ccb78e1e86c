#include <gtest/gtest.h>

#include <set>

#include "engine/task_chain.h"

namespace lumo {
namespace {

TEST(TaskChain, TableIsConsistent) {
  EXPECT_EQ(CheckTaskChain(TaskChain()), std::vector<std::string>{});
  // The check boxes are the console's task boxes, each used once.
  std::set<std::string> boxes;
  for (const TaskRow& row : TaskChain()) boxes.insert(row.checkBox);
  EXPECT_EQ(boxes, (std::set<std::string>{"选择框2", "选择框6", "选择框8", "选择框5", "选择框35",
                                          "选择框16", "选择框4", "选择框7", "选择框13",
                                          "选择框20", "选择框3"}));
}

TEST(TaskChain, EachTaskIndexNamesTheRowOfItsStepVariable) {
  const struct {
    TaskIndex task;
    const std::atomic<int32_t>* step;
  } cases[] = {
      {kBuildTask, &build_step},     {kTaxTask, &tax_step},     {kTechTask, &tech_step},
      {kArenaTask, &arena_step},     {kRecruitTask, &recruit_step},
      {kFriendsTask, &friends_step}, {kBountyTask, &bounty_step}, {kFarmTask, &farm_step},
      {kMazeTask, &maze_step},       {kGoldTask, &gold_step},   {kFieldTask, &field_step},
  };
  for (const auto& c : cases) EXPECT_EQ(TaskChain()[c.task].step, c.step) << c.task;
}

TEST(TaskChain, CheckFindsBrokenRows) {
  struct Case {
    const char* what;
    void (*breakIt)(TaskRow&);
  };
  const Case cases[] = {
      {"end with a routine", [](TaskRow& r) { r.end = r.routineSteps.back(); }},
      {"parked with a routine", [](TaskRow& r) { r.parked = r.routineSteps.front(); }},
      {"parked is end", [](TaskRow& r) { r.parked = r.end; }},
      {"entry not a routine", [](TaskRow& r) { r.entryChecked = 99; }},
      {"unchecked entry nowhere", [](TaskRow& r) { r.entryUnchecked = 99; }},
      {"release nowhere", [](TaskRow& r) { r.release = 99; }},
      {"step listed twice", [](TaskRow& r) { r.routineSteps.push_back(r.routineSteps.front()); }},
      {"no period", [](TaskRow& r) { r.periodMs = 0; }},
  };
  for (const Case& c : cases) {
    for (TaskIndex task : {kBuildTask, kFarmTask, kFieldTask}) {
      TaskChainTable broken = TaskChain();
      c.breakIt(broken[task]);
      EXPECT_FALSE(CheckTaskChain(broken).empty()) << c.what << " in task " << task + 1;
    }
  }
  TaskChainTable shared = TaskChain();
  shared[kArenaTask].step = shared[kTechTask].step;
  EXPECT_FALSE(CheckTaskChain(shared).empty());
}

TEST(RoutineTable, AcceptsOnlyRoutineStepsAndListsWhatIsMissing) {
  RoutineTable table;
  size_t all = 0;
  for (const TaskRow& row : TaskChain()) all += row.routineSteps.size();
  EXPECT_EQ(table.MissingRoutines().size(), all);

  EXPECT_FALSE(table.Set(kTaxTask, 4, [] {}));  // tax has no step 4
  EXPECT_FALSE(table.Set(kTaxTask, TaskChain()[kTaxTask].end, [] {}));  // nor a routine for its end
  EXPECT_FALSE(table.Set(kFarmTask, TaskChain()[kFarmTask].parked, [] {}));  // parked: do_nothing
  EXPECT_FALSE(table.Set(kTaskCount, 1, [] {}));  // no twelfth task
  EXPECT_FALSE(table.Set(kBuildTask, 1, nullptr));
  EXPECT_TRUE(table.Set(kTaxTask, 2, [] {}));
  EXPECT_NE(table.Find(kTaxTask, 2), nullptr);
  EXPECT_EQ(table.Find(kTaxTask, 1), nullptr);
  EXPECT_EQ(table.MissingRoutines().size(), all - 1);
  EXPECT_EQ(table.MissingRoutineNames().front(), "build_step 1");

  for (int task = 0; task < kTaskCount; ++task) {
    for (TaskStep step : TaskChain()[static_cast<size_t>(task)].routineSteps) {
      EXPECT_TRUE(table.Set(task, step, [] {}));
    }
  }
  EXPECT_TRUE(table.MissingRoutines().empty());
}

}  // namespace
}  // namespace lumo
