#include "routines/tech_queue.h"

#include <iterator>

namespace lumo {

std::atomic<int32_t> tech_count[kTechLines] = {};

namespace {

constexpr int kTask = kTechTask;
const TaskStep kEnd = TaskChain()[kTask].end;
// tech_step: the queue check, then one step a queue line (1 to kTechLines),
// then closing the research screen.
constexpr TaskStep kCheckQueue = 8, kFirstLine = 1, kCloseStep = 6;
static_assert(kFirstLine + kTechLines == kCloseStep, "the lines lie between");

// One queue line's controls on the console.
struct TechLine {
  const char* checkBox;
  const char* combo;
  const char* countEdit;
};

constexpr TechLine kLines[kTechLines] = {
    {"选择框8", "组合框2", "编辑框11"},
    {"选择框9", "组合框3", "编辑框10"},
    {"选择框10", "组合框4", "编辑框7"},
    {"选择框11", "组合框5", "编辑框8"},
    {"选择框12", "组合框6", "编辑框9"},
};

constexpr const char* kSearchTexts[] = {
    "黄金产量", "兵种生命", "兵种物攻", "兵种物防", "兵种魔攻", "兵种魔防",
    "物攻加成", "魔攻加成", "物防加成", "魔防加成", "生命加成", "带兵加成",
};

// The upgrade button below the technology's name.
constexpr int32_t kUpgradeDx = 0, kUpgradeDy = 46;

}  // namespace

std::string TechSearchText(int listIndex) {
  if (listIndex < 0 || listIndex >= static_cast<int>(std::size(kSearchTexts))) return "";
  return kSearchTexts[listIndex];
}

void tech_check_queue(RoutineContext& context) {
  StepCall call(context, CallCapture::kPerSearch);
  MatchPoint p;
  if (call.Text("txt_tech_queue_waiting", kNoticeGreen, p)) {
    context.game.click(p);  // opens the research screen
    tech_step = kFirstLine;
  } else {
    tech_step = kEnd;
  }
}

void tech_upgrade_line(RoutineContext& context, int line) {
  if (line < 1 || line > kTechLines) return;
  const TechLine& controls = kLines[line - 1];
  std::atomic<int32_t>& count = tech_count[line - 1];
  const TaskStep next = line < kTechLines ? line + 1 : kCloseStep;

  const double wanted = LeadingNumber(context.console.Text(controls.countEdit));
  if (count.load() - wanted >= -1e-7) {  // this line has made its upgrades
    tech_step = next;
    return;
  }
  const RenderedText name{TechSearchText(context.console.ComboIndex(controls.combo)), 12, false, 0};
  if (!context.console.IsChecked(controls.checkBox)) {
    tech_step = next;
    return;
  }
  StepCall call(context, CallCapture::kPerSearch);
  MatchPoint p;
  if (context.game.FindRenderedText(name, kAnyInkColour, call.Window(), kRowsUp, p)) {
    context.game.click(Offset(p, kUpgradeDx, kUpgradeDy));
    ++count;
    tech_step = kCloseStep;
    context.console.AppendClockLine("]成功把" + name.text + "升级", kKeepSelection);
  }
  // Not found: the same line is searched again next call.
}

void tech_close(RoutineContext& context) {
  StepCall call(context, CallCapture::kPerSearch);
  MatchPoint p;
  if (call.Text("txt_time_required", kAnyInkColour, p)) {
    context.game.key_press(kEsc);
  } else {
    tech_step = kEnd;
  }
}

void PlugTechQueue(RoutineTable& table, RoutineContext& context) {
  table.Set(kTask, kCheckQueue, [&context] { tech_check_queue(context); });
  for (int line = kFirstLine; line < kFirstLine + kTechLines; ++line)
    table.Set(kTask, line, [&context, line] { tech_upgrade_line(context, line); });
  table.Set(kTask, kCloseStep, [&context] { tech_close(context); });
}

}  // namespace lumo
