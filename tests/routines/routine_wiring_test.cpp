// What the assistant plugs in: every step of every task of the chain.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/task_chain.h"
#include "engine/virtual_runtime.h"
#include "routines/routine_wiring.h"
#include "routine_fixture.h"
#include "scripted_game.h"
#include "tests/engine/console_model.h"

namespace lumo_test {
namespace {

TEST(RoutineWiring, NoTaskIsLeftWithoutItsRoutines) {
  lumo::VirtualRuntime runtime;
  lumo::ConsoleModel console(runtime);
  ScriptedGame game(runtime);
  CountingSpeaker speaker(runtime);
  lumo::RoutineContext context{game, console, runtime, speaker};
  NoServices services;
  lumo::TaskEngine engine(console, runtime, services);
  lumo::PlugRoutines(engine, context);
  const lumo::RoutineTable& table = engine.routines();

  std::vector<std::string> expected;
  // The tasks that still have steps without a routine: none.
  const std::vector<std::string> remaining = {};
  for (const std::string& task : remaining) {
    for (const lumo::TaskRow& row : lumo::TaskChain()) {
      if (row.stepName != std::string(task)) continue;
      for (lumo::TaskStep step : row.routineSteps) expected.push_back(row.stepName + (" " + std::to_string(step)));
    }
  }
  EXPECT_EQ(table.MissingRoutineNames(), expected);
}

}  // namespace
}  // namespace lumo_test
