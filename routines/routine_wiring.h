// Every game routine of one console: the eleven tasks of the chain in their
// order, the BOSS fight, the multiplayer arena and the side cycle, each a
// unit with its own steps and counters, plugged into a task engine.
#pragma once

#include <string>
#include <vector>

#include "engine/run_control.h"
#include "routines/arena.h"
#include "routines/boss.h"
#include "routines/bounty_hall.h"
#include "routines/build_upgrade.h"
#include "routines/farm.h"
#include "routines/field_hunt.h"
#include "routines/friends_daily.h"
#include "routines/gold_mine.h"
#include "routines/maze.h"
#include "routines/multi_arena.h"
#include "routines/recruitment.h"
#include "routines/routine_context.h"
#include "routines/side_cycle.h"
#include "routines/tax_collection.h"
#include "routines/tech_queue.h"

namespace lumo {

// The chain (the engine, which runs it), the context and the routines must
// outlive every run: threads that nobody joins keep references to them.
class Routines {
 public:
  Routines(RoutineContext& context, ChainControl& chain);
  Routines(const Routines&) = delete;
  Routines& operator=(const Routines&) = delete;

  // The chain in its order, from the building upgrade to the field hunt.
  BuildTask build;
  TaxTask tax;
  TechTask tech;
  ArenaTask arena;
  RecruitTask recruit;
  FriendsTask friends;
  BountyTask bounty;
  FarmTask farm;
  MazeTask maze;
  GoldTask gold;
  FieldTask field;
  // Beside the chain.
  MultiArena multiArena;
  BossFight boss;
  SideCycle side;

  TaskChain Chain();
};

// Sets the engine's chain and its handlers (timers, run start and stop).
// Answers the chain's problems and every step without a routine; empty when
// sound.
std::vector<std::string> PlugRoutines(TaskEngine& engine, Routines& routines);

// The chain's rows in order, for reports that name the tasks without
// building them.
std::vector<const ChainRow*> ChainRows();

}  // namespace lumo
