// Field gold mine: open the field map, centre it on the hero, and pull the
// map view around a square (six drags down, right, up, left, again and
// again) until a gold mine's name shows; attack a mine that offers it, and
// when a mine is full (or a panel's close button shows) close the game's
// windows and return to the city.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/task.h"
#include "routines/routine_context.h"

namespace lumo {

// The four legs of the square, in the order the scan walks them.
enum GoldLeg { kLegDown = 0, kLegRight = 1, kLegUp = 2, kLegLeft = 3, kGoldLegs = 4 };

// Where a leg's drag starts and ends in a game window of width w, height h.
struct MapDrag {
  MatchPoint from, to;
};
MapDrag GoldLegDrag(int leg, int32_t w, int32_t h);

class GoldTask final : public Task {
 public:
  // gold_step: steps 3-6 are the legs in GoldLeg order.
  enum Step : TaskStep {
    kOpenMap = 1, kLockHero = 2, kFirstLeg = 3, kCheckMine = 7, kAttack = 8, kCloseWindows = 9,
    kReturn = 10, kEnd = 11, kParked = 12,
  };
  // The task's row in the chain.
  static constexpr ChainRow kRow = {
      "gold_step", "gold_loop", /*periodMs*/ 1600, /*cycles*/ 999999,
      /*end*/ kEnd, /*parked*/ kParked, /*entryChecked*/ kOpenMap, /*entryUnchecked*/ kEnd,
      /*release*/ kReturn, /*entryLine*/ "]野外金矿运行中", /*armsReturnTimer*/ false};

  explicit GoldTask(RoutineContext& context);

  void gold_open_map();
  void gold_lock_hero();
  void gold_scan(TaskStep legStep);  // steps 3-6: down, right, up, left
  void gold_check_mine();
  void gold_attack();
  void gold_close_windows();
  void gold_return();

  // Drags made in each leg since it last began or found a mine.
  std::atomic<int32_t> leg_tick[kGoldLegs] = {};
  // Calls of the mine check that lost sight of the mine's name.
  std::atomic<int32_t> mine_miss{0};
  // Calls of the closing step.
  std::atomic<int32_t> gold_close_tick{0};

 private:
  RoutineContext& context_;
};

}  // namespace lumo
