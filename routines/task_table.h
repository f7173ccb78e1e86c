// The tasks of the chain, one row each in chain order. Everything outside a
// task's own unit that names the task reads it from here: the chain the
// engine runs, the console's check box that ticks it (and so its key in the
// settings file), the name the console and the day's report show, the
// give-up kinds its routines report (and so its snapshots), and the step
// meter's name for it (its chain row's loop name). Adding a task is its unit
// plus one row here, and a place for its box on a console page.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/task.h"
#include "routines/give_up_snapshot.h"
#include "routines/routine_context.h"

namespace lumo {

struct TaskEntry {
  const ChainRow& row;                             // the unit's row: step and loop names, ...
  std::unique_ptr<Task> (*make)(RoutineContext&);  // builds the unit
  const char* checkBox;                            // the console's box that ticks it ("选择框2")
  const char* name;                                // as the console and the report show it
  const char* hint;                                // what the box's caption adds to the name
  std::vector<GiveUp> giveUps;                     // the give-ups its routines report
};

// The chain's tasks in their order; the last hands over to the first.
const std::vector<TaskEntry>& TaskTable();

// The task's place in the chain; -1 for a row that is no task's.
int TaskPosition(const ChainRow& row);
// The caption of the task's check box: its name and its hint.
std::string TaskCaption(const TaskEntry& task);

// The table's own soundness: every task has a row, a box, a name; no two
// share one; every give-up kind belongs to exactly one task. One sentence
// per problem; empty when whole.
std::vector<std::string> CheckTaskTable(const std::vector<TaskEntry>& table);

}  // namespace lumo
