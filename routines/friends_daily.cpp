#include "routines/friends_daily.h"

#include "routines/give_up_snapshot.h"

namespace lumo {

namespace {

// FriendsTask::kOpen gives up after five misses and leaves the counter one short of the
// limit, so later passes give up on their second miss.
constexpr int32_t kFriendMisses = 4;
constexpr int32_t kGiveUpValue = 3;

// The daily-task button from the task window's title.
constexpr int32_t kDailyDx = 163, kDailyDy = 492;

}  // namespace

// Every search of this task covers the screen-sized region.
void FriendsTask::friends_open() {
  if (friends_tick > kFriendMisses) {
    SnapshotGiveUp(context_, GiveUp::kFriendButtonMissed);
    friends_tick = kGiveUpValue;
    step = kHandIn;  // the call goes on
  }
  StepCall call(context_, CallCapture::kPerSearch);
  MatchPoint p;
  if (call.Picture("pic_friend_button", call.Screen(), kRowsUp, p)) {
    context_.game.Click(p);
    friends_tick = 0;
    step = kAccept;
  } else {
    ++friends_tick;
  }
}

void FriendsTask::friends_accept() {
  StepCall call(context_, CallCapture::kPerSearch);
  MatchPoint p;
  if (call.Text("txt_accept_all", kAnyInkColour, call.Screen(), kRowsUp, p)) {
    context_.game.Click(p);
    context_.console.AppendClockLine("]处理好友申请");
  }
  context_.game.Sleep(500);
  context_.game.KeyPress(kEsc);
  step = kHandIn;
}

void FriendsTask::friends_hand_in() {
  StepCall call(context_, CallCapture::kPerSearch);
  MatchPoint p;
  if (call.Text("txt_hand_in_char", kHandInGreen, call.Screen(), kRowsUp, p)) {
    context_.game.Click(p);  // one task per call
  } else {
    step = kDailyTask;
  }
}

void FriendsTask::friends_daily_task() {
  StepCall call(context_, CallCapture::kPerSearch);
  MatchPoint p;
  if (call.Text("txt_task_title", kAnyInkColour, call.Screen(), kRowsUp, p)) {
    context_.game.Click(Offset(p, kDailyDx, kDailyDy));
    context_.console.AppendClockLine("]完成日常任务");
  }
  context_.game.Sleep(800);
  context_.game.KeyPress(kEsc);
  step = kRewardTabs;
}

void FriendsTask::friends_reward_tabs() {
  StepCall call(context_, CallCapture::kPerSearch);
  MatchPoint p;
  if (call.Picture("pic_beige_tab_a", call.Screen(), kRowsUp, p) ||
      call.Picture("pic_beige_tab_b", call.Screen(), kRowsUp, p)) {
    context_.game.Click(p);  // one tab per call
  } else {
    step = kEnd;
  }
}

FriendsTask::FriendsTask(RoutineContext& context) : Task(kRow), context_(context) {
  DeclareStep(kOpen, [this] { friends_open(); });
  DeclareStep(kAccept, [this] { friends_accept(); });
  DeclareStep(kHandIn, [this] { friends_hand_in(); });
  DeclareStep(kDailyTask, [this] { friends_daily_task(); });
  DeclareStep(kRewardTabs, [this] { friends_reward_tabs(); });
}

}  // namespace lumo
