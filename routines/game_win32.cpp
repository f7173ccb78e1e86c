#include "routines/game_win32.h"

#include "input/thread_input_win32.h"
#include "platform/text_conversion_win32.h"
#include "recognition/capture_win32.h"
#include "recognition/pixel_buffer_pool.h"
#include "recognition/search.h"
#include "recognition/search_win32.h"
#include "recognition/text_template_win32.h"

namespace lumo {

namespace {

struct WindowCapture final : GameCapture {
  PooledPixelBuffer buffer;
};

ClientPoint ToClient(MatchPoint p) { return ClientPoint{p.x, p.y}; }

// The input device takes texts in the system code page.
std::string ToSystemCodePage(const std::string& utf8) {
  const std::wstring wide = Widen(utf8);
  if (wide.empty()) return std::string();
  const int size = WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()),
                                       nullptr, 0, nullptr, nullptr);
  if (size <= 0) return std::string();
  std::string out(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), &out[0], size,
                      nullptr, nullptr);
  return out;
}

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

bool WindowGame::FindText(const std::string& name, int32_t inkColour, const SearchRegion& region,
                          int32_t scanOrder, MatchPoint& match, const GameCapture* capture) {
  match = MatchPoint();
  const TextTemplate& tpl = templates_.Text(name);
  if (tpl.points.empty()) return false;
  if (capture != nullptr) {
    const auto* own = dynamic_cast<const WindowCapture*>(capture);
    if (own == nullptr) return false;
    SearchRegion area = region;
    return FindTextInBuffer(*own->buffer, tpl, inkColour, area, scanOrder, match);
  }
  HWND window = Window();
  SearchRegion area;
  if (window == nullptr || !RegionFor(window, region, area)) return false;
  return ::lumo::FindText(window, tpl, inkColour, area, scanOrder, match, CaptureRender::kRenderFirst);
}

bool WindowGame::FindPicture(const std::string& name, const SearchRegion& region,
                             int32_t scanOrder, MatchPoint& match) {
  match = MatchPoint();
  const PictureTemplate& tpl = templates_.Picture(name);
  if (!PictureSearchPossible(tpl, scanOrder)) return false;
  HWND window = Window();
  SearchRegion area;
  if (window == nullptr || !RegionFor(window, region, area)) return false;
  return ::lumo::FindPicture(window, tpl, area, scanOrder, match, CaptureRender::kRenderFirst);
}

bool WindowGame::FindRenderedText(const RenderedText& text, int32_t inkColour,
                                  const SearchRegion& region, int32_t scanOrder,
                                  MatchPoint& match) {
  match = MatchPoint();
  HWND window = Window();
  SearchRegion area;
  if (window == nullptr || !RegionFor(window, region, area)) return false;
  TextStyle style;
  style.size = -text.height;
  style.bold = text.bold ? 1 : 0;
  style.extraSpacing = text.extra;
  TextTemplate tpl;
  if (!BuildTextTemplate(tpl, text.text, kGameFont, style)) return false;
  return ::lumo::FindText(window, tpl, inkColour, area, scanOrder, match, CaptureRender::kRenderFirst);
}

std::unique_ptr<GameCapture> WindowGame::CaptureWhole() {
  HWND window = Window();
  if (window == nullptr) return nullptr;
  SearchRegion whole;  // (0, 0, 0, 0): the whole window area
  auto capture = std::make_unique<WindowCapture>();
  // Unread, the buffer is left empty and finds nothing.
  if (CaptureInto(window, whole, CaptureArea::kWholeWindow, CaptureRender::kRenderFirst,
                  *capture->buffer) == CaptureOutcome::kNone)
    return nullptr;
  return capture;
}

void WindowGame::click(MatchPoint point) {
  if (HWND window = Window()) device_.click(window, ToClient(point), 0);
}

void WindowGame::double_click(MatchPoint point) {
  if (HWND window = Window()) device_.double_click(window, ToClient(point), 0);
}

void WindowGame::left_down(MatchPoint point) {
  if (HWND window = Window()) device_.left_down(window, ToClient(point), 0);
}

void WindowGame::left_up(MatchPoint point) {
  if (HWND window = Window()) device_.left_up(window, ToClient(point), 0);
}

void WindowGame::mouse_move(MatchPoint point, uint32_t state) {
  if (HWND window = Window()) device_.mouse_move(window, ToClient(point), state);
}

void WindowGame::key_press(KeyCode key) {
  if (HWND window = Window()) device_.key_press(window, key, 0);
}

void WindowGame::send_text(const std::string& text) {
  if (HWND window = Window()) device_.send_text(window, ToSystemCodePage(text));
}

void WindowGame::activate_window() {
  if (HWND window = Window()) ::lumo::activate_window(window);
}

void WindowGame::pause(int32_t milliseconds) { ::lumo::pause(milliseconds, 1); }

void WindowGame::sleep(int32_t milliseconds) { sleep_for(milliseconds); }

ScreenSize WindowGame::Screen() {
  return ScreenSize{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

}  // namespace lumo
