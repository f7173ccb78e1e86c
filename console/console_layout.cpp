#include "console/console_layout.h"

namespace lumo {

namespace {

using K = ControlKind;
constexpr ControlRect kSame{};

ControlDef C(const char* name, K kind, int page, ControlRect xp, const char* text,
             bool checked = false, ControlRect win7 = kSame, const char* win7Text = nullptr,
             const char* group = nullptr, const char* items = nullptr) {
  return ControlDef{name, kind, page, xp, win7, text, win7Text, checked, group, items};
}

// WIN7+ shifts that only move a control keep its size.
ControlRect Moved(ControlRect r, int x, int y) { return ControlRect{x, y, r.width, r.height}; }

const char* const kTechItems =
    "黄金生产|兵种生命|兵种物攻|兵种物防|兵种魔攻|兵种魔防|物攻加成|魔攻加成|物防加成|魔防加成|"
    "生命加成|带兵加成";
const char* const kTechCaption = "科技列队1→请选择升级的选项";

std::vector<ControlDef> BuildControls() {
  std::vector<ControlDef> c;
  // Window level.
  ControlRect r{308, 4, 112, 16};
  c.push_back(C("选择框1", K::CheckBox, kWindowLevel, r, "是否后台浏览器", false, Moved(r, 312, 4)));
  r = {424, 3, 64, 16};
  c.push_back(C("后台按钮", K::Button, kWindowLevel, r, "后台/F8", false, Moved(r, 428, 3)));

  // 日常
  int p = kPageDaily;
  c.push_back(C("选择框2", K::CheckBox, p, {8, 40, 80, 24}, "升级建筑"));
  c.push_back(C("选择框17", K::CheckBox, p, {88, 40, 80, 24}, "完成任务", true));
  c.push_back(C("选择框16", K::CheckBox, p, {168, 39, 80, 24}, "接受好友", true));
  c.push_back(C("选择框6", K::CheckBox, p, {248, 40, 80, 24}, "征收"));
  c.push_back(C("选择框5", K::CheckBox, p, {328, 40, 80, 24}, "竞技"));
  c.push_back(C("选择框35", K::CheckBox, p, {408, 40, 80, 24}, "招兵"));
  c.push_back(C("选择框3", K::CheckBox, p, {8, 72, 80, 24}, "野外挂战魂"));
  c.push_back(C("分组框17", K::GroupBox, p, {88, 59, 168, 41}, ""));
  c.push_back(C("单选框3", K::Radio, p, {8, 14, 80, 24}, "打宝箱", false, kSame, nullptr, "分组框17"));
  c.push_back(C("单选框4", K::Radio, p, {80, 14, 72, 24}, "不打宝箱", false, kSame, nullptr, "分组框17"));
  c.push_back(C("标签8", K::Label, p, {264, 72, 48, 24}, "已刷了："));
  c.push_back(C("标签1", K::Label, p, {312, 72, 32, 24}, ""));
  c.push_back(C("标签39", K::Label, p, {347, 72, 64, 24}, "回城时间："));
  c.push_back(C("组合框7", K::Combo, p, {412, 72, 64, 20}, "", false, kSame, nullptr, nullptr,
                "15分钟|半小时|1小时"));
  c.push_back(C("选择框4", K::CheckBox, p, {8, 113, 72, 24}, "悬赏任务"));
  c.push_back(C("分组框18", K::GroupBox, p, {87, 104, 169, 40}, ""));
  c.push_back(C("单选框13", K::Radio, p, {8, 10, 80, 24}, "做紫色", false, kSame, nullptr, "分组框18"));
  c.push_back(C("单选框14", K::Radio, p, {72, 10, 80, 24}, "做任何颜色", false, kSame, nullptr, "分组框18"));
  c.push_back(C("选择框7", K::CheckBox, p, {8, 152, 80, 24}, "农场"));
  c.push_back(C("组合框8", K::Combo, p, {88, 154, 100, 20}, "", false, kSame, nullptr, nullptr,
                "种钱|种战魂|种光晶|种经验"));
  c.push_back(C("标签34", K::Label, p, {256, 152, 208, 24}, "请确保农场的仓库里有足够多的种子哦"));
  c.push_back(C("选择框13", K::CheckBox, p, {8, 185, 72, 24}, "地下迷宫"));
  c.push_back(C("单选框7", K::Radio, p, {80, 185, 96, 24}, "使用迷宫钥匙"));
  c.push_back(C("单选框8", K::Radio, p, {176, 185, 56, 24}, "不使用", true));
  c.push_back(C("选择框33", K::CheckBox, p, {232, 185, 96, 24}, "是否重置迷宫", true));
  c.push_back(C("选择框39", K::CheckBox, p, {328, 185, 96, 24}, "限制扫荡到：", true));
  c.push_back(C("编辑框13", K::Edit, p, {424, 185, 40, 20}, "12"));
  c.push_back(C("标签40", K::Label, p, {472, 184, 16, 24}, "层"));
  c.push_back(C("选择框20", K::CheckBox, p, {8, 216, 80, 24}, "野外金矿"));

  // 科技: five rows of one shape.
  p = kPageTech;
  struct Row {
    const char *check, *combo, *label, *edit, *closing;
    int x, y, closingWidth;
    const char* closingText;
  };
  const Row rows[5] = {
      {"选择框8", "组合框2", "标签19", "编辑框11", "标签18", 9, 36, 104, "次后转向下↓"},
      {"选择框9", "组合框3", "标签16", "编辑框10", "标签17", 8, 77, 104, "次后转向下↓"},
      {"选择框10", "组合框4", "标签14", "编辑框7", "标签15", 8, 116, 104, "次后转向下↓"},
      {"选择框11", "组合框5", "标签10", "编辑框8", "标签13", 8, 160, 104, "次后转向下↓"},
      {"选择框12", "组合框6", "标签11", "编辑框9", "标签12", 8, 205, 112, "次后停止"},
  };
  for (const Row& row : rows) {
    c.push_back(C(row.check, K::CheckBox, p, {row.x, row.y, 184, 24}, kTechCaption));
    c.push_back(C(row.combo, K::Combo, p, {row.x + 192, row.y, 80, 20}, "", false, kSame, nullptr,
                  nullptr, kTechItems));
    c.push_back(C(row.label, K::Label, p, {row.x + 280, row.y, 48, 24}, "连续升级"));
    c.push_back(C(row.edit, K::Edit, p, {row.x + 336, row.y, 48, 20}, ""));
    c.push_back(C(row.closing, K::Label, p, {row.x + 392, row.y, row.closingWidth, 24},
                  row.closingText));
  }

  // 技能
  p = kPageSkills;
  c.push_back(C("选择框25", K::CheckBox, p, {25, 56, 119, 24}, "技能1(数字键1)", false, {25, 56, 80, 24}, "技能1"));
  c.push_back(C("选择框27", K::CheckBox, p, {169, 56, 111, 24}, "技能2(数字键2)", false, {169, 56, 80, 24}, "技能2"));
  c.push_back(C("选择框29", K::CheckBox, p, {337, 56, 111, 24}, "技能3(数字键3)", false, {337, 56, 80, 24}, "技能3"));
  c.push_back(C("选择框26", K::CheckBox, p, {25, 120, 119, 24}, "技能4(数字键4)", false, {25, 120, 80, 24}, "技能4"));
  c.push_back(C("选择框28", K::CheckBox, p, {169, 120, 119, 24}, "技能5(数字键5)", false, {169, 120, 80, 24}, "技能5"));
  c.push_back(C("选择框18", K::CheckBox, p, {336, 119, 136, 24}, "保持游戏不出现提示", true));
  c.push_back(C("选择框34", K::CheckBox, p, {24, 175, 144, 24}, "验证码识别与报警", true));
  c.push_back(C("选择框37", K::CheckBox, p, {336, 175, 120, 24}, "开启VOR VIP功能"));

  // 活动
  p = kPageEvents;
  const char* boss[3][7] = {
      {"选择框22", "BOSS1启动时间", "编辑框14", "10", "标签29", "编辑框15", "标签20"},
      {"选择框23", "BOSS2启动时间", "编辑框16", "15", "标签21", "编辑框17", "标签22"},
      {"选择框24", "BOSS3启动时间", "编辑框18", "20", "标签23", "编辑框19", "标签24"},
  };
  const int bossY[3] = {40, 76, 120};
  for (int i = 0; i < 3; ++i) {
    int y = bossY[i];
    c.push_back(C(boss[i][0], K::CheckBox, p, {8, y, 104, 24}, boss[i][1]));
    c.push_back(C(boss[i][2], K::Edit, p, {112, y, 48, 20}, boss[i][3]));
    c.push_back(C(boss[i][4], K::Label, p, {160, y, 16, 24}, "点"));
    c.push_back(C(boss[i][5], K::Edit, p, {176, y, 48, 20}, "59"));
    c.push_back(C(boss[i][6], K::Label, p, {224, y, 16, 24}, "分"));
  }
  c.push_back(C("单选框5", K::Radio, p, {287, 40, 80, 24}, "钻石增益"));
  c.push_back(C("单选框6", K::Radio, p, {400, 40, 80, 24}, "礼金增益", true));
  c.push_back(C("标签31", K::Label, p, {319, 72, 32, 24}, "增益"));
  c.push_back(C("编辑框12", K::Edit, p, {351, 72, 80, 20}, ""));
  c.push_back(C("标签30", K::Label, p, {431, 72, 32, 24}, "次"));
  c.push_back(C("选择框14", K::CheckBox, p, {295, 112, 80, 24}, "立即复活"));
  c.push_back(C("选择框15", K::CheckBox, p, {400, 112, 80, 24}, "立即战斗"));
  r = {9, 160, 126, 24};
  c.push_back(C("选择框38", K::CheckBox, p, r, "多人竞技启动时间", false, Moved(r, 377, 216)));
  r = {144, 160, 48, 20};
  c.push_back(C("编辑框20", K::Edit, p, r, "", false, Moved(r, 512, 216)));
  r = {208, 160, 16, 24};
  c.push_back(C("标签41", K::Label, p, r, "点", false, Moved(r, 576, 216)));
  r = {248, 160, 48, 20};
  c.push_back(C("编辑框21", K::Edit, p, r, "", false, Moved(r, 616, 216)));
  r = {304, 160, 16, 24};
  c.push_back(C("标签42", K::Label, p, r, "分", false, Moved(r, 672, 216)));
  r = {8, 184, 112, 24};
  c.push_back(C("标签3", K::Label, p, r, "您电脑上的时间为：", false, Moved(r, 5, 184)));
  r = {123, 184, 32, 24};
  c.push_back(C("标签27", K::Label, p, r, "小时：", false, Moved(r, 120, 184)));
  r = {163, 184, 62, 24};
  c.push_back(C("标签25", K::Label, p, r, "", false, Moved(r, 160, 184)));
  c.push_back(C("标签28", K::Label, p, {256, 184, 32, 24}, "分钟："));
  c.push_back(C("标签26", K::Label, p, {294, 184, 80, 24}, ""));
  r = {8, 208, 480, 24};
  c.push_back(C("标签4", K::Label, p, r,
                "注：BOSS启动时间解释：什么时候启动这项功能。比如想11点启动这功能，即设：11点00分",
                false, Moved(r, 8, 216)));

  // 挂机
  p = kPageRun;
  r = {7, 32, 200, 24};
  c.push_back(C("标签32", K::Label, p, r, "请设置好前面的设置后再点开始挂机", false, Moved(r, 15, 32)));
  r = {16, 80, 264, 24};
  c.push_back(C("选择框19", K::CheckBox, p, r, "长时间挂机拦截屏保（长时间挂机必勾选）", false, Moved(r, 24, 72)));
  r = {16, 112, 104, 24};
  c.push_back(C("选择框21", K::CheckBox, p, r, "是否记忆配置", false, Moved(r, 24, 104)));
  r = {16, 144, 80, 24};
  c.push_back(C("选择框30", K::CheckBox, p, r, "锁屏", false, Moved(r, 24, 136)));
  c.push_back(C("按钮1", K::Button, p, {78, 201, 336, 32}, "开始"));

  // 日志
  p = kPageLog;
  c.push_back(C("按钮2", K::Button, p, {24, 32, 80, 24}, "获取游戏窗口"));
  c.push_back(C("标签2", K::Label, p, {160, 32, 200, 24}, "注意事项：游戏窗口一定是在最前面"));
  c.push_back(C("列表框1", K::ListBox, p, {0, 64, 488, 168}, ""));
  return c;
}

}  // namespace

const char* const kPageCaptions[6] = {"日常", "科技", "技能", "活动", "挂机", "日志"};

std::string ConsoleTitle(ConsoleVariant variant) {
  return variant == ConsoleVariant::XP ? "Lumo游戏浏览器Oriel辅助0.1 0.2_XP"
                                       : "Lumo游戏浏览器Oriel辅助0.1 0.2_WIN7+";
}

const std::vector<ControlDef>& ConsoleControls() {
  static const std::vector<ControlDef> controls = BuildControls();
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
