// What every routine works with: the console variant's game, its console
// (the log and the timers), the player's options, the runtime, the speaker,
// the give-up pictures and the captcha alarm, plus the conventions the
// routines share (search regions, scan order, colours and keys).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/console_access.h"
#include "engine/runtime.h"
#include "recognition/search.h"
#include "routines/game.h"
#include "routines/options.h"
#include "routines/speaker.h"

namespace lumo {

class CaptchaAlarm;
class DayJournal;
class GiveUpSnapshots;

struct RoutineContext {
  Game& game;
  ConsoleAccess& console;
  OptionsSource& options;
  Runtime& runtime;
  Speaker& speaker;
  // Pictures of the give-ups; none when null.
  GiveUpSnapshots* snapshots = nullptr;
  // The captcha alarm's flash and balloon; the beep only when null.
  CaptchaAlarm* alarm = nullptr;
  // The day's journal for the report page: the give-ups; none when null.
  DayJournal* journal = nullptr;
};

// Colour references of the game's texts.
constexpr int32_t kNoticeGreen = 0x25EF04;  // R 4, G 239, B 37: "可征收", queue notices
constexpr int32_t kHandInGreen = 0x25DB7E;  // R 126, G 219, B 37: "交"

// The scan order almost every search uses: rows bottom-up.
constexpr int32_t kRowsUp = 2;

constexpr KeyCode kEsc = 27;

// How the searches of one step call see the game window.
enum class CallCapture {
  kPerSearch,    // every search captures the window afresh
  kOncePerCall,  // the call captures once; its text searches read that capture
};

// The steps that the WIN7+ console plays from one capture per call (the city
// steps, the farm's and the maze's entries, the field's return); the XP
// console captures for every search.
CallCapture OneCaptureOnWin7(const Game& game);

// The searches of one call of a step routine. With kOncePerCall the game
// window is captured when the call begins and released when it ends.
class StepCall {
 public:
  StepCall(RoutineContext& context, CallCapture capture);

  // (1, 1, W, H): the whole game window, W and H from its box.
  SearchRegion Window() const;
  // (1, 1, screen width, screen height): covers the whole game window.
  SearchRegion Screen() const;

  // Text and picture searches over the whole game window in rows bottom-up.
  bool Text(const char* name, int32_t inkColour, MatchPoint& match);
  bool Text(const char* name, int32_t inkColour, const SearchRegion& region, int32_t scanOrder,
            MatchPoint& match);
  bool Picture(const char* name, MatchPoint& match);
  bool Picture(const char* name, const SearchRegion& region, int32_t scanOrder,
               MatchPoint& match);

 private:
  RoutineContext& context_;
  bool oncePerCall_;
  std::unique_ptr<GameCapture> capture_;
};

// P moved by (dx, dy).
inline MatchPoint Offset(MatchPoint p, int32_t dx, int32_t dy) { return MatchPoint{p.x + dx, p.y + dy}; }

}  // namespace lumo
