#include "routines/routine_wiring.h"

#include "routines/arena.h"
#include "routines/boss.h"
#include "routines/bounty_hall.h"
#include "routines/build_upgrade.h"
#include "routines/farm.h"
#include "routines/field_hunt.h"
#include "routines/friends_daily.h"
#include "routines/gold_mine.h"
#include "routines/maze.h"
#include "routines/recruitment.h"
#include "routines/side_cycle.h"
#include "routines/tax_collection.h"
#include "routines/tech_queue.h"

namespace lumo {

void PlugRoutines(TaskEngine& engine, RoutineContext& context) {
  RoutineTable& table = engine.routines();
  PlugBuildUpgrade(table, context);
  PlugTaxCollection(table, context);
  PlugTechQueue(table, context);
  PlugArena(table, context);
  PlugRecruitment(table, context);
  PlugFriendsDaily(table, context);
  PlugBountyHall(table, context);
  PlugFarm(table, context);
  PlugMaze(table, context);
  PlugGoldMine(engine, context);
  PlugFieldHunt(engine, context);
  PlugBoss(engine, context);
  PlugSideCycle(engine, context);
}

}  // namespace lumo
