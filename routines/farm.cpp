#include "routines/farm.h"

#include <iterator>

#include "routines/experience_guide.h"

namespace lumo {

namespace {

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

// The ripe crops of FarmTask::kHarvest and FarmTask::kHarvestLast: a or b is clicked and ends the call;
// c is clicked lower right and lets the call go on.
bool HarvestCrop(RoutineContext& context, StepCall& call, bool logged) {
  MatchPoint p;
  if (call.Picture("pic_farm_crop_ready_a", p) || call.Picture("pic_farm_crop_ready_b", p)) {
    context.game.Click(p);
    if (logged) context.console.AppendClockLine("]收获农作物*1");
    return true;
  }
  if (call.Picture("pic_farm_crop_ready_c", p)) context.game.Click(Offset(p, kCropCDx, kCropCDy));
  return false;
}

void HarvestCrystal(RoutineContext& context, StepCall& call, bool logged) {
  MatchPoint p;
  if (!call.Picture("pic_farm_light_crystal_ready", p)) return;
  context.game.Click(Offset(p, kCrystalDx, kCrystalDy));
  if (logged) context.console.AppendClockLine("]收获光晶*1");
}

}  // namespace

void FarmTask::farm_open_guide() {
  switch (OpenExperienceGuide(context_)) {
    case GuideOpening::kOpened: step = kGo; break;
    case GuideOpening::kIconClicked: break;
    case GuideOpening::kAbsent: step = kClose; break;
  }
}

void FarmTask::farm_go() {
  // The WIN7+ console reads the entry and "立即前往" from one capture taken
  // as the call begins; "下一页" is searched afresh on both.
  StepCall entry(context_, OneCaptureOnWin7(context_.game));
  StepCall fresh(context_, CallCapture::kPerSearch);
  MatchPoint p;
  if (entry.Text("txt_farm_entry", kAnyInkColour, p)) {
    if (entry.Text("txt_go_now", kAnyInkColour, p)) context_.game.Click(p);
    step = kWaitField;
  } else if (fresh.Text("txt_next_page", kAnyInkColour, p)) {
    context_.game.Click(p);
  }
}

void FarmTask::farm_wait_field() {
  if (farm_wait_tick >= kFieldWaitCalls) {
    farm_wait_tick = 0;
    step = kClose;
    return;
  }
  StepCall call(context_, CallCapture::kPerSearch);
  MatchPoint p;
  if (call.Picture("pic_farm_empty_plot", call.Window(), kColumnsLeft, p)) {
    step = kPickPlot;
    farm_wait_tick = 0;
  } else {
    ++farm_wait_tick;
  }
}

void FarmTask::farm_pick_plot() {
  StepCall call(context_, CallCapture::kPerSearch);
  const SearchRegion window = call.Window();
  MatchPoint p;
  for (const char* plot : kPlots) {
    if (call.Picture(plot, window, kColumnsLeft, p)) {
      context_.game.Click(p);
      step = kHarvest;
      return;
    }
  }
  if (call.Picture("pic_farm_empty_plot", window, kColumnsLeft, p)) {
    context_.game.Click(Offset(p, kEmptyPlotDx, kEmptyPlotDy));
    return;
  }
  if (call.Picture("pic_farm_play_arrow", window, kColumnsLeft, p))
    context_.game.Click(Offset(p, kPlayArrowDx, kPlayArrowDy));
  step = kHarvestLast;
}

void FarmTask::farm_harvest() {
  StepCall call(context_, CallCapture::kPerSearch);
  HarvestCrystal(context_, call, true);
  if (!HarvestCrop(context_, call, true)) step = kPickPlot;
}

// The last pass harvests without log lines, then sows if the field shows a
// free strip and closes the farm otherwise.
void FarmTask::farm_harvest_last() {
  StepCall call(context_, CallCapture::kPerSearch);
  HarvestCrystal(context_, call, false);
  if (HarvestCrop(context_, call, false)) return;
  MatchPoint p;
  step = call.Picture("pic_farm_field_strip", p) ? kSow : kClose;
}

void FarmTask::farm_sow() {
  const int crop = context_.options.Farm().crop;
  // No selection (or one the list does not have) sows nothing.
  if (crop >= 0 && crop < static_cast<int>(std::size(kSeeds))) {
    StepCall call(context_, CallCapture::kPerSearch);
    const SearchRegion window = call.Window();
    MatchPoint p;
    for (const char* seed : kSeeds[crop]) {
      if (call.Picture(seed, window, kColumnsLeft, p)) context_.game.Click(p);
    }
  }
  step = kPlant;
}

void FarmTask::farm_plant() {
  if (++sow_tick >= kSowCalls) {
    sow_tick = 0;
    step = kClose;
    return;
  }
  StepCall call(context_, CallCapture::kPerSearch);
  const SearchRegion window = call.Window();
  MatchPoint p;
  if (!call.Picture("pic_farm_field_strip", window, kColumnsLeft, p)) {
    step = kClose;
    return;
  }
  context_.game.Click(p);
  if (call.Picture("pic_farm_soil_patch", window, kColumnsLeft, p)) context_.game.Click(p);
  step = kSow;
}

void FarmTask::farm_close() {
  StepCall call(context_, CallCapture::kPerSearch);
  MatchPoint p;
  if (call.Picture("pic_return_button_edge", p)) {
    context_.game.Click(p);  // again next call, until the farm is closed
  } else {
    step = kEnd;
  }
}

FarmTask::FarmTask(RoutineContext& context) : Task(kRow), context_(context) {
  DeclareStep(kOpenGuide, [this] { farm_open_guide(); });
  DeclareStep(kGo, [this] { farm_go(); });
  DeclareStep(kWaitField, [this] { farm_wait_field(); });
  DeclareStep(kPickPlot, [this] { farm_pick_plot(); });
  DeclareStep(kHarvest, [this] { farm_harvest(); });
  DeclareStep(kHarvestLast, [this] { farm_harvest_last(); });
  DeclareStep(kSow, [this] { farm_sow(); });
  DeclareStep(kPlant, [this] { farm_plant(); });
  DeclareStep(kClose, [this] { farm_close(); });
}

bool farm_hint(bool checkedNow, int cursorX, int cursorY, BalloonHint& hint) {
  if (!checkedNow) return false;
  hint = BalloonHint{kLevelHint, cursorX + kHintDx, cursorY};
  return true;
}

}  // namespace lumo
