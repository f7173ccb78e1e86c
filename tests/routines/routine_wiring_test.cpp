// What the assistant plugs in: every step of every task of the chain.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/virtual_runtime.h"
#include "routines/build_upgrade.h"
#include "routines/field_hunt.h"
#include "routines/routine_wiring.h"
#include "routine_fixture.h"
#include "scripted_game.h"
#include "tests/engine/console_model.h"

namespace lumo_test {
namespace {

TEST(RoutineWiring, NoTaskIsLeftWithoutItsRoutines) {
  lumo::VirtualRuntime runtime;
  lumo::ConsoleModel console(runtime);
  lumo::OptionsModel& options = console.options();
  ScriptedGame game(runtime);
  CountingSpeaker speaker(runtime);
  lumo::RoutineContext context{game, console, options, runtime, speaker};
  NoServices services;
  lumo::TaskEngine engine(console, options, runtime, services);
  lumo::Routines routines(context, engine);
  EXPECT_EQ(lumo::PlugRoutines(engine, routines), std::vector<std::string>{});
  EXPECT_EQ(engine.chain().size(), 11u);
  EXPECT_EQ(engine.chain().front(), &routines.Get<lumo::BuildTask>());
  EXPECT_EQ(engine.chain().back(), &routines.Get<lumo::FieldTask>());
  const lumo::RunHandlers& handlers = engine.handlers();
  EXPECT_TRUE(handlers.side_tick && handlers.check_schedule && handlers.return_timer_check &&
              handlers.run_started && handlers.run_stopped);
}

}  // namespace
}  // namespace lumo_test
