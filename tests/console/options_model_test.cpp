// The options model: bound to the layout's controls once, starting from
// their defaults, read as typed options, shown in the console when written
// from elsewhere, and safe to read while another thread writes.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "console/console_layout.h"
#include "console/options_model.h"
#include "routines/tech_queue.h"
#include "routines/task_table.h"

namespace lumo {
namespace {

struct RecordingView : OptionsView {
  std::vector<std::pair<std::string, OptionValue>> shown;
  std::vector<std::pair<std::string, std::string>> labels;
  void ShowOption(int slot, const OptionValue& value) override {
    shown.emplace_back(OptionBindings()[static_cast<size_t>(slot)].control, value);
  }
  void ShowLabel(const char* label, const std::string& text) override {
    labels.emplace_back(label, text);
  }
};

TEST(OptionsModel, EveryOptionAndEveryTaskBoxIsBoundToOneControlOfTheLayout) {
  EXPECT_EQ(CheckOptionBindings(), std::vector<std::string>{});
  EXPECT_EQ(OptionBindings().size(), static_cast<size_t>(kOptionCount) + TaskTable().size());
  for (size_t i = 0; i < TaskTable().size(); ++i) {
    const TaskEntry& task = TaskTable()[i];
    EXPECT_EQ(OptionSlotOf(task.checkBox), TaskSlot(static_cast<int>(i))) << task.name;
    EXPECT_EQ(ControlText(*FindControlDef(task.checkBox), ConsoleVariant::Win7), TaskCaption(task));
  }
  EXPECT_EQ(OptionSlotOf("选择框33"), SlotOf(Option::kMazeReset));
  EXPECT_EQ(OptionSlotOf("标签1"), -1);   // a label holds no option
  EXPECT_EQ(OptionSlotOf("选择框99"), -1);
  // Every control of the layout that holds a value is some option's.
  for (const ControlDef& def : ConsoleControls()) {
    const bool holds = def.kind == ControlKind::CheckBox || def.kind == ControlKind::Radio ||
                       def.kind == ControlKind::Combo || def.kind == ControlKind::Edit;
    EXPECT_EQ(OptionSlotOf(def.name) >= 0, holds) << def.name;
  }
}

TEST(OptionsModel, StartsFromTheLayoutsDefaultsAndReadsTypedOptions) {
  OptionsModel options;
  const MazeOptions maze = options.Maze();
  EXPECT_TRUE(maze.resetMaze);   // "是否重置迷宫", checked
  EXPECT_TRUE(maze.useNoKey);    // "不使用", checked
  EXPECT_TRUE(maze.limitFloor);  // "限制扫荡到：", checked
  EXPECT_EQ(maze.floorText, "12");
  EXPECT_TRUE(options.TaskTicked(5));  // "接受好友", checked
  EXPECT_FALSE(options.TaskTicked(0));
  EXPECT_FALSE(options.TaskTicked(-1));
  EXPECT_FALSE(options.TaskTicked(static_cast<int>(TaskTable().size())));
  EXPECT_EQ(options.Farm().crop, 0);
  EXPECT_EQ(options.Boss().schedules[1].hour, 15);
  EXPECT_TRUE(options.Boss().gift);
  EXPECT_TRUE(options.Side().captchaAlarm);
  EXPECT_FALSE(options.LockGameWindow());
}

// A value written from elsewhere is shown; one the control itself reports
// is not shown back; either counts at the next reading.
TEST(OptionsModel, AChangeCountsAtTheNextReadingAndOnlyForeignOnesAreShown) {
  OptionsModel options;
  RecordingView view;
  options.SetView(&view);
  OptionValue off;
  off.checked = false;
  options.Update(SlotOf(Option::kMazeReset), off);  // the player unticked the box
  EXPECT_FALSE(options.Maze().resetMaze);
  EXPECT_TRUE(view.shown.empty());

  OptionValue line;
  line.checked = true;
  options.Set(SlotOf(Option::kTechBox3), line);
  EXPECT_TRUE(options.TechLine(3).ticked);
  OptionValue techBox = line;
  options.Set(TaskSlot(TaskPosition(TechTask::kRow)), techBox);
  EXPECT_TRUE(options.TechLine(1).ticked);  // line 1's box is the task's own
  ASSERT_EQ(view.shown.size(), 2u);
  EXPECT_EQ(view.shown[0].first, "选择框10");
  EXPECT_EQ(view.shown[1].first, "选择框8");

  view.shown.clear();
  options.MarkScheduleFired(Schedule::kBoss2);
  ASSERT_EQ(view.shown.size(), 2u);
  EXPECT_EQ(view.shown[0].first, "编辑框16");
  EXPECT_EQ(view.shown[0].second.text, kScheduleDone);
  EXPECT_EQ(options.Text(Option::kBoss2Minute), kScheduleDone);
  EXPECT_EQ(options.Boss().schedules[1].hour, 0);  // "完成" has no leading number

  options.ShowKillCount(17);
  options.ShowClock(9, 5);
  EXPECT_EQ(view.labels, (std::vector<std::pair<std::string, std::string>>{
                             {"标签1", "17"}, {"标签25", "9"}, {"标签26", "5"}}));
}

// Routine threads read while the console's thread writes: every reading is
// one whole value that was written.
TEST(OptionsModel, ReadersOnOtherThreadsSeeWholeValues) {
  OptionsModel options;
  const std::string a(200, 'a'), b = "第" + std::string(300, '7') + "层";
  std::atomic<bool> done{false};
  std::thread writer([&] {
    OptionValue value;
    for (int i = 0; i < 20000; ++i) {
      value.text = i % 2 ? a : b;
      options.Update(SlotOf(Option::kFloorLimitText), value);
    }
    done = true;
  });
  int torn = 0, reads = 0;
  while (!done || reads < 1000) {
    const std::string text = options.Maze().floorText;
    if (text != a && text != b && text != "12") ++torn;
    ++reads;
  }
  writer.join();
  EXPECT_EQ(torn, 0);
}

}  // namespace
}  // namespace lumo
