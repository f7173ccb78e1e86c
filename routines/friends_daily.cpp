#include "routines/friends_daily.h"

#include "routines/give_up_snapshot.h"

namespace lumo {

std::atomic<int32_t> friends_tick{0};

namespace {

constexpr int kTask = kFriendsTask;
const TaskStep kEnd = TaskChain()[kTask].end;
constexpr TaskStep kOpen = 1, kAccept = 2, kHandIn = 3, kDailyTask = 4, kRewardTabs = 7;

// kOpen gives up after five misses and leaves the counter one short of the
// limit, so later passes give up on their second miss.
constexpr int32_t kFriendMisses = 4;
constexpr int32_t kGiveUpValue = 3;

// The daily-task button from the task window's title.
constexpr int32_t kDailyDx = 163, kDailyDy = 492;

}  // namespace

// Every search of this task covers the screen-sized region.
void friends_open(RoutineContext& context) {
  if (friends_tick > kFriendMisses) {
    SnapshotGiveUp(context, GiveUp::kFriendButtonMissed);
    friends_tick = kGiveUpValue;
    friends_step = kHandIn;  // the call goes on
  }
  StepCall call(context, CallCapture::kPerSearch);
  MatchPoint p;
  if (call.Picture("pic_friend_button", call.Screen(), kRowsUp, p)) {
    context.game.click(p);
    friends_tick = 0;
    friends_step = kAccept;
  } else {
    ++friends_tick;
  }
}

void friends_accept(RoutineContext& context) {
  StepCall call(context, CallCapture::kPerSearch);
  MatchPoint p;
  if (call.Text("txt_accept_all", kAnyInkColour, call.Screen(), kRowsUp, p)) {
    context.game.click(p);
    context.console.AppendClockLine("]处理好友申请");
  }
  context.game.sleep(500);
  context.game.key_press(kEsc);
  friends_step = kHandIn;
}

void friends_hand_in(RoutineContext& context) {
  StepCall call(context, CallCapture::kPerSearch);
  MatchPoint p;
  if (call.Text("txt_hand_in_char", kHandInGreen, call.Screen(), kRowsUp, p)) {
    context.game.click(p);  // one task per call
  } else {
    friends_step = kDailyTask;
  }
}

void friends_daily_task(RoutineContext& context) {
  StepCall call(context, CallCapture::kPerSearch);
  MatchPoint p;
  if (call.Text("txt_task_title", kAnyInkColour, call.Screen(), kRowsUp, p)) {
    context.game.click(Offset(p, kDailyDx, kDailyDy));
    context.console.AppendClockLine("]完成日常任务");
  }
  context.game.sleep(800);
  context.game.key_press(kEsc);
  friends_step = kRewardTabs;
}

void friends_reward_tabs(RoutineContext& context) {
  StepCall call(context, CallCapture::kPerSearch);
  MatchPoint p;
  if (call.Picture("pic_beige_tab_a", call.Screen(), kRowsUp, p) ||
      call.Picture("pic_beige_tab_b", call.Screen(), kRowsUp, p)) {
    context.game.click(p);  // one tab per call
  } else {
    friends_step = kEnd;
  }
}

void PlugFriendsDaily(RoutineTable& table, RoutineContext& context) {
  table.Set(kTask, kOpen, [&context] { friends_open(context); });
  table.Set(kTask, kAccept, [&context] { friends_accept(context); });
  table.Set(kTask, kHandIn, [&context] { friends_hand_in(context); });
  table.Set(kTask, kDailyTask, [&context] { friends_daily_task(context); });
  table.Set(kTask, kRewardTabs, [&context] { friends_reward_tabs(context); });
}

}  // namespace lumo
