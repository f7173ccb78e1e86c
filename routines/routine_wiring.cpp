#include "routines/routine_wiring.h"

namespace lumo {

Routines::Routines(RoutineContext& context, ChainControl& chain)
    : build(context),
      tax(context),
      tech(context),
      arena(context),
      recruit(context),
      friends(context),
      bounty(context),
      farm(context),
      maze(context),
      gold(context),
      field(context),
      multiArena(context, chain),
      boss(context, chain, multiArena),
      side(context) {}

TaskChain Routines::Chain() {
  return {&build, &tax, &tech, &arena, &recruit, &friends, &bounty, &farm, &maze, &gold, &field};
}

std::vector<std::string> PlugRoutines(TaskEngine& engine, Routines& routines) {
  RunHandlers& handlers = engine.handlers();
  handlers.side_tick = [&routines] { routines.side.side_tick(); };
  handlers.check_schedule = [&routines] { routines.boss.check_schedule(); };
  handlers.return_timer_check = [&routines] { routines.field.return_timer_check(); };
  handlers.run_started = [&routines] { routines.side.RunStarted(); };
  handlers.run_stopped = [&routines] { routines.side.RunStopped(); };
  std::vector<std::string> problems = engine.SetChain(routines.Chain());
  for (const std::string& step : MissingRoutines(routines.Chain()))
    problems.push_back(step + " has no routine");
  return problems;
}

std::vector<const ChainRow*> ChainRows() {
  return {&BuildTask::kRow,  &TaxTask::kRow,  &TechTask::kRow,    &ArenaTask::kRow,
          &RecruitTask::kRow, &FriendsTask::kRow, &BountyTask::kRow, &FarmTask::kRow,
          &MazeTask::kRow,   &GoldTask::kRow, &FieldTask::kRow};
}

}  // namespace lumo
