#include "routines/routine_context.h"

#include "recognition/search.h"

namespace lumo {

CallCapture OneCaptureOnWin7(const Game& game) {
  return game.Variant() == ConsoleVariant::Win7 ? CallCapture::kOncePerCall
                                                : CallCapture::kPerSearch;
}

StepCall::StepCall(RoutineContext& context, CallCapture capture)
    : context_(context), oncePerCall_(capture == CallCapture::kOncePerCall) {
  if (oncePerCall_) capture_ = context_.game.CaptureWhole();
}

SearchRegion StepCall::Window() const {
  const WindowBox box = context_.game.Box();
  return SearchRegion{1, 1, box.width, box.height};
}

SearchRegion StepCall::Screen() const {
  const ScreenSize screen = context_.game.Screen();
  return SearchRegion{1, 1, screen.width, screen.height};
}

bool StepCall::Text(const char* name, int32_t inkColour, MatchPoint& match) {
  return Text(name, inkColour, Window(), kRowsUp, match);
}

bool StepCall::Text(const char* name, int32_t inkColour, const SearchRegion& region,
                    int32_t scanOrder, MatchPoint& match) {
  // A call whose one capture failed finds nothing rather than capturing anew.
  if (oncePerCall_ && !capture_) {
    match = MatchPoint();
    return false;
  }
  return context_.game.FindText(name, inkColour, region, scanOrder, match, capture_.get()) ==
         SearchOutcome::kFound;
}

bool StepCall::Picture(const char* name, MatchPoint& match) {
  return Picture(name, Window(), kRowsUp, match);
}

bool StepCall::Picture(const char* name, const SearchRegion& region, int32_t scanOrder,
                       MatchPoint& match) {
  return context_.game.FindPicture(name, region, scanOrder, match) == SearchOutcome::kFound;
}

}  // namespace lumo
