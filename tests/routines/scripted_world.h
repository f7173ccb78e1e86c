// A whole game world for the task chain: one city screen from which every one
// of the eleven tasks finds work on every lap, and screens that each task's
// clicks and keys lead through and back to the city. The world keeps no
// memory of earlier laps, so every lap takes the same road.
#pragma once

#include <string>
#include <vector>

#include "scripted_game.h"
#include "tests/engine/console_model.h"

namespace lumo_test {

// Adds the world's screens to `game`, the city first (shown first).
void AddWholeWorld(ScriptedGame& game);

// The console's options the world is drawn for: every task checked, the
// technology line, crop and return time the screens answer, one skill key
// for the side cycle, and no BOSS or multiplayer-arena schedule.
void ChooseWorldOptions(lumo::ConsoleModel& console);

// The screens one lap passes through, in order, from the city to the
// return-to-city dialog that ends the field hunt. The hunt sweeps
// "hunt-calm" until the return timer ends it.
std::vector<std::string> WorldLapRoute();

// The skill key the side cycle presses ("1").
constexpr lumo::KeyCode kWorldSkillKey = 49;

}  // namespace lumo_test
