// The game seam on Windows: one console variant's game window, captured and
// searched with that variant's template set, and driven with its input
// device. The window is read from game window discovery at every call, so a
// window found again after a search is used at once, and a window that is
// gone makes every search answer "not found" and every input do nothing.
#pragma once

#include <windows.h>

#include "gamewindow/game_window_win32.h"
#include "input/input_device_win32.h"
#include "recognition/catalogue_win32.h"
#include "routines/game.h"

namespace lumo {

class WindowGame final : public Game {
 public:
  // All three must outlive the game.
  WindowGame(ConsoleVariant variant, const TemplateSet& templates, const InputDevice& device,
             GameWindowRecord& record)
      : variant_(variant), templates_(templates), device_(device), record_(record) {}

  ConsoleVariant Variant() const override { return variant_; }
  SearchOutcome FindText(const std::string& name, int32_t inkColour, const SearchRegion& region,
                int32_t scanOrder, MatchPoint& match, const GameCapture* capture) override;
  SearchOutcome FindPicture(const std::string& name, const SearchRegion& region, int32_t scanOrder,
                   MatchPoint& match) override;
  SearchOutcome FindRenderedText(const RenderedText& text, int32_t inkColour, const SearchRegion& region,
                        int32_t scanOrder, MatchPoint& match) override;
  std::unique_ptr<GameCapture> CaptureWhole() override;

  void Click(MatchPoint point) override;
  void DoubleClick(MatchPoint point) override;
  void LeftDown(MatchPoint point) override;
  void LeftUp(MatchPoint point) override;
  void MouseMove(MatchPoint point, uint32_t state) override;
  void KeyPress(KeyCode key) override;
  void SendText(const std::string& text) override;
  void ActivateWindow() override;

  void Pause(int32_t milliseconds) override;
  void Sleep(int32_t milliseconds) override;
  WindowBox Box() override { return record_.Box(); }
  ScreenSize Screen() override;

 private:
  // The game window if it still exists, else null.
  HWND Window() const;

  ConsoleVariant variant_;
  const TemplateSet& templates_;
  const InputDevice& device_;
  GameWindowRecord& record_;
};

}  // namespace lumo
