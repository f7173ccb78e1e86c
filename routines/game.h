// The game seam: everything a routine sees of the game and does to it. The
// assistant's implementation captures the console variant's game window and
// drives it with that variant's input device; tests use a scripted game on a
// virtual clock. Routines never reach the game any other way.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "gamewindow/game_window.h"
#include "input/key_tables.h"
#include "platform/console_variant.h"
#include "recognition/pixel_buffer.h"
#include "recognition/search_outcome.h"

namespace lumo {

// A text template built at run time in the game's font ("宋体"), for texts
// that are not in the catalogue (the technology names).
struct RenderedText {
  std::string text;  // UTF-8
  int32_t height = 12;
  bool bold = false;
  int32_t extra = 0;  // pixels between characters
};

// MouseMove's button state with the left button held.
constexpr uint32_t kLeftButtonHeld = 8;

struct ScreenSize {
  int32_t width = 0;
  int32_t height = 0;
};

// One image of the whole game window, taken once and searched several times.
// Opaque to routines; each game implementation has its own.
class GameCapture {
 public:
  virtual ~GameCapture() = default;
};

class Game {
 public:
  virtual ~Game() = default;

  virtual ConsoleVariant Variant() const = 0;

  // Searches by catalogue name. inkColour is a colour reference 0x00BBGGRR
  // or kAnyInkColour. Only kFound has a match; every other outcome leaves
  // `match` at (0, 0) and says why: a template that is missing or failed to
  // build, a game window that is gone, an image the window refused, or
  // nothing there (a region outside the window included).
  //
  // With `capture` the text is searched in that capture (the glyph search on
  // the buffer, answering in the buffer's coordinates); without, the window
  // is captured afresh for this one search.
  virtual SearchOutcome FindText(const std::string& name, int32_t inkColour,
                                 const SearchRegion& region, int32_t scanOrder, MatchPoint& match,
                                 const GameCapture* capture = nullptr) = 0;
  virtual SearchOutcome FindPicture(const std::string& name, const SearchRegion& region,
                                    int32_t scanOrder, MatchPoint& match) = 0;
  // Builds the text's template, searches it once and releases it.
  virtual SearchOutcome FindRenderedText(const RenderedText& text, int32_t inkColour,
                                         const SearchRegion& region, int32_t scanOrder,
                                         MatchPoint& match) = 0;

  // The whole game window captured once (its whole window area, rendered
  // first); null when no image could be taken. Released with the pointer.
  virtual std::unique_ptr<GameCapture> CaptureWhole() = 0;

  // Input, posted to the game window; points in its client coordinates.
  virtual void Click(MatchPoint point) = 0;
  virtual void DoubleClick(MatchPoint point) = 0;
  virtual void LeftDown(MatchPoint point) = 0;
  virtual void LeftUp(MatchPoint point) = 0;
  virtual void MouseMove(MatchPoint point, uint32_t state) = 0;
  virtual void KeyPress(KeyCode key) = 0;
  // Typed characters, UTF-8.
  virtual void SendText(const std::string& text) = 0;
  // Brings the game window forward with the keyboard focus.
  virtual void ActivateWindow() = 0;

  // Waits while the calling thread's window events are processed.
  virtual void Pause(int32_t milliseconds) = 0;
  // Plain sleep of the calling thread.
  virtual void Sleep(int32_t milliseconds) = 0;

  // The game window's box as game window discovery measured it, and the
  // screen's size.
  virtual WindowBox Box() = 0;
  virtual ScreenSize Screen() = 0;
};

// A search region kept inside a game window of width x height. Regions that
// start at or before (1, 1) and cover the whole window are left as they are
// (the capture then takes the whole window, as routines expect of
// (1, 1, W, H)); others are cut to the window. False when nothing of the
// region lies inside the window.
bool KeepRegionInside(const SearchRegion& region, int32_t width, int32_t height,
                      SearchRegion& inside);

}  // namespace lumo
