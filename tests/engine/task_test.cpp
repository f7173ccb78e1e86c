#include <gtest/gtest.h>

#include <set>

#include "engine/task.h"
#include "engine_fixture.h"
#include "routines/maze.h"
#include "routines/task_table.h"

namespace lumo {
namespace {

TEST(TaskChain, TheRealChainIsSoundAndComplete) {
  RealChain real;
  EXPECT_EQ(CheckTaskChain(real.Chain()), std::vector<std::string>{});
  EXPECT_EQ(MissingRoutines(real.Chain()), std::vector<std::string>{});
  // The rows that reports read without building the tasks are the chain's.
  const std::vector<const ChainRow*> rows = ChainRows();
  ASSERT_EQ(rows.size(), real.Chain().size());
  for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i], &real.Chain()[i]->row()) << i;
}

// The task table is whole: every task has a unit, a box, a name, a loop name
// of its own, and every give-up kind belongs to one task. A broken table is
// named, problem by problem.
TEST(TaskTable, IsWholeAndItsCheckFindsWhatIsMissingOrShared) {
  const std::vector<TaskEntry>& table = TaskTable();
  EXPECT_EQ(CheckTaskTable(table), std::vector<std::string>{});
  for (size_t i = 0; i < table.size(); ++i)
    EXPECT_EQ(TaskPosition(table[i].row), static_cast<int>(i)) << table[i].name;
  EXPECT_EQ(GiveUpTask(GiveUp::kMazeLastClosing), TaskPosition(MazeTask::kRow));
  EXPECT_EQ(GiveUpTask(GiveUp::kHuntAttackMissed), static_cast<int>(table.size()) - 1);

  struct Case {
    const char* what;
    const char* expected;  // a part of the problem's sentence
    void (*breakIt)(std::vector<TaskEntry>&);
  };
  const Case cases[] = {
      {"no box", "has no check box", [](std::vector<TaskEntry>& t) { t[1].checkBox = ""; }},
      {"shared box", "shares the check box", [](std::vector<TaskEntry>& t) { t[1].checkBox = t[0].checkBox; }},
      {"no name", "has no name", [](std::vector<TaskEntry>& t) { t[2].name = ""; }},
      {"shared name", "shares the name", [](std::vector<TaskEntry>& t) { t[3].name = t[2].name; }},
      {"no unit", "builds no unit", [](std::vector<TaskEntry>& t) { t[4].make = nullptr; }},
      {"give-up twice", "belongs to 2 tasks",
       [](std::vector<TaskEntry>& t) { t[0].giveUps.push_back(GiveUp::kArenaWatchdog); }},
      {"give-up of none", "belongs to 0 tasks", [](std::vector<TaskEntry>& t) { t[3].giveUps.clear(); }},
      {"one task twice", "shares its chain row", [](std::vector<TaskEntry>& t) { t.push_back(t[0]); }},
  };
  for (const Case& c : cases) {
    std::vector<TaskEntry> broken = table;
    c.breakIt(broken);
    const std::vector<std::string> problems = CheckTaskTable(broken);
    bool named = false;
    for (const std::string& p : problems) named = named || p.find(c.expected) != std::string::npos;
    EXPECT_TRUE(named) << c.what << ": " << ::testing::PrintToString(problems);
  }
}

// A task with a row of its own and routines on the given steps.
class TableTask : public Task {
 public:
  TableTask(const ChainRow& row, const std::vector<TaskStep>& steps) : Task(row) {
    for (TaskStep value : steps) DeclareStep(value, [] {});
  }
};

TEST(TaskChain, CheckFindsBrokenRows) {
  const ChainRow good = {"farm_step", "farm_loop", 1000, 999999, 7, 8, 11, 6, 6, "]农场运行中", false};
  const std::vector<TaskStep> steps = {11, 12, 13, 14, 1, 2, 3, 5, 6};
  struct Case {
    const char* what;
    void (*breakIt)(ChainRow&, std::vector<TaskStep>&);
  };
  const Case cases[] = {
      {"end with a routine", [](ChainRow& r, std::vector<TaskStep>& s) { r.end = s.back(); }},
      {"parked with a routine", [](ChainRow& r, std::vector<TaskStep>& s) { r.parked = s.front(); }},
      {"parked is end", [](ChainRow& r, std::vector<TaskStep>&) { r.parked = r.end; }},
      {"entry not a routine", [](ChainRow& r, std::vector<TaskStep>&) { r.entryChecked = 99; }},
      {"unticked entry nowhere", [](ChainRow& r, std::vector<TaskStep>&) { r.entryUnchecked = 99; }},
      {"release nowhere", [](ChainRow& r, std::vector<TaskStep>&) { r.release = 99; }},
      {"step declared twice", [](ChainRow&, std::vector<TaskStep>& s) { s.push_back(s.front()); }},
      {"no period", [](ChainRow& r, std::vector<TaskStep>&) { r.periodMs = 0; }},
      {"no clock line", [](ChainRow& r, std::vector<TaskStep>&) { r.entryLine = "农场运行中"; }},
  };
  {
    TableTask sound(good, steps);
    EXPECT_EQ(CheckTaskChain({&sound}), std::vector<std::string>{});
  }
  for (const Case& c : cases) {
    ChainRow row = good;
    std::vector<TaskStep> broken = steps;
    c.breakIt(row, broken);
    TableTask task(row, broken);
    EXPECT_FALSE(CheckTaskChain({&task}).empty()) << c.what;
  }
  TableTask once(good, steps);
  EXPECT_FALSE(CheckTaskChain({&once, &once}).empty());  // one task twice
  EXPECT_FALSE(CheckTaskChain({}).empty());
}

TEST(TaskChain, AStepWithoutARoutineIsNamedAndIdles) {
  RealChain real;
  ScriptedTask tax(*real.Chain()[1]);
  EXPECT_EQ(tax.Routine(1), nullptr);
  EXPECT_EQ(MissingRoutines({&tax}), (std::vector<std::string>{"tax_step 1", "tax_step 2", "tax_step 3"}));
  EXPECT_FALSE(tax.ReplaceRoutine(4, [] {}));  // tax has no step 4
  EXPECT_FALSE(tax.ReplaceRoutine(tax.row().end, [] {}));  // nor a routine for its end
  EXPECT_TRUE(tax.ReplaceRoutine(2, [] {}));
  EXPECT_NE(tax.Routine(2), nullptr);
  EXPECT_EQ(MissingRoutines({&tax}), (std::vector<std::string>{"tax_step 1", "tax_step 3"}));
}

}  // namespace
}  // namespace lumo
