#include "routines/game_win32.h"

#include "input/thread_input_win32.h"
#include "platform/text_conversion_win32.h"
#include "recognition/capture_win32.h"
#include "recognition/search.h"
#include "recognition/search_win32.h"
#include "recognition/text_template_win32.h"

namespace lumo {

namespace {

struct WindowCapture final : GameCapture {
  CaptureView capture;
};

ClientPoint ToClient(MatchPoint p) { return ClientPoint{p.x, p.y}; }

// The region to capture for a search of `window`; false when the search
// cannot find anything there.
bool RegionFor(HWND window, const SearchRegion& region, SearchRegion& inside) {
  RECT client = {};
  if (!GetClientRect(window, &client)) return false;
  return KeepRegionInside(region, client.right - client.left, client.bottom - client.top, inside);
}

}  // namespace

HWND WindowGame::Window() const {
  HWND window = record_.window.load(std::memory_order_relaxed);
  return window != nullptr && IsWindow(window) ? window : nullptr;
}

SearchOutcome WindowGame::FindText(const std::string& name, int32_t inkColour,
                                   const SearchRegion& region, int32_t scanOrder,
                                   MatchPoint& match, const GameCapture* capture) {
  match = MatchPoint();
  const TextTemplate& tpl = templates_.Text(name);
  if (tpl.points.empty()) return SearchOutcome::kNoTemplate;
  if (capture != nullptr) {
    const auto* own = dynamic_cast<const WindowCapture*>(capture);
    if (own == nullptr) return SearchOutcome::kCaptureRefused;
    SearchRegion area = region;
    return FindTextInBuffer(own->capture.View(), tpl, inkColour, area, scanOrder, match)
               ? SearchOutcome::kFound
               : SearchOutcome::kNotFound;
  }
  HWND window = Window();
  if (window == nullptr) return SearchOutcome::kWindowGone;
  SearchRegion area;
  if (!RegionFor(window, region, area)) return SearchOutcome::kNotFound;
  return ::lumo::FindText(window, tpl, inkColour, area, scanOrder, match,
                          CaptureRender::kRenderFirst);
}

SearchOutcome WindowGame::FindPicture(const std::string& name, const SearchRegion& region,
                                      int32_t scanOrder, MatchPoint& match) {
  match = MatchPoint();
  const PictureTemplate& tpl = templates_.Picture(name);
  if (tpl.pixels.pixels.size() < 2) return SearchOutcome::kNoTemplate;
  if (!PictureSearchPossible(tpl, scanOrder)) return SearchOutcome::kNotFound;
  HWND window = Window();
  if (window == nullptr) return SearchOutcome::kWindowGone;
  SearchRegion area;
  if (!RegionFor(window, region, area)) return SearchOutcome::kNotFound;
  return ::lumo::FindPicture(window, tpl, area, scanOrder, match, CaptureRender::kRenderFirst);
}

SearchOutcome WindowGame::FindRenderedText(const RenderedText& text, int32_t inkColour,
                                           const SearchRegion& region, int32_t scanOrder,
                                           MatchPoint& match) {
  match = MatchPoint();
  HWND window = Window();
  if (window == nullptr) return SearchOutcome::kWindowGone;
  SearchRegion area;
  if (!RegionFor(window, region, area)) return SearchOutcome::kNotFound;
  TextStyle style;
  style.size = -text.height;
  style.bold = text.bold ? 1 : 0;
  style.extraSpacing = text.extra;
  TextTemplate tpl;
  if (!BuildTextTemplate(tpl, text.text, kGameFont, style)) return SearchOutcome::kNoTemplate;
  return ::lumo::FindText(window, tpl, inkColour, area, scanOrder, match,
                          CaptureRender::kRenderFirst);
}

std::unique_ptr<GameCapture> WindowGame::CaptureWhole() {
  HWND window = Window();
  if (window == nullptr) return nullptr;
  SearchRegion whole;  // (0, 0, 0, 0): the whole window area
  auto capture = std::make_unique<WindowCapture>();
  // Unread, the view is left empty and finds nothing.
  if (CaptureForSearch(window, whole, CaptureArea::kWholeWindow, CaptureRender::kRenderFirst,
                       capture->capture) == CaptureOutcome::kNone)
    return nullptr;
  return capture;
}

void WindowGame::Click(MatchPoint point) {
  if (HWND window = Window()) device_.Click(window, ToClient(point), 0);
}

void WindowGame::DoubleClick(MatchPoint point) {
  if (HWND window = Window()) device_.DoubleClick(window, ToClient(point), 0);
}

void WindowGame::LeftDown(MatchPoint point) {
  if (HWND window = Window()) device_.LeftDown(window, ToClient(point), 0);
}

void WindowGame::LeftUp(MatchPoint point) {
  if (HWND window = Window()) device_.LeftUp(window, ToClient(point), 0);
}

void WindowGame::MouseMove(MatchPoint point, uint32_t state) {
  if (HWND window = Window()) device_.MouseMove(window, ToClient(point), state);
}

void WindowGame::KeyPress(KeyCode key) {
  if (HWND window = Window()) device_.KeyPress(window, key, 0);
}

void WindowGame::SendText(const std::string& text) {
  if (HWND window = Window()) device_.SendText(window, ToAnsi(text));
}

void WindowGame::ActivateWindow() {
  if (HWND window = Window()) ::lumo::activate_window(window);
}

void WindowGame::Pause(int32_t milliseconds) { ::lumo::pause(milliseconds, 1); }

void WindowGame::Sleep(int32_t milliseconds) { sleep_for(milliseconds); }

ScreenSize WindowGame::Screen() {
  return ScreenSize{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

}  // namespace lumo
