#include "routines/routine_wiring.h"

#include "routines/field_hunt.h"

namespace lumo {

namespace {

std::vector<std::unique_ptr<Task>> BuildTasks(RoutineContext& context) {
  std::vector<std::unique_ptr<Task>> tasks;
  for (const TaskEntry& entry : TaskTable()) tasks.push_back(entry.make(context));
  return tasks;
}

}  // namespace

Routines::Routines(RoutineContext& context, ChainControl& chain)
    : tasks_(BuildTasks(context)),
      multiArena(context, chain),
      boss(context, chain, multiArena),
      side(context) {}

TaskChain Routines::Chain() {
  TaskChain chain;
  for (const std::unique_ptr<Task>& task : tasks_) chain.push_back(task.get());
  return chain;
}

std::vector<std::string> PlugRoutines(TaskEngine& engine, Routines& routines) {
  RunHandlers& handlers = engine.handlers();
  handlers.side_tick = [&routines] { routines.side.side_tick(); };
  handlers.check_schedule = [&routines] { routines.boss.check_schedule(); };
  FieldTask& field = routines.Get<FieldTask>();
  handlers.return_timer_check = [&field] { field.return_timer_check(); };
  handlers.run_started = [&routines] { routines.side.RunStarted(); };
  handlers.run_stopped = [&routines] { routines.side.RunStopped(); };
  std::vector<std::string> problems = CheckTaskTable(TaskTable());
  for (const std::string& problem : engine.SetChain(routines.Chain())) problems.push_back(problem);
  for (const std::string& step : MissingRoutines(routines.Chain()))
    problems.push_back(step + " has no routine");
  return problems;
}

std::vector<const ChainRow*> ChainRows() {
  std::vector<const ChainRow*> rows;
  for (const TaskEntry& entry : TaskTable()) rows.push_back(&entry.row);
  return rows;
}

}  // namespace lumo
