#include "console/console_layout.h"

#include <iterator>

#include "routines/task_table.h"

namespace lumo {

namespace {

using K = ControlKind;
constexpr ControlRect kSame{};

// One row of the table; WIN7+ keeps the XP position (kSame) and caption
// (null) unless given its own.
constexpr ControlDef C(const char* name, K kind, int page, ControlRect xp, const char* text,
                       bool checked = false, ControlRect win7 = kSame,
                       const char* win7Text = nullptr, const char* group = nullptr,
                       const char* items = nullptr) {
  return ControlDef{name, kind, page, xp, win7, text, win7Text, checked, group, items};
}

// A task's check box: its caption is the task table's (ConsoleControls fills
// it in).
constexpr ControlDef T(const char* name, int page, ControlRect xp, bool checked = false) {
  return C(name, K::CheckBox, page, xp, nullptr, checked);
}

constexpr const char* kTechItems =
    "黄金生产|兵种生命|兵种物攻|兵种物防|兵种魔攻|兵种魔防|物攻加成|魔攻加成|物防加成|魔防加成|"
    "生命加成|带兵加成";
constexpr const char* kTechCaption = "科技列队1→请选择升级的选项";

// Every control in creation order: the order gives each its control id, its
// place in the tab order and, for radio buttons, its choice.
constexpr ControlDef kControls[] = {
    // Window level: on the tab control's header row.
    C("选择框1", K::CheckBox, kWindowLevel, {308, 4, 112, 16}, "是否后台浏览器", false, {312, 4, 112, 16}),
    C("后台按钮", K::Button, kWindowLevel, {424, 3, 64, 16}, "后台/F8", false, {428, 3, 64, 16}),

    // 日常
    T("选择框2", kPageDaily, {8, 40, 80, 24}),
    C("选择框17", K::CheckBox, kPageDaily, {88, 40, 80, 24}, "完成任务", true),
    T("选择框16", kPageDaily, {168, 39, 80, 24}, true),
    T("选择框6", kPageDaily, {248, 40, 80, 24}),
    T("选择框5", kPageDaily, {328, 40, 80, 24}),
    T("选择框35", kPageDaily, {408, 40, 80, 24}),
    T("选择框3", kPageDaily, {8, 72, 80, 24}),
    C("分组框17", K::GroupBox, kPageDaily, {88, 59, 168, 41}, ""),
    C("单选框3", K::Radio, kPageDaily, {8, 14, 80, 24}, "打宝箱", false, kSame, nullptr, "分组框17"),
    C("单选框4", K::Radio, kPageDaily, {80, 14, 72, 24}, "不打宝箱", false, kSame, nullptr, "分组框17"),
    C("标签8", K::Label, kPageDaily, {264, 72, 48, 24}, "已刷了："),
    C("标签1", K::Label, kPageDaily, {312, 72, 32, 24}, ""),
    C("标签39", K::Label, kPageDaily, {347, 72, 64, 24}, "回城时间："),
    C("组合框7", K::Combo, kPageDaily, {412, 72, 64, 20}, "", false, kSame, nullptr, nullptr, "15分钟|半小时|1小时"),
    T("选择框4", kPageDaily, {8, 113, 72, 24}),
    C("分组框18", K::GroupBox, kPageDaily, {87, 104, 169, 40}, ""),
    C("单选框13", K::Radio, kPageDaily, {8, 10, 80, 24}, "做紫色", false, kSame, nullptr, "分组框18"),
    C("单选框14", K::Radio, kPageDaily, {72, 10, 80, 24}, "做任何颜色", false, kSame, nullptr, "分组框18"),
    T("选择框7", kPageDaily, {8, 152, 80, 24}),
    C("组合框8", K::Combo, kPageDaily, {88, 154, 100, 20}, "", false, kSame, nullptr, nullptr, "种钱|种战魂|种光晶|种经验"),
    C("标签34", K::Label, kPageDaily, {256, 152, 208, 24}, "请确保农场的仓库里有足够多的种子哦"),
    T("选择框13", kPageDaily, {8, 185, 72, 24}),
    C("单选框7", K::Radio, kPageDaily, {80, 185, 96, 24}, "使用迷宫钥匙"),
    C("单选框8", K::Radio, kPageDaily, {176, 185, 56, 24}, "不使用", true),
    C("选择框33", K::CheckBox, kPageDaily, {232, 185, 96, 24}, "是否重置迷宫", true),
    C("选择框39", K::CheckBox, kPageDaily, {328, 185, 96, 24}, "限制扫荡到：", true),
    C("编辑框13", K::Edit, kPageDaily, {424, 185, 40, 20}, "12"),
    C("标签40", K::Label, kPageDaily, {472, 184, 16, 24}, "层"),
    T("选择框20", kPageDaily, {8, 216, 80, 24}),

    // 科技: five queues of one shape, a row each.
    T("选择框8", kPageTech, {9, 36, 184, 24}),
    C("组合框2", K::Combo, kPageTech, {201, 36, 80, 20}, "", false, kSame, nullptr, nullptr, kTechItems),
    C("标签19", K::Label, kPageTech, {289, 36, 48, 24}, "连续升级"),
    C("编辑框11", K::Edit, kPageTech, {345, 36, 48, 20}, ""),
    C("标签18", K::Label, kPageTech, {401, 36, 104, 24}, "次后转向下↓"),
    C("选择框9", K::CheckBox, kPageTech, {8, 77, 184, 24}, kTechCaption),
    C("组合框3", K::Combo, kPageTech, {200, 77, 80, 20}, "", false, kSame, nullptr, nullptr, kTechItems),
    C("标签16", K::Label, kPageTech, {288, 77, 48, 24}, "连续升级"),
    C("编辑框10", K::Edit, kPageTech, {344, 77, 48, 20}, ""),
    C("标签17", K::Label, kPageTech, {400, 77, 104, 24}, "次后转向下↓"),
    C("选择框10", K::CheckBox, kPageTech, {8, 116, 184, 24}, kTechCaption),
    C("组合框4", K::Combo, kPageTech, {200, 116, 80, 20}, "", false, kSame, nullptr, nullptr, kTechItems),
    C("标签14", K::Label, kPageTech, {288, 116, 48, 24}, "连续升级"),
    C("编辑框7", K::Edit, kPageTech, {344, 116, 48, 20}, ""),
    C("标签15", K::Label, kPageTech, {400, 116, 104, 24}, "次后转向下↓"),
    C("选择框11", K::CheckBox, kPageTech, {8, 160, 184, 24}, kTechCaption),
    C("组合框5", K::Combo, kPageTech, {200, 160, 80, 20}, "", false, kSame, nullptr, nullptr, kTechItems),
    C("标签10", K::Label, kPageTech, {288, 160, 48, 24}, "连续升级"),
    C("编辑框8", K::Edit, kPageTech, {344, 160, 48, 20}, ""),
    C("标签13", K::Label, kPageTech, {400, 160, 104, 24}, "次后转向下↓"),
    C("选择框12", K::CheckBox, kPageTech, {8, 205, 184, 24}, kTechCaption),
    C("组合框6", K::Combo, kPageTech, {200, 205, 80, 20}, "", false, kSame, nullptr, nullptr, kTechItems),
    C("标签11", K::Label, kPageTech, {288, 205, 48, 24}, "连续升级"),
    C("编辑框9", K::Edit, kPageTech, {344, 205, 48, 20}, ""),
    C("标签12", K::Label, kPageTech, {400, 205, 112, 24}, "次后停止"),

    // 技能: WIN7+ shortens the skill captions and their boxes.
    C("选择框25", K::CheckBox, kPageSkills, {25, 56, 119, 24}, "技能1(数字键1)", false, {25, 56, 80, 24}, "技能1"),
    C("选择框27", K::CheckBox, kPageSkills, {169, 56, 111, 24}, "技能2(数字键2)", false, {169, 56, 80, 24}, "技能2"),
    C("选择框29", K::CheckBox, kPageSkills, {337, 56, 111, 24}, "技能3(数字键3)", false, {337, 56, 80, 24}, "技能3"),
    C("选择框26", K::CheckBox, kPageSkills, {25, 120, 119, 24}, "技能4(数字键4)", false, {25, 120, 80, 24}, "技能4"),
    C("选择框28", K::CheckBox, kPageSkills, {169, 120, 119, 24}, "技能5(数字键5)", false, {169, 120, 80, 24}, "技能5"),
    C("选择框18", K::CheckBox, kPageSkills, {336, 119, 136, 24}, "保持游戏不出现提示", true),
    C("选择框34", K::CheckBox, kPageSkills, {24, 175, 144, 24}, "验证码识别与报警", true),
    C("选择框37", K::CheckBox, kPageSkills, {336, 175, 120, 24}, "开启VOR VIP功能"),

    // 活动: three boss rows of one shape, then the gains, the arena row and the clock.
    C("选择框22", K::CheckBox, kPageEvents, {8, 40, 104, 24}, "BOSS1启动时间"),
    C("编辑框14", K::Edit, kPageEvents, {112, 40, 48, 20}, "10"),
    C("标签29", K::Label, kPageEvents, {160, 40, 16, 24}, "点"),
    C("编辑框15", K::Edit, kPageEvents, {176, 40, 48, 20}, "59"),
    C("标签20", K::Label, kPageEvents, {224, 40, 16, 24}, "分"),
    C("选择框23", K::CheckBox, kPageEvents, {8, 76, 104, 24}, "BOSS2启动时间"),
    C("编辑框16", K::Edit, kPageEvents, {112, 76, 48, 20}, "15"),
    C("标签21", K::Label, kPageEvents, {160, 76, 16, 24}, "点"),
    C("编辑框17", K::Edit, kPageEvents, {176, 76, 48, 20}, "59"),
    C("标签22", K::Label, kPageEvents, {224, 76, 16, 24}, "分"),
    C("选择框24", K::CheckBox, kPageEvents, {8, 120, 104, 24}, "BOSS3启动时间"),
    C("编辑框18", K::Edit, kPageEvents, {112, 120, 48, 20}, "20"),
    C("标签23", K::Label, kPageEvents, {160, 120, 16, 24}, "点"),
    C("编辑框19", K::Edit, kPageEvents, {176, 120, 48, 20}, "59"),
    C("标签24", K::Label, kPageEvents, {224, 120, 16, 24}, "分"),
    C("单选框5", K::Radio, kPageEvents, {287, 40, 80, 24}, "钻石增益"),
    C("单选框6", K::Radio, kPageEvents, {400, 40, 80, 24}, "礼金增益", true),
    C("标签31", K::Label, kPageEvents, {319, 72, 32, 24}, "增益"),
    C("编辑框12", K::Edit, kPageEvents, {351, 72, 80, 20}, ""),
    C("标签30", K::Label, kPageEvents, {431, 72, 32, 24}, "次"),
    C("选择框14", K::CheckBox, kPageEvents, {295, 112, 80, 24}, "立即复活"),
    C("选择框15", K::CheckBox, kPageEvents, {400, 112, 80, 24}, "立即战斗"),
    // The multiplayer arena row: WIN7+ moves it beyond the page and hides it.
    C("选择框38", K::CheckBox, kPageEvents, {9, 160, 126, 24}, "多人竞技启动时间", false, {377, 216, 126, 24}),
    C("编辑框20", K::Edit, kPageEvents, {144, 160, 48, 20}, "", false, {512, 216, 48, 20}),
    C("标签41", K::Label, kPageEvents, {208, 160, 16, 24}, "点", false, {576, 216, 16, 24}),
    C("编辑框21", K::Edit, kPageEvents, {248, 160, 48, 20}, "", false, {616, 216, 48, 20}),
    C("标签42", K::Label, kPageEvents, {304, 160, 16, 24}, "分", false, {672, 216, 16, 24}),
    C("标签3", K::Label, kPageEvents, {8, 184, 112, 24}, "您电脑上的时间为：", false, {5, 184, 112, 24}),
    C("标签27", K::Label, kPageEvents, {123, 184, 32, 24}, "小时：", false, {120, 184, 32, 24}),
    C("标签25", K::Label, kPageEvents, {163, 184, 62, 24}, "", false, {160, 184, 62, 24}),
    C("标签28", K::Label, kPageEvents, {256, 184, 32, 24}, "分钟："),
    C("标签26", K::Label, kPageEvents, {294, 184, 80, 24}, ""),
    C("标签4", K::Label, kPageEvents, {8, 208, 480, 24},
      "注：BOSS启动时间解释：什么时候启动这项功能。比如想11点启动这功能，即设：11点00分", false,
      {8, 216, 480, 24}),

    // 挂机
    C("标签32", K::Label, kPageRun, {7, 32, 200, 24}, "请设置好前面的设置后再点开始挂机", false, {15, 32, 200, 24}),
    C("选择框19", K::CheckBox, kPageRun, {16, 80, 264, 24}, "长时间挂机拦截屏保（长时间挂机必勾选）", false, {24, 72, 264, 24}),
    C("选择框21", K::CheckBox, kPageRun, {16, 112, 104, 24}, "是否记忆配置", false, {24, 104, 104, 24}),
    C("选择框30", K::CheckBox, kPageRun, {16, 144, 80, 24}, "锁屏", false, {24, 136, 80, 24}),
    C("按钮1", K::Button, kPageRun, {78, 201, 336, 32}, "开始"),

    // 日志
    C("按钮2", K::Button, kPageLog, {24, 32, 80, 24}, "获取游戏窗口"),
    C("标签2", K::Label, kPageLog, {160, 32, 200, 24}, "注意事项：游戏窗口一定是在最前面"),
    C("列表框1", K::ListBox, kPageLog, {0, 64, 488, 168}, ""),
};

}  // namespace

const char* const kPageCaptions[kPageCount] = {"日常", "科技", "技能", "活动", "挂机", "日志"};

std::string ConsoleTitle(ConsoleVariant variant) {
  return variant == ConsoleVariant::XP ? "Lumo游戏浏览器Oriel辅助0.1 0.2_XP"
                                       : "Lumo游戏浏览器Oriel辅助0.1 0.2_WIN7+";
}

const std::vector<ControlDef>& ConsoleControls() {
  static const std::vector<ControlDef> controls = [] {
    // The tasks' captions, kept for the program's life.
    static std::vector<std::string> captions;
    const std::vector<TaskEntry>& table = TaskTable();
    captions.reserve(table.size());
    std::vector<ControlDef> all(std::begin(kControls), std::end(kControls));
    for (ControlDef& def : all) {
      if (def.text != nullptr) continue;
      def.text = "";  // a task box the table does not know: CheckOptionBindings names it
      for (const TaskEntry& task : table) {
        if (std::string(task.checkBox) == def.name) {
          captions.push_back(TaskCaption(task));
          def.text = captions.back().c_str();
        }
      }
    }
    return all;
  }();
  return controls;
}

const ControlDef* FindControlDef(const std::string& name) {
  for (const ControlDef& c : ConsoleControls()) {
    if (name == c.name) return &c;
  }
  return nullptr;
}

namespace {
ControlRect OwnRect(const ControlDef& control, ConsoleVariant variant) {
  bool differs = control.win7.width != 0 || control.win7.height != 0;
  return variant == ConsoleVariant::Win7 && differs ? control.win7 : control.xp;
}
}  // namespace

ControlRect PlacedRect(const ControlDef& control, ConsoleVariant variant) {
  ControlRect r = OwnRect(control, variant);
  if (control.group) {
    const ControlDef* box = FindControlDef(control.group);
    if (box) {
      ControlRect b = OwnRect(*box, variant);
      r.x += b.x;
      r.y += b.y;
    }
  }
  return r;
}

std::string ControlText(const ControlDef& control, ConsoleVariant variant) {
  if (variant == ConsoleVariant::Win7 && control.win7Text) return control.win7Text;
  return control.text;
}

std::vector<std::string> ComboItems(const ControlDef& control) {
  std::vector<std::string> items;
  if (!control.items) return items;
  std::string all = control.items;
  size_t start = 0;
  while (true) {
    size_t bar = all.find('|', start);
    items.push_back(all.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  return items;
}

bool HiddenOnVariant(const ControlDef& control, ConsoleVariant variant) {
  if (variant != ConsoleVariant::Win7) return false;
  static const char* const arenaRow[] = {"选择框38", "编辑框20", "标签41", "编辑框21", "标签42"};
  for (const char* name : arenaRow) {
    if (std::string(name) == control.name) return true;
  }
  return false;
}

}  // namespace lumo
