#include "routines/task_table.h"

#include <set>

#include "routines/arena.h"
#include "routines/bounty_hall.h"
#include "routines/build_upgrade.h"
#include "routines/farm.h"
#include "routines/field_hunt.h"
#include "routines/friends_daily.h"
#include "routines/gold_mine.h"
#include "routines/maze.h"
#include "routines/recruitment.h"
#include "routines/tax_collection.h"
#include "routines/tech_queue.h"

namespace lumo {

namespace {

template <class T>
std::unique_ptr<Task> Make(RoutineContext& context) {
  return std::make_unique<T>(context);
}

using G = GiveUp;

}  // namespace

const std::vector<TaskEntry>& TaskTable() {
  static const std::vector<TaskEntry> table = {
      {BuildTask::kRow, &Make<BuildTask>, "选择框2", "升级建筑", "", {}},
      {TaxTask::kRow, &Make<TaxTask>, "选择框6", "征收", "", {}},
      // All five queue lines' boxes carry this caption; the first line's ticks the task.
      {TechTask::kRow, &Make<TechTask>, "选择框8", "科技列队1", "→请选择升级的选项", {}},
      {ArenaTask::kRow, &Make<ArenaTask>, "选择框5", "竞技", "", {G::kArenaWatchdog}},
      {RecruitTask::kRow, &Make<RecruitTask>, "选择框35", "招兵", "", {}},
      {FriendsTask::kRow, &Make<FriendsTask>, "选择框16", "接受好友", "", {G::kFriendButtonMissed}},
      {BountyTask::kRow, &Make<BountyTask>, "选择框4", "悬赏任务", "",
       {G::kBountyHallNotInView, G::kBountyRoundOver}},
      {FarmTask::kRow, &Make<FarmTask>, "选择框7", "农场", "", {}},
      {MazeTask::kRow, &Make<MazeTask>, "选择框13", "地下迷宫", "", {G::kMazeLastClosing}},
      {GoldTask::kRow, &Make<GoldTask>, "选择框20", "野外金矿", "", {G::kGoldMineMissed}},
      {FieldTask::kRow, &Make<FieldTask>, "选择框3", "野外挂战魂", "",
       {G::kHuntApproachMissed, G::kHuntAttackMissed}},
  };
  return table;
}

int TaskPosition(const ChainRow& row) {
  const std::vector<TaskEntry>& table = TaskTable();
  for (size_t i = 0; i < table.size(); ++i) {
    if (&table[i].row == &row) return static_cast<int>(i);
  }
  return -1;
}

std::string TaskCaption(const TaskEntry& task) { return std::string(task.name) + task.hint; }

std::vector<std::string> CheckTaskTable(const std::vector<TaskEntry>& table) {
  std::vector<std::string> problems;
  if (table.empty()) problems.push_back("the task table is empty");
  std::set<const ChainRow*> rows;
  std::set<std::string> boxes, names, loops;
  int claims[kGiveUpKinds] = {};
  for (size_t i = 0; i < table.size(); ++i) {
    const TaskEntry& task = table[i];
    const std::string at = "task " + std::to_string(i + 1);
    if (task.make == nullptr) problems.push_back(at + " builds no unit");
    if (task.checkBox == nullptr || *task.checkBox == '\0') {
      problems.push_back(at + " has no check box");
    } else if (!boxes.insert(task.checkBox).second) {
      problems.push_back(at + " shares the check box " + task.checkBox);
    }
    if (task.name == nullptr || *task.name == '\0') {
      problems.push_back(at + " has no name");
    } else if (!names.insert(task.name).second) {
      problems.push_back(at + " shares the name " + task.name);
    }
    if (task.hint == nullptr) problems.push_back(at + " has no hint text (empty for none)");
    if (!rows.insert(&task.row).second) problems.push_back(at + " shares its chain row");
    if (!loops.insert(task.row.loopName).second)
      problems.push_back(at + " shares the step meter's name " + task.row.loopName);
    for (GiveUp kind : task.giveUps) ++claims[static_cast<int>(kind)];
  }
  for (int kind = 0; kind < kGiveUpKinds; ++kind) {
    if (claims[kind] != 1)
      problems.push_back(std::string("the give-up ") + GiveUpKey(static_cast<GiveUp>(kind)) +
                         " belongs to " + std::to_string(claims[kind]) + " tasks");
  }
  return problems;
}

}  // namespace lumo
