#include "routines/bounty_hall.h"

#include "routines/give_up_snapshot.h"

namespace lumo {

namespace {

constexpr int32_t kPurple = 0xF738A8;      // R 168, G 56, B 247: purple missions
constexpr int32_t kMineOrange = 0x2EA9D7;  // R 215, G 169, B 46: "矿场"

constexpr KeyCode kKeyH = 72, kKeyL = 76, kKeyT = 84;

// BountyTask::kOpenHall.
constexpr int32_t kHallWarnMiss = 2;
constexpr int32_t kHallGiveUpMiss = 20;

// BountyTask::kAccept: the mission kinds in the order they are accepted, each accepted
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

// The scan order of BountyTask::kAccept's searches by pick_tick: 2, 1, 5, then 0, which
// text searches read as 1 and picture searches never match.
int32_t PickOrder(int32_t tick) {
  switch (tick) {
    case 1: return kScanRowsUp;
    case 2: return kScanRowsDown;
    case 3: return kScanRingsInward;
    default: return 0;
  }
}

// BountyTask::kIdentify: keywords in priority order and the mission step each one leads to.
struct Keyword {
  const char* name;
  TaskStep step;
};
constexpr Keyword kKeywords[] = {
    {"txt_arrest", BountyTask::kArrest}, {"txt_timber", BountyTask::kTimber},       {"txt_amethyst", BountyTask::kAmethyst},
    {"txt_brass", BountyTask::kBrass},   {"txt_astrology", BountyTask::kAstrology}, {"txt_synthesis", BountyTask::kSynthesis},
};
constexpr int32_t kScanMissLimit = 15;  // the round ends on the 16th miss
constexpr int32_t kHallCloseDx = 293, kHallCloseDy = 15;

// BountyTask::kArrest to BountyTask::kBrass and BountyTask::kHandIn: the task list's own button below its title.
constexpr int32_t kTaskListDx = 163, kTaskListDy = 492;

struct Gathering {
  TaskStep step;
  const char* resource;  // null: nothing to gather (arrest)
  int32_t resourceDx, resourceDy;
  int32_t mineDx, mineDy;
};
constexpr Gathering kGatherings[] = {
    {BountyTask::kArrest, nullptr, 0, 0, 0, 0},
    {BountyTask::kAmethyst, "txt_amethyst_mine", 0, 0, -103, 100},
    {BountyTask::kTimber, "txt_timber_pile", 0, 95, -103, 100},
    {BountyTask::kBrass, "txt_brass_mine", 0, 0, -322, 105},
};

// BountyTask::kAstrology.
constexpr int32_t kFreeReadingDx = 0, kFreeReadingDy = 141;
constexpr int32_t kAstroReadings = 2;  // the third reading hands in

// BountyTask::kSynthesis, BountyTask::kChooseStone, BountyTask::kConfirmSmith.
constexpr int32_t kSmithSlotDx = -49, kSmithSlotDy = 42;
constexpr int32_t kStoneListDx = -217, kStoneListDy = 330;
constexpr int32_t kSmithCalls = 3;
constexpr int32_t kSmithCloseDx = 342, kSmithCloseDy = 0;
constexpr int32_t kSmithMakeDx = 118, kSmithMakeDy = 366;

// BountyTask::kHandIn.
constexpr int32_t kConfirmDx = -43, kConfirmDy = 54;
constexpr int32_t kMineReturnDx = 232, kMineReturnDy = 567;
constexpr int32_t kTaskCloseDx = 440, kTaskCloseDy = 2;

}  // namespace

void BountyTask::bounty_open_hall() {
  StepCall call(context_, CallCapture::kPerSearch);
  const SearchRegion screen = call.Screen();
  MatchPoint p;
  if (call.Text("txt_bounty_title", kAnyInkColour, screen, kRowsUp, p)) {
    step = kAccept;
    hall_miss = 0;
  } else if (call.Text("txt_bounty_hall", kAnyInkColour, screen, kRowsUp, p)) {
    context_.game.Click(p);
  } else {
    ++hall_miss;
  }
  if (hall_miss == kHallWarnMiss)
    context_.console.AppendClockLine("]没有扫描到悬赏大厅请玩家把悬赏大厅放到视野内");
  if (hall_miss >= kHallGiveUpMiss) {
    context_.console.AppendClockLine("]悬赏大厅不在视野内_扫描停止");
    SnapshotGiveUp(context_, GiveUp::kBountyHallNotInView);
    hall_miss = 0;
    step = kEnd;
  }
}

void BountyTask::bounty_accept() {
  const int32_t tick = ++pick_tick;
  const int32_t order = PickOrder(tick);
  const int32_t colour = context_.options.Bounty().purpleOnly ? kPurple : kAnyInkColour;
  StepCall call(context_, CallCapture::kPerSearch);
  const SearchRegion window = call.Window();
  MatchPoint p;
  if (tick <= kAcceptCalls) {
    for (const char* mission : kMissions) {
      if (call.Text(mission, colour, window, order, p))
        context_.game.Click(Offset(p, kAcceptDx, kAcceptDy));
    }
    return;
  }
  if (call.Text("txt_ok_button", kAnyInkColour, window, order, p)) {
    context_.game.Click(Offset(p, kOkDx, kOkDy));
    return;
  }
  context_.game.KeyPress(kKeyL);
  context_.game.Pause(kListPauseMs);
  if (call.Picture("pic_bounty_small_icon", window, order, p)) context_.game.Click(p);
  pick_tick = 0;
  step = kIdentify;
}

void BountyTask::bounty_identify() {
  StepCall call(context_, CallCapture::kPerSearch);
  MatchPoint p;
  for (const Keyword& keyword : kKeywords) {
    if (call.Text(keyword.name, kAnyInkColour, p)) {
      step = keyword.step;
      return;
    }
  }
  if (++scan_miss <= kScanMissLimit) return;
  // Before the hall is closed: the picture shows the list that had nothing.
  SnapshotGiveUp(context_, GiveUp::kBountyRoundOver);
  if (call.Text("txt_bounty_title", kAnyInkColour, p))
    context_.game.Click(Offset(p, kHallCloseDx, kHallCloseDy));
  scan_miss = 0;
  step = kEnd;
  context_.game.KeyPress(kEsc);
  context_.console.AppendClockLine("]扫描任务都已做过_此轮悬赏结束_特别提示：10分钟扫描1轮");
}

void BountyTask::bounty_mission(TaskStep mission) {
  StepCall call(context_, CallCapture::kPerSearch);
  const SearchRegion screen = call.Screen();
  MatchPoint p;
  if (call.Text("txt_task_title", kAnyInkColour, screen, kRowsUp, p))
    context_.game.Click(Offset(p, kTaskListDx, kTaskListDy));
  if (call.Text("txt_hand_in_char", kHandInGreen, screen, kRowsUp, p)) {
    context_.game.Click(p);
    step = kHandIn;
  }
  for (const Gathering& row : kGatherings) {
    if (row.step != mission || row.resource == nullptr) continue;
    if (call.Text(row.resource, kAnyInkColour, screen, kRowsUp, p)) {
      context_.game.Click(Offset(p, row.resourceDx, row.resourceDy));
    } else if (call.Text("txt_mine_site", kMineOrange, screen, kRowsUp, p)) {
      context_.game.Click(Offset(p, row.mineDx, row.mineDy));
    }
  }
}

void BountyTask::bounty_astrology() {
  StepCall call(context_, CallCapture::kPerSearch);
  MatchPoint p;
  if (call.Text("txt_task_title", kAnyInkColour, p)) context_.game.Click(p);
  if (astro_tick > kAstroReadings) {
    context_.game.KeyPress(kKeyH);
    astro_tick = 0;
    step = kHandIn;
  } else if (call.Text("txt_free_available", kAnyInkColour, p)) {
    context_.game.Click(Offset(p, kFreeReadingDx, kFreeReadingDy));
    ++astro_tick;
  } else {
    context_.game.KeyPress(kKeyH);
  }
}

void BountyTask::bounty_synthesis() {
  StepCall call(context_, CallCapture::kPerSearch);
  const SearchRegion screen = call.Screen();
  MatchPoint p;
  if (call.Text("txt_task_title", kAnyInkColour, screen, kRowsUp, p)) context_.game.Click(p);
  if (call.Text("txt_blacksmith_title", kAnyInkColour, screen, kRowsUp, p)) {
    context_.game.Click(Offset(p, kSmithSlotDx, kSmithSlotDy));
    step = kChooseStone;
  } else {
    context_.game.KeyPress(kKeyT);
  }
}

void BountyTask::bounty_choose_stone() {
  StepCall call(context_, CallCapture::kPerSearch);
  const SearchRegion screen = call.Screen();
  MatchPoint p;
  if (call.Text("txt_lucky_stone_level", kAnyInkColour, screen, kScanRowsDown, p)) {
    context_.game.Click(p);
    step = kConfirmSmith;
  } else if (call.Text("txt_blacksmith_title", kAnyInkColour, screen, kScanRowsDown, p)) {
    context_.game.Click(Offset(p, kStoneListDx, kStoneListDy));
  }
}

void BountyTask::bounty_confirm_smith() {
  StepCall call(context_, CallCapture::kPerSearch);
  const SearchRegion screen = call.Screen();
  MatchPoint p;
  if (++smith_tick >= kSmithCalls) {
    if (call.Text("txt_blacksmith_title", kAnyInkColour, screen, kRowsUp, p))
      context_.game.Click(Offset(p, kSmithCloseDx, kSmithCloseDy));
    smith_tick = 0;
    step = kHandIn;
    return;
  }
  if (call.Text("txt_ok_button", kAnyInkColour, screen, kRowsUp, p)) {
    context_.game.Click(p);
  } else if (call.Text("txt_blacksmith_title", kAnyInkColour, screen, kRowsUp, p)) {
    context_.game.Click(Offset(p, kSmithMakeDx, kSmithMakeDy));
  }
}

void BountyTask::bounty_hand_in() {
  StepCall call(context_, CallCapture::kPerSearch);
  const SearchRegion screen = call.Screen();
  MatchPoint p;
  if (call.Text("txt_hand_in_char", kHandInGreen, screen, kRowsUp, p)) {
    context_.game.Click(p);
    return;
  }
  if (call.Text("txt_confirm_whether", kAnyInkColour, screen, kRowsUp, p))
    context_.game.Click(Offset(p, kConfirmDx, kConfirmDy));
  if (call.Text("txt_mine_site", kMineOrange, screen, kRowsUp, p)) {
    context_.game.Click(Offset(p, kMineReturnDx, kMineReturnDy));
    return;
  }
  if (call.Text("txt_task_title", kAnyInkColour, screen, kRowsUp, p))
    context_.game.Click(Offset(p, kTaskListDx, kTaskListDy));
  if (call.Text("txt_task_title", kAnyInkColour, screen, kRowsUp, p)) {
    context_.game.Click(Offset(p, kTaskCloseDx, kTaskCloseDy));
  } else {
    step = kOpenHall;  // back to the hall for the next mission
  }
}

BountyTask::BountyTask(RoutineContext& context) : Task(kRow), context_(context) {
  DeclareStep(kOpenHall, [this] { bounty_open_hall(); });
  DeclareStep(kAccept, [this] { bounty_accept(); });
  DeclareStep(kIdentify, [this] { bounty_identify(); });
  for (const Gathering& row : kGatherings) {
    const TaskStep mission = row.step;
    DeclareStep(mission, [this, mission] { bounty_mission(mission); });
  }
  DeclareStep(kAstrology, [this] { bounty_astrology(); });
  DeclareStep(kSynthesis, [this] { bounty_synthesis(); });
  DeclareStep(kChooseStone, [this] { bounty_choose_stone(); });
  DeclareStep(kConfirmSmith, [this] { bounty_confirm_smith(); });
  DeclareStep(kHandIn, [this] { bounty_hand_in(); });
}

}  // namespace lumo
