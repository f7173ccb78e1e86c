// The field hunt's sweep step (step 5) through the game seam on the stand-in,
// shared by the programs that time it and weigh its memory: a 1000 x 600
// field map with nothing the sweep looks for, "打宝箱" chosen (three text
// searches over (1, 1, W - 92, H - 106)), and a game that searches but posts
// no input and never waits.
#pragma once

#include <windows.h>

#include <atomic>
#include <memory>
#include <string>

#include "engine/console_access.h"
#include "routines/game.h"
#include "routines/options.h"

namespace lumo_bench {

// The field map with the hero button and texts that are not what the sweep
// looks for: "的" in white, "宝" in red, "攻击" at another spacing.
inline const char kEmptyFieldMap[] =
    "scene map\n"
    "  fill 0 0 1000 600 0x2E5A3C\n"
    "  fill 0 494 1000 106 0x101418\n"
    "  fill 908 0 92 494 0x203040\n"
    "  template pic_hero_button_b 950 550\n"
    "  template txt_possessive_char 0xFFFFFF 300 200\n"
    "  template txt_treasure_char 0x400FF 500 300\n"
    "  template txt_attack_wide 0xE0E0E0 600 120\n"
    "  text 120 420 12 plain 0 0xE0E0E0 野狼 等级12\n";

// A console that keeps no log.
class QuietConsole final : public lumo::ConsoleAccess {
 public:
  std::string Title() override { return ""; }
  void SetTitle(const std::string&) override {}
  std::string NormalTitle() override { return ""; }
  void ShowRunState(bool) override {}
  void AppendLine(const std::string&, int) override {}
  void AppendClockLine(const std::string&, int) override {}
  void AppendDateTimeLine(const std::string&, int) override {}
  void SetLogSelection(int) override {}
  void SetTimerPeriod(lumo::ConsoleTimer, unsigned) override {}
};

// Only "打宝箱" is chosen.
inline lumo::FixedOptions ChestOptions() {
  lumo::FixedOptions options;
  options.field.chests = true;
  options.field.returnEvery = 0;
  return options;
}

// The console's game with its searches, and input and waits left out.
// Counts are atomic: several threads may sweep at once.
class SearchOnlyGame final : public lumo::Game {
 public:
  explicit SearchOnlyGame(lumo::Game& game) : game_(game) {}
  lumo::ConsoleVariant Variant() const override { return game_.Variant(); }
  lumo::SearchOutcome FindText(const std::string& name, int32_t ink,
                               const lumo::SearchRegion& region, int32_t order,
                               lumo::MatchPoint& match, const lumo::GameCapture* capture) override {
    ++searches;
    return game_.FindText(name, ink, region, order, match, capture);
  }
  lumo::SearchOutcome FindPicture(const std::string& name, const lumo::SearchRegion& region,
                                  int32_t order, lumo::MatchPoint& match) override {
    ++searches;
    return game_.FindPicture(name, region, order, match);
  }
  lumo::SearchOutcome FindRenderedText(const lumo::RenderedText& text, int32_t ink,
                                       const lumo::SearchRegion& region, int32_t order,
                                       lumo::MatchPoint& match) override {
    ++searches;
    return game_.FindRenderedText(text, ink, region, order, match);
  }
  std::unique_ptr<lumo::GameCapture> CaptureWhole() override { return game_.CaptureWhole(); }
  void Click(lumo::MatchPoint) override {}
  void DoubleClick(lumo::MatchPoint) override {}
  void LeftDown(lumo::MatchPoint) override { ++drags; }
  void LeftUp(lumo::MatchPoint) override {}
  void MouseMove(lumo::MatchPoint, uint32_t) override {}
  void KeyPress(lumo::KeyCode) override {}
  void SendText(const std::string&) override {}
  void ActivateWindow() override {}
  void Pause(int32_t) override {}
  void Sleep(int32_t) override {}
  lumo::WindowBox Box() override { return game_.Box(); }
  lumo::ScreenSize Screen() override { return game_.Screen(); }

  std::atomic<int> searches{0};
  std::atomic<int> drags{0};

 private:
  lumo::Game& game_;
};

// Writes the map to a temporary file for the stand-in; its path.
inline std::wstring WriteEmptyFieldMap() {
  wchar_t folder[MAX_PATH], path[MAX_PATH];
  GetTempPathW(MAX_PATH, folder);
  GetTempFileNameW(folder, L"fsw", 0, path);
  HANDLE f = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD written = 0;
  WriteFile(f, kEmptyFieldMap, DWORD(sizeof kEmptyFieldMap - 1), &written, nullptr);
  CloseHandle(f);
  return path;
}

}  // namespace lumo_bench
