// Every game routine of one console: the tasks of the chain as the task
// table lists them, the BOSS fight, the multiplayer arena and the side cycle,
// each a unit with its own steps and counters, plugged into a task engine.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/run_control.h"
#include "routines/boss.h"
#include "routines/multi_arena.h"
#include "routines/routine_context.h"
#include "routines/side_cycle.h"
#include "routines/task_table.h"

namespace lumo {

// The chain (the engine, which runs it), the context and the routines must
// outlive every run: threads that nobody joins keep references to them.
class Routines {
 public:
  Routines(RoutineContext& context, ChainControl& chain);
  Routines(const Routines&) = delete;
  Routines& operator=(const Routines&) = delete;

  // The chain in its order, one task per row of the task table.
  TaskChain Chain();
  // The chain's task of that unit, e.g. Get<FieldTask>().
  template <class T>
  T& Get() {
    return static_cast<T&>(*tasks_.at(static_cast<size_t>(TaskPosition(T::kRow))));
  }

 private:
  std::vector<std::unique_ptr<Task>> tasks_;

 public:
  // Beside the chain.
  MultiArena multiArena;
  BossFight boss;
  SideCycle side;
};

// Sets the engine's chain and its handlers (timers, run start and stop).
// Answers the task table's and the chain's problems and every step without
// a routine; empty when sound.
std::vector<std::string> PlugRoutines(TaskEngine& engine, Routines& routines);

// The chain's rows in order, for reports that name the tasks without
// building them.
std::vector<const ChainRow*> ChainRows();

}  // namespace lumo
