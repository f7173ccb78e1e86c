// The player's choices as the routines read them: one plain struct per task,
// timer or side duty, read from one options source at the step that needs
// it, so that a change made in the console mid-run counts from the next
// reading. Numbers typed into edits arrive as their leading decimal number.
// Only the console knows which control holds which option.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/run_options.h"

namespace lumo {

// One line of the technology queue ("科技" page).
struct TechLineOptions {
  bool ticked = false;  // the line's check box
  int choice = -1;      // the technology's index in the line's list
  double count = 0;     // upgrades wanted on this line
};
constexpr int kTechLines = 5;

struct BountyOptions {
  bool purpleOnly = false;  // take purple missions only
};

struct FarmOptions {
  int crop = -1;  // the crop's index in "种植" 's list
};

struct MazeOptions {
  bool resetMaze = false;      // "是否重置迷宫"
  bool useNoKey = false;       // "不使用" chosen for the keys
  bool limitFloor = false;     // "限制扫荡到："
  std::string floorText;       // the floor typed beside it, as typed
};

struct FieldOptions {
  bool chests = false;   // "打宝箱" chosen
  int returnEvery = -1;  // "回城时间" 's list index: 15 minutes, half an hour, an hour
};

// One clock entry: its check box and its hour and minute edits.
struct ScheduleOptions {
  bool ticked = false;
  double hour = 0;
  double minute = 0;
};
constexpr int kBossSchedules = 3;

struct BossOptions {
  std::array<ScheduleOptions, kBossSchedules> schedules;  // "BOSS1启动时间" ...
  bool diamond = false;   // "钻石增益"
  bool gift = false;      // "礼金增益"
  double inspireCount = 0;
  bool reviveNow = false;  // "立即复活"
  bool fightNow = false;   // "立即战斗"
};

struct MultiArenaOptions {
  ScheduleOptions schedule;  // "多人竞技启动时间"
};

constexpr int kSkillKeys = 5;

struct SideOptions {
  std::array<bool, kSkillKeys> skills{};  // "技能1" to "技能5"
  bool vip = false;            // "开启VOR VIP功能"
  bool keepAwake = false;      // "保持游戏不出现提示"
  bool captchaAlarm = false;   // "验证码识别与报警"
};

// The clock entries that fire once and then show "完成" until the player
// sets them again.
enum class Schedule { kBoss1, kBoss2, kBoss3, kMultiArena };

class OptionsSource : public RunOptionsSource {
 public:
  // line: 1 to kTechLines.
  virtual TechLineOptions TechLine(int line) = 0;
  virtual BountyOptions Bounty() = 0;
  virtual FarmOptions Farm() = 0;
  virtual MazeOptions Maze() = 0;
  virtual FieldOptions Field() = 0;
  virtual BossOptions Boss() = 0;
  virtual MultiArenaOptions MultiArena() = 0;
  virtual SideOptions Side() = 0;

  // What the routines show on the console beside the log.
  virtual void ShowClock(int hour, int minute) = 0;  // the BOSS page's clock
  virtual void ShowKillCount(int32_t kills) = 0;     // after "已刷了："
  virtual void MarkScheduleFired(Schedule schedule) = 0;
};

}  // namespace lumo

namespace lumo {

// Options held as plain values, for tools that play routines without a
// console (benchmarks); what the routines show goes nowhere.
class FixedOptions : public OptionsSource {
 public:
  bool TaskTicked(int) override { return tasksTicked; }
  bool LockGameWindow() override { return lock; }
  bool RememberSettings() override { return false; }
  TechLineOptions TechLine(int line) override {
    return line >= 1 && line <= kTechLines ? tech[static_cast<size_t>(line - 1)] : TechLineOptions{};
  }
  BountyOptions Bounty() override { return bounty; }
  FarmOptions Farm() override { return farm; }
  MazeOptions Maze() override { return maze; }
  FieldOptions Field() override { return field; }
  BossOptions Boss() override { return boss; }
  MultiArenaOptions MultiArena() override { return multiArena; }
  SideOptions Side() override { return side; }
  void ShowClock(int, int) override {}
  void ShowKillCount(int32_t) override {}
  void MarkScheduleFired(Schedule) override {}

  bool tasksTicked = false;
  bool lock = false;
  std::array<TechLineOptions, kTechLines> tech{};
  BountyOptions bounty;
  FarmOptions farm;
  MazeOptions maze;
  FieldOptions field;
  BossOptions boss;
  MultiArenaOptions multiArena;
  SideOptions side;
};

}  // namespace lumo
