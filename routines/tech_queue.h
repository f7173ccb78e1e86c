// Technology queue: when the city's research queue waits, open the research
// screen, upgrade the current queue line's technology once and close the
// panels. Five lines on the console's "科技" page, each upgraded a chosen
// number of times before the task turns to the next line.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "engine/task_chain.h"
#include "routines/routine_context.h"

namespace lumo {

constexpr int kTechLines = 5;

// Upgrades made on each line since the assistant started; never reset, and
// shared by both consoles.
extern std::atomic<int32_t> tech_count[kTechLines];

// The text searched in the game for a list index of a line's drop-down; ""
// outside 0-11. Index 0 reads "黄金生产" on the console but "黄金产量" in the game.
std::string TechSearchText(int listIndex);

void tech_check_queue(RoutineContext& context);             // step 8
void tech_upgrade_line(RoutineContext& context, int line);  // steps 1-5: line 1-5
void tech_close(RoutineContext& context);                   // step 6

void PlugTechQueue(RoutineTable& table, RoutineContext& context);

}  // namespace lumo
