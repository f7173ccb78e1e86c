#include "routines/bounty_hall.h"

#include "routines/give_up_snapshot.h"

namespace lumo {

std::atomic<int32_t> hall_miss{0};
std::atomic<int32_t> pick_tick{0};
std::atomic<int32_t> astro_tick{0};
std::atomic<int32_t> scan_miss{0};
std::atomic<int32_t> smith_tick{0};

namespace {

constexpr int kTask = kBountyTask;
const TaskStep kEnd = TaskChain()[kTask].end;
// bounty_step: the hall, then one mission by its keyword, then the hand-in.
constexpr TaskStep kOpenHall = 1, kAccept = 2, kHandIn = 5, kArrest = 6, kAmethyst = 7,
                   kTimber = 8, kBrass = 9, kAstrology = 10, kSynthesis = 11, kIdentify = 19,
                   kChooseStone = 21, kConfirmSmith = 22;

constexpr const char* kPurpleRadio = "单选框13";  // 做紫色

constexpr int32_t kPurple = 0xF738A8;      // R 168, G 56, B 247: purple missions
constexpr int32_t kMineOrange = 0x2EA9D7;  // R 215, G 169, B 46: "矿场"

constexpr KeyCode kKeyH = 72, kKeyL = 76, kKeyT = 84;

// kOpenHall.
constexpr int32_t kHallWarnMiss = 2;
constexpr int32_t kHallGiveUpMiss = 20;

// kAccept: the mission kinds in the order they are accepted, each accepted
// with the button right of its title; after two accepting calls "确定" is
// confirmed, then L opens the mission list.
constexpr const char* kMissions[] = {
    "txt_bounty_hunter",           "txt_bounty_collect_amethyst", "txt_bounty_collect_timber",
    "txt_bounty_collect_brass",    "txt_bounty_astrology_master", "txt_bounty_synthesis_master",
};
constexpr int32_t kAcceptDx = 445, kAcceptDy = 15;
constexpr int32_t kAcceptCalls = 2;
constexpr int32_t kOkDx = 121, kOkDy = 0;
constexpr int32_t kListPauseMs = 600;

// The scan order of kAccept's searches by pick_tick: 2, 1, 5, then 0, which
// text searches read as 1 and picture searches never match.
int32_t PickOrder(int32_t tick) {
  switch (tick) {
    case 1: return kScanRowsUp;
    case 2: return kScanRowsDown;
    case 3: return kScanRingsInward;
    default: return 0;
  }
}

// kIdentify: keywords in priority order and the mission step each one leads to.
struct Keyword {
  const char* name;
  TaskStep step;
};
constexpr Keyword kKeywords[] = {
    {"txt_arrest", kArrest}, {"txt_timber", kTimber},       {"txt_amethyst", kAmethyst},
    {"txt_brass", kBrass},   {"txt_astrology", kAstrology}, {"txt_synthesis", kSynthesis},
};
constexpr int32_t kScanMissLimit = 15;  // the round ends on the 16th miss
constexpr int32_t kHallCloseDx = 293, kHallCloseDy = 15;

// kArrest to kBrass and kHandIn: the task list's own button below its title.
constexpr int32_t kTaskListDx = 163, kTaskListDy = 492;

struct Gathering {
  TaskStep step;
  const char* resource;  // null: nothing to gather (arrest)
  int32_t resourceDx, resourceDy;
  int32_t mineDx, mineDy;
};
constexpr Gathering kGatherings[] = {
    {kArrest, nullptr, 0, 0, 0, 0},
    {kAmethyst, "txt_amethyst_mine", 0, 0, -103, 100},
    {kTimber, "txt_timber_pile", 0, 95, -103, 100},
    {kBrass, "txt_brass_mine", 0, 0, -322, 105},
};

// kAstrology.
constexpr int32_t kFreeReadingDx = 0, kFreeReadingDy = 141;
constexpr int32_t kAstroReadings = 2;  // the third reading hands in

// kSynthesis, kChooseStone, kConfirmSmith.
constexpr int32_t kSmithSlotDx = -49, kSmithSlotDy = 42;
constexpr int32_t kStoneListDx = -217, kStoneListDy = 330;
constexpr int32_t kSmithCalls = 3;
constexpr int32_t kSmithCloseDx = 342, kSmithCloseDy = 0;
constexpr int32_t kSmithMakeDx = 118, kSmithMakeDy = 366;

// kHandIn.
constexpr int32_t kConfirmDx = -43, kConfirmDy = 54;
constexpr int32_t kMineReturnDx = 232, kMineReturnDy = 567;
constexpr int32_t kTaskCloseDx = 440, kTaskCloseDy = 2;

}  // namespace

void bounty_open_hall(RoutineContext& context) {
  StepCall call(context, CallCapture::kPerSearch);
  const SearchRegion screen = call.Screen();
  MatchPoint p;
  if (call.Text("txt_bounty_title", kAnyInkColour, screen, kRowsUp, p)) {
    bounty_step = kAccept;
    hall_miss = 0;
  } else if (call.Text("txt_bounty_hall", kAnyInkColour, screen, kRowsUp, p)) {
    context.game.click(p);
  } else {
    ++hall_miss;
  }
  if (hall_miss == kHallWarnMiss)
    context.console.AppendClockLine("]没有扫描到悬赏大厅请玩家把悬赏大厅放到视野内");
  if (hall_miss >= kHallGiveUpMiss) {
    context.console.AppendClockLine("]悬赏大厅不在视野内_扫描停止");
    SnapshotGiveUp(context, GiveUp::kBountyHallNotInView);
    hall_miss = 0;
    bounty_step = kEnd;
  }
}

void bounty_accept(RoutineContext& context) {
  const int32_t tick = ++pick_tick;
  const int32_t order = PickOrder(tick);
  const int32_t colour = context.console.IsChecked(kPurpleRadio) ? kPurple : kAnyInkColour;
  StepCall call(context, CallCapture::kPerSearch);
  const SearchRegion window = call.Window();
  MatchPoint p;
  if (tick <= kAcceptCalls) {
    for (const char* mission : kMissions) {
      if (call.Text(mission, colour, window, order, p))
        context.game.click(Offset(p, kAcceptDx, kAcceptDy));
    }
    return;
  }
  if (call.Text("txt_ok_button", kAnyInkColour, window, order, p)) {
    context.game.click(Offset(p, kOkDx, kOkDy));
    return;
  }
  context.game.key_press(kKeyL);
  context.game.pause(kListPauseMs);
  if (call.Picture("pic_bounty_small_icon", window, order, p)) context.game.click(p);
  pick_tick = 0;
  bounty_step = kIdentify;
}

void bounty_identify(RoutineContext& context) {
  StepCall call(context, CallCapture::kPerSearch);
  MatchPoint p;
  for (const Keyword& keyword : kKeywords) {
    if (call.Text(keyword.name, kAnyInkColour, p)) {
      bounty_step = keyword.step;
      return;
    }
  }
  if (++scan_miss <= kScanMissLimit) return;
  // Before the hall is closed: the picture shows the list that had nothing.
  SnapshotGiveUp(context, GiveUp::kBountyRoundOver);
  if (call.Text("txt_bounty_title", kAnyInkColour, p))
    context.game.click(Offset(p, kHallCloseDx, kHallCloseDy));
  scan_miss = 0;
  bounty_step = kEnd;
  context.game.key_press(kEsc);
  context.console.AppendClockLine("]扫描任务都已做过_此轮悬赏结束_特别提示：10分钟扫描1轮");
}

void bounty_mission(RoutineContext& context, TaskStep mission) {
  StepCall call(context, CallCapture::kPerSearch);
  const SearchRegion screen = call.Screen();
  MatchPoint p;
  if (call.Text("txt_task_title", kAnyInkColour, screen, kRowsUp, p))
    context.game.click(Offset(p, kTaskListDx, kTaskListDy));
  if (call.Text("txt_hand_in_char", kHandInGreen, screen, kRowsUp, p)) {
    context.game.click(p);
    bounty_step = kHandIn;
  }
  for (const Gathering& row : kGatherings) {
    if (row.step != mission || row.resource == nullptr) continue;
    if (call.Text(row.resource, kAnyInkColour, screen, kRowsUp, p)) {
      context.game.click(Offset(p, row.resourceDx, row.resourceDy));
    } else if (call.Text("txt_mine_site", kMineOrange, screen, kRowsUp, p)) {
      context.game.click(Offset(p, row.mineDx, row.mineDy));
    }
  }
}

void bounty_astrology(RoutineContext& context) {
  StepCall call(context, CallCapture::kPerSearch);
  MatchPoint p;
  if (call.Text("txt_task_title", kAnyInkColour, p)) context.game.click(p);
  if (astro_tick > kAstroReadings) {
    context.game.key_press(kKeyH);
    astro_tick = 0;
    bounty_step = kHandIn;
  } else if (call.Text("txt_free_available", kAnyInkColour, p)) {
    context.game.click(Offset(p, kFreeReadingDx, kFreeReadingDy));
    ++astro_tick;
  } else {
    context.game.key_press(kKeyH);
  }
}

void bounty_synthesis(RoutineContext& context) {
  StepCall call(context, CallCapture::kPerSearch);
  const SearchRegion screen = call.Screen();
  MatchPoint p;
  if (call.Text("txt_task_title", kAnyInkColour, screen, kRowsUp, p)) context.game.click(p);
  if (call.Text("txt_blacksmith_title", kAnyInkColour, screen, kRowsUp, p)) {
    context.game.click(Offset(p, kSmithSlotDx, kSmithSlotDy));
    bounty_step = kChooseStone;
  } else {
    context.game.key_press(kKeyT);
  }
}

void bounty_choose_stone(RoutineContext& context) {
  StepCall call(context, CallCapture::kPerSearch);
  const SearchRegion screen = call.Screen();
  MatchPoint p;
  if (call.Text("txt_lucky_stone_level", kAnyInkColour, screen, kScanRowsDown, p)) {
    context.game.click(p);
    bounty_step = kConfirmSmith;
  } else if (call.Text("txt_blacksmith_title", kAnyInkColour, screen, kScanRowsDown, p)) {
    context.game.click(Offset(p, kStoneListDx, kStoneListDy));
  }
}

void bounty_confirm_smith(RoutineContext& context) {
  StepCall call(context, CallCapture::kPerSearch);
  const SearchRegion screen = call.Screen();
  MatchPoint p;
  if (++smith_tick >= kSmithCalls) {
    if (call.Text("txt_blacksmith_title", kAnyInkColour, screen, kRowsUp, p))
      context.game.click(Offset(p, kSmithCloseDx, kSmithCloseDy));
    smith_tick = 0;
    bounty_step = kHandIn;
    return;
  }
  if (call.Text("txt_ok_button", kAnyInkColour, screen, kRowsUp, p)) {
    context.game.click(p);
  } else if (call.Text("txt_blacksmith_title", kAnyInkColour, screen, kRowsUp, p)) {
    context.game.click(Offset(p, kSmithMakeDx, kSmithMakeDy));
  }
}

void bounty_hand_in(RoutineContext& context) {
  StepCall call(context, CallCapture::kPerSearch);
  const SearchRegion screen = call.Screen();
  MatchPoint p;
  if (call.Text("txt_hand_in_char", kHandInGreen, screen, kRowsUp, p)) {
    context.game.click(p);
    return;
  }
  if (call.Text("txt_confirm_whether", kAnyInkColour, screen, kRowsUp, p))
    context.game.click(Offset(p, kConfirmDx, kConfirmDy));
  if (call.Text("txt_mine_site", kMineOrange, screen, kRowsUp, p)) {
    context.game.click(Offset(p, kMineReturnDx, kMineReturnDy));
    return;
  }
  if (call.Text("txt_task_title", kAnyInkColour, screen, kRowsUp, p))
    context.game.click(Offset(p, kTaskListDx, kTaskListDy));
  if (call.Text("txt_task_title", kAnyInkColour, screen, kRowsUp, p)) {
    context.game.click(Offset(p, kTaskCloseDx, kTaskCloseDy));
  } else {
    bounty_step = kOpenHall;  // back to the hall for the next mission
  }
}

void PlugBountyHall(RoutineTable& table, RoutineContext& context) {
  table.Set(kTask, kOpenHall, [&context] { bounty_open_hall(context); });
  table.Set(kTask, kAccept, [&context] { bounty_accept(context); });
  table.Set(kTask, kIdentify, [&context] { bounty_identify(context); });
  for (const Gathering& row : kGatherings) {
    const TaskStep mission = row.step;
    table.Set(kTask, mission, [&context, mission] { bounty_mission(context, mission); });
  }
  table.Set(kTask, kAstrology, [&context] { bounty_astrology(context); });
  table.Set(kTask, kSynthesis, [&context] { bounty_synthesis(context); });
  table.Set(kTask, kChooseStone, [&context] { bounty_choose_stone(context); });
  table.Set(kTask, kConfirmSmith, [&context] { bounty_confirm_smith(context); });
  table.Set(kTask, kHandIn, [&context] { bounty_hand_in(context); });
}

}  // namespace lumo
