#include "routines/routine_wiring.h"

#include "routines/arena.h"
#include "routines/build_upgrade.h"
#include "routines/friends_daily.h"
#include "routines/recruitment.h"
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
}

}  // namespace lumo
