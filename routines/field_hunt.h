// Field monster hunting: open the field map, centre it on the hero and sweep
// the map view (sideways drags row by row, arrow keys between rows) for
// monster names, and treasure chests when "打宝箱" is chosen; walk up to
// one, attack it and wait out the battle. The hunt has no end of its own:
// the return-to-city timer ends it at the minute "回城时间" chooses, and the
// task closes the game's windows, returns to the city and hands the chain
// back to the building task.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/task.h"
#include "routines/routine_context.h"

namespace lumo {

// Whether `minute` (0-59) ends the hunt for the list index of "回城时间"
// ("15分钟", "半小时", "1小时"; any other index, as none, only minute 0).
bool ReturnMinute(int listIndex, int minute);

class FieldTask final : public Task {
 public:
  // field_step: the hunt has no end of its own; the return-to-city timer
  // sends it to the closing steps.
  enum Step : TaskStep {
    kOpenMap = 1, kLockHero = 2, kScan = 5, kRowChange = 6, kApproach = 7, kAttack = 8, kBattle = 9,
    kCloseWindows = 13, kReturn = 14, kEnd = 15, kParked = 16,
  };
  // The task's row in the chain.
  static constexpr ChainRow kRow = {
      "field_step", "field_loop", /*periodMs*/ 700, /*cycles*/ 999999,
      /*end*/ kEnd, /*parked*/ kParked, /*entryChecked*/ kOpenMap, /*entryUnchecked*/ kEnd,
      /*release*/ kReturn, /*entryLine*/ "]野外刷怪开始运行", /*armsReturnTimer*/ true};

  explicit FieldTask(RoutineContext& context);

  void field_open_map();
  void field_lock_hero();
  void field_scan();
  void field_row();
  void field_approach();
  void field_attack();
  void field_battle();
  void field_close_windows();
  void field_return();

  // Every tick of timer 4: ends the hunt when the current minute is one that
  // "回城时间" chooses.
  void return_timer_check();

  // Position in the sideways sweep (0 to 55).
  std::atomic<int32_t> sweep_tick{0};
  // Position in the up-and-down pattern (0 to 40), and arrow presses made in
  // the current row change (0 to 12).
  std::atomic<int32_t> row_index{0};
  std::atomic<int32_t> row_press{0};
  // Approach calls since the last marker or Down press, and those that saw no
  // monster name.
  std::atomic<int32_t> approach_tries{0};
  std::atomic<int32_t> approach_miss{0};
  // Attack calls that did not see the monster marker.
  std::atomic<int32_t> attack_miss{0};
  // Attacks since program start; the console's count label shows it.
  std::atomic<int32_t> kill_count{0};
  std::atomic<int32_t> battle_tick{0};
  std::atomic<int32_t> close_tick{0};

 private:
  RoutineContext& context_;
};

}  // namespace lumo
