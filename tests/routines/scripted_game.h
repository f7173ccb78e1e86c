// A scripted game for routine tests: screens listing which templates show
// where, moving to another screen on a click inside a rectangle or on a key,
// with a record of every action and its virtual time.
//
// A search answers the position of an item of that name on the current
// screen (the item's position is the match point the real search would
// answer). Texts match when searched in the item's colour or in any colour;
// pictures ignore colour. Only items inside the search region count; among
// several, the scan order picks: 1 rows top-down, 2 rows bottom-up, 3
// columns left to right, 4 columns right to left, others the first listed.
// A picture search with scan order 0 finds nothing (a text search reads it
// as 1), as the real searches do.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "engine/runtime.h"
#include "routines/game.h"

namespace lumo_test {

using lumo::MatchPoint;

struct ScriptedItem {
  std::string name;     // catalogue name, or the text of a rendered text
  int32_t colour = -1;  // colour reference of a text; -1 for pictures
  int32_t x = 0, y = 0;
};

struct ScriptedScreen {
  struct ClickTo {
    int32_t x, y, width, height;
    std::string screen;
  };
  std::string name;
  std::vector<ScriptedItem> items;
  std::vector<ClickTo> clicks;              // first matching rectangle wins
  std::map<lumo::KeyCode, std::string> keys;

  ScriptedScreen& Text(const std::string& n, int32_t colour, int32_t x, int32_t y);
  ScriptedScreen& Picture(const std::string& n, int32_t x, int32_t y);
  ScriptedScreen& OnClick(int32_t x, int32_t y, int32_t width, int32_t height,
                          const std::string& screen);
  ScriptedScreen& OnKey(lumo::KeyCode key, const std::string& screen);
};

struct GameAction {
  enum Kind { kClick, kDoubleClick, kLeftDown, kLeftUp, kMouseMove, kKey, kText, kActivate,
              kPause, kSleep };
  int64_t ms = 0;
  Kind kind = kClick;
  MatchPoint point;
  uint32_t state = 0;       // mouse_move's button state
  lumo::KeyCode key = 0;
  std::string text;         // send_text
  int32_t duration = 0;     // pause / sleep
  std::string screen;       // the screen shown when the action was made
};

class ScriptedGame final : public lumo::Game {
 public:
  explicit ScriptedGame(lumo::Runtime& runtime,
                        lumo::ConsoleVariant variant = lumo::ConsoleVariant::XP,
                        lumo::WindowBox box = {0, 0, 1000, 600});

  // The first screen added is shown first. References stay valid.
  ScriptedScreen& AddScreen(const std::string& name);
  void Show(const std::string& name);
  std::string Current();

  // Templates that failed to build: never found.
  void Break(const std::string& name);
  // The game window is gone: nothing is found, input reaches nothing.
  void SetWindowGone(bool gone);

  std::vector<GameAction> Actions();
  // Only clicks (and double clicks), keys, or everything but waits.
  std::vector<MatchPoint> Clicks();
  std::vector<lumo::KeyCode> Keys();
  int Searches();
  int Captures();
  void ClearActions();

  // lumo::Game
  lumo::ConsoleVariant Variant() const override { return variant_; }
  lumo::SearchOutcome FindText(const std::string& name, int32_t inkColour, const lumo::SearchRegion& region,
                int32_t scanOrder, MatchPoint& match,
                const lumo::GameCapture* capture) override;
  lumo::SearchOutcome FindPicture(const std::string& name, const lumo::SearchRegion& region, int32_t scanOrder,
                   MatchPoint& match) override;
  lumo::SearchOutcome FindRenderedText(const lumo::RenderedText& text, int32_t inkColour,
                        const lumo::SearchRegion& region, int32_t scanOrder,
                        MatchPoint& match) override;
  std::unique_ptr<lumo::GameCapture> CaptureWhole() override;
  void Click(MatchPoint point) override;
  void DoubleClick(MatchPoint point) override;
  void LeftDown(MatchPoint point) override;
  void LeftUp(MatchPoint point) override;
  void MouseMove(MatchPoint point, uint32_t state) override;
  void KeyPress(lumo::KeyCode key) override;
  void SendText(const std::string& text) override;
  void ActivateWindow() override;
  void Pause(int32_t milliseconds) override;
  void Sleep(int32_t milliseconds) override;
  lumo::WindowBox Box() override;
  lumo::ScreenSize Screen() override;

  lumo::ScreenSize screen{1280, 1024};

 private:
  struct Snapshot;
  bool Search(const std::vector<ScriptedItem>& items, const std::string& name, bool picture,
              int32_t inkColour, const lumo::SearchRegion& region, int32_t scanOrder,
              MatchPoint& match);
  void Act(GameAction action);
  void Move(const std::string& screen);
  ScriptedScreen* CurrentScreen();

  lumo::Runtime& runtime_;
  lumo::ConsoleVariant variant_;
  lumo::WindowBox box_;
  std::mutex mutex_;
  std::vector<std::unique_ptr<ScriptedScreen>> screens_;
  std::string current_;
  std::set<std::string> broken_;
  bool gone_ = false;
  std::vector<GameAction> actions_;
  int searches_ = 0;
  int captures_ = 0;
};

}  // namespace lumo_test
