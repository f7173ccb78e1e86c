#include "routines/farm.h"

#include <iterator>

#include "routines/experience_guide.h"

namespace lumo {

const char* const kFarmCheckBox = "选择框7";
const char* const kCropCombo = "组合框8";

std::atomic<int32_t> farm_wait_tick{0};
std::atomic<int32_t> sow_tick{0};

namespace {

constexpr int kTask = kFarmTask;
const TaskStep kEnd = TaskChain()[kTask].end;
// farm_step: the way in through the guide, then the field.
constexpr TaskStep kOpenGuide = 11, kGo = 12, kWaitField = 1, kPickPlot = 2, kHarvest = 3,
                   kUnreached = 4, kHarvestLast = 5, kClose = 6, kSow = 13, kPlant = 14;

// Most farm searches scan columns right to left.
constexpr int32_t kColumnsLeft = kScanColumnsLeft;

constexpr int32_t kFieldWaitCalls = 8;
constexpr int32_t kSowCalls = 10;

constexpr const char* kPlots[] = {"pic_farm_plot_a", "pic_farm_plot_b", "pic_farm_plot_c",
                                  "pic_farm_plot_d"};
constexpr int32_t kEmptyPlotDx = -33, kEmptyPlotDy = 0;
constexpr int32_t kPlayArrowDx = -62, kPlayArrowDy = 70;
constexpr int32_t kCrystalDx = 0, kCrystalDy = 20;
constexpr int32_t kCropCDx = 20, kCropCDy = -8;

// The two seed pictures of each crop, by the crop combo's index.
constexpr const char* kSeeds[][2] = {
    {"pic_seed_money_a", "pic_seed_money_b"},                  // 种钱
    {"pic_seed_war_soul_a", "pic_seed_war_soul_b"},            // 种战魂
    {"pic_seed_light_crystal_a", "pic_seed_light_crystal_b"},  // 种光晶
    {"pic_seed_exp_a", "pic_seed_exp_b"},                      // 种经验
};

constexpr int kHintDx = 20;
const char kLevelHint[] = "Lumo提示您：此功能11级以上使用";

// The ripe crops of kHarvest and kHarvestLast: a or b is clicked and ends the call;
// c is clicked lower right and lets the call go on.
bool HarvestCrop(RoutineContext& context, StepCall& call, bool logged) {
  MatchPoint p;
  if (call.Picture("pic_farm_crop_ready_a", p) || call.Picture("pic_farm_crop_ready_b", p)) {
    context.game.click(p);
    if (logged) context.console.AppendClockLine("]收获农作物*1");
    return true;
  }
  if (call.Picture("pic_farm_crop_ready_c", p)) context.game.click(Offset(p, kCropCDx, kCropCDy));
  return false;
}

void HarvestCrystal(RoutineContext& context, StepCall& call, bool logged) {
  MatchPoint p;
  if (!call.Picture("pic_farm_light_crystal_ready", p)) return;
  context.game.click(Offset(p, kCrystalDx, kCrystalDy));
  if (logged) context.console.AppendClockLine("]收获光晶*1");
}

}  // namespace

void farm_open_guide(RoutineContext& context) {
  switch (OpenExperienceGuide(context)) {
    case GuideOpening::kOpened: farm_step = kGo; break;
    case GuideOpening::kIconClicked: break;
    case GuideOpening::kAbsent: farm_step = kClose; break;
  }
}

void farm_go(RoutineContext& context) {
  // The WIN7+ console reads the entry and "立即前往" from one capture taken
  // as the call begins; "下一页" is searched afresh on both.
  StepCall entry(context, OneCaptureOnWin7(context.game));
  StepCall fresh(context, CallCapture::kPerSearch);
  MatchPoint p;
  if (entry.Text("txt_farm_entry", kAnyInkColour, p)) {
    if (entry.Text("txt_go_now", kAnyInkColour, p)) context.game.click(p);
    farm_step = kWaitField;
  } else if (fresh.Text("txt_next_page", kAnyInkColour, p)) {
    context.game.click(p);
  }
}

void farm_wait_field(RoutineContext& context) {
  if (farm_wait_tick >= kFieldWaitCalls) {
    farm_wait_tick = 0;
    farm_step = kClose;
    return;
  }
  StepCall call(context, CallCapture::kPerSearch);
  MatchPoint p;
  if (call.Picture("pic_farm_empty_plot", call.Window(), kColumnsLeft, p)) {
    farm_step = kPickPlot;
    farm_wait_tick = 0;
  } else {
    ++farm_wait_tick;
  }
}

void farm_pick_plot(RoutineContext& context) {
  StepCall call(context, CallCapture::kPerSearch);
  const SearchRegion window = call.Window();
  MatchPoint p;
  for (const char* plot : kPlots) {
    if (call.Picture(plot, window, kColumnsLeft, p)) {
      context.game.click(p);
      farm_step = kHarvest;
      return;
    }
  }
  if (call.Picture("pic_farm_empty_plot", window, kColumnsLeft, p)) {
    context.game.click(Offset(p, kEmptyPlotDx, kEmptyPlotDy));
    return;
  }
  if (call.Picture("pic_farm_play_arrow", window, kColumnsLeft, p))
    context.game.click(Offset(p, kPlayArrowDx, kPlayArrowDy));
  farm_step = kHarvestLast;
}

void farm_harvest(RoutineContext& context) {
  StepCall call(context, CallCapture::kPerSearch);
  HarvestCrystal(context, call, true);
  if (!HarvestCrop(context, call, true)) farm_step = kPickPlot;
}

// The last pass harvests without log lines, then sows if the field shows a
// free strip and closes the farm otherwise.
void farm_harvest_last(RoutineContext& context) {
  StepCall call(context, CallCapture::kPerSearch);
  HarvestCrystal(context, call, false);
  if (HarvestCrop(context, call, false)) return;
  MatchPoint p;
  farm_step = call.Picture("pic_farm_field_strip", p) ? kSow : kClose;
}

void farm_sow(RoutineContext& context) {
  const int crop = context.console.ComboIndex(kCropCombo);
  // No selection (or one the list does not have) sows nothing.
  if (crop >= 0 && crop < static_cast<int>(std::size(kSeeds))) {
    StepCall call(context, CallCapture::kPerSearch);
    const SearchRegion window = call.Window();
    MatchPoint p;
    for (const char* seed : kSeeds[crop]) {
      if (call.Picture(seed, window, kColumnsLeft, p)) context.game.click(p);
    }
  }
  farm_step = kPlant;
}

void farm_plant(RoutineContext& context) {
  if (++sow_tick >= kSowCalls) {
    sow_tick = 0;
    farm_step = kClose;
    return;
  }
  StepCall call(context, CallCapture::kPerSearch);
  const SearchRegion window = call.Window();
  MatchPoint p;
  if (!call.Picture("pic_farm_field_strip", window, kColumnsLeft, p)) {
    farm_step = kClose;
    return;
  }
  context.game.click(p);
  if (call.Picture("pic_farm_soil_patch", window, kColumnsLeft, p)) context.game.click(p);
  farm_step = kSow;
}

void farm_close(RoutineContext& context) {
  StepCall call(context, CallCapture::kPerSearch);
  MatchPoint p;
  if (call.Picture("pic_return_button_edge", p)) {
    context.game.click(p);  // again next call, until the farm is closed
  } else {
    farm_step = kEnd;
  }
}

void PlugFarm(RoutineTable& table, RoutineContext& context) {
  table.Set(kTask, kOpenGuide, [&context] { farm_open_guide(context); });
  table.Set(kTask, kGo, [&context] { farm_go(context); });
  table.Set(kTask, kWaitField, [&context] { farm_wait_field(context); });
  table.Set(kTask, kPickPlot, [&context] { farm_pick_plot(context); });
  table.Set(kTask, kHarvest, [&context] { farm_harvest(context); });
  table.Set(kTask, kHarvestLast, [&context] { farm_harvest_last(context); });
  table.Set(kTask, kSow, [&context] { farm_sow(context); });
  table.Set(kTask, kPlant, [&context] { farm_plant(context); });
  table.Set(kTask, kClose, [&context] { farm_close(context); });
  // The chain lists kUnreached among the farm's steps, but no farm step ever sets it.
  table.Set(kTask, kUnreached, do_nothing);
}

bool farm_hint(bool checkedNow, int cursorX, int cursorY, BalloonHint& hint) {
  if (!checkedNow) return false;
  hint = BalloonHint{kLevelHint, cursorX + kHintDx, cursorY};
  return true;
}

}  // namespace lumo
