#include "routines/tech_queue.h"

#include <iterator>

namespace lumo {

namespace {

static_assert(TechTask::kFirstLine + kTechLines == TechTask::kCloseStep, "the lines lie between");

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

void TechTask::tech_check_queue() {
  StepCall call(context_, CallCapture::kPerSearch);
  MatchPoint p;
  if (call.Text("txt_tech_queue_waiting", kNoticeGreen, p)) {
    context_.game.Click(p);  // opens the research screen
    step = kFirstLine;
  } else {
    step = kEnd;
  }
}

void TechTask::tech_upgrade_line(int line) {
  if (line < 1 || line > kTechLines) return;
  const TechLineOptions options = context_.options.TechLine(line);
  std::atomic<int32_t>& count = tech_count[line - 1];
  const TaskStep next = line < kTechLines ? line + 1 : kCloseStep;

  if (count.load() - options.count >= -1e-7) {  // this line has made its upgrades
    step = next;
    return;
  }
  const RenderedText name{TechSearchText(options.choice), 12, false, 0};
  if (!options.ticked) {
    step = next;
    return;
  }
  StepCall call(context_, CallCapture::kPerSearch);
  MatchPoint p;
  if (context_.game.FindRenderedText(name, kAnyInkColour, call.Window(), kRowsUp, p) ==
      SearchOutcome::kFound) {
    context_.game.Click(Offset(p, kUpgradeDx, kUpgradeDy));
    ++count;
    step = kCloseStep;
    context_.console.AppendClockLine("]成功把" + name.text + "升级", kKeepSelection);
  }
  // Not found: the same line is searched again next call.
}

void TechTask::tech_close() {
  StepCall call(context_, CallCapture::kPerSearch);
  MatchPoint p;
  if (call.Text("txt_time_required", kAnyInkColour, p)) {
    context_.game.KeyPress(kEsc);
  } else {
    step = kEnd;
  }
}

TechTask::TechTask(RoutineContext& context) : Task(kRow), context_(context) {
  DeclareStep(kCheckQueue, [this] { tech_check_queue(); });
  for (int line = 1; line <= kTechLines; ++line)
    DeclareStep(kFirstLine + line - 1, [this, line] { tech_upgrade_line(line); });
  DeclareStep(kCloseStep, [this] { tech_close(); });
}

}  // namespace lumo
