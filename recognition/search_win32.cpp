#include "recognition/search_win32.h"

#include <string>

#include "platform/debug_report_win32.h"
#include "recognition/capture_win32.h"
#include "recognition/pixel_buffer_pool.h"
#include "recognition/search.h"

namespace lumo {

namespace {

// A borrowed buffer still holds the previous borrower's image: one that was
// not read into must look empty to the searches.
bool Unread(PixelBuffer& buffer) {
  buffer.width = 0;
  buffer.height = 0;
  return false;
}

// Writes a failure other than "not found" to the debug output, once per
// process for each kind of search and outcome.
SearchOutcome Reported(SearchOutcome outcome, const char* search) {
  if (outcome != SearchOutcome::kFound && outcome != SearchOutcome::kNotFound)
    ReportOnce(std::string(search) + " search of a window: " + SearchOutcomeName(outcome));
  return outcome;
}

// Why a window gave no readable image: it went, or it refused.
SearchOutcome NoImage(HWND window) {
  return window && !IsWindow(window) ? SearchOutcome::kWindowGone
                                     : SearchOutcome::kCaptureRefused;
}

// Captures `region` of the window for a search: kFound when its words can
// be searched, otherwise why not (the view then looks empty).
SearchOutcome CaptureForSearch(HWND window, SearchRegion& region, CaptureRender render,
                               CaptureView& capture) {
  const CaptureOutcome outcome =
      CaptureForSearch(window, region, CaptureArea::kClientArea, render, capture);
  if (outcome != CaptureOutcome::kRead) {
    capture.Release();
    return NoImage(window);
  }
  return SearchOutcome::kFound;
}

// Reads a caller's memory device context: the region copied out of it, or
// the whole context for an empty region, which then becomes (0, 0, width,
// height) like an empty region of a window capture.
bool ReadMemoryDc(HDC dc, SearchRegion& region, PixelBuffer& buffer, bool& captured) {
  captured = false;
  if (!dc || GetObjectType(dc) != OBJ_MEMDC) return Unread(buffer);
  captured = true;
  if (region.width != 0 && region.height != 0) {
    const CapturedImage copy = CopyDeviceRegion(dc, region);
    if (!copy) {
      captured = false;
      return Unread(buffer);
    }
    return copy.Read(buffer) || Unread(buffer);
  }
  if (!ReadPixels(dc, buffer)) return Unread(buffer);
  region = SearchRegion{0, 0, buffer.width, buffer.height};
  return true;
}

}  // namespace

SearchOutcome FindPicture(HWND window, const PictureTemplate& tpl, SearchRegion& region,
                          int32_t scanOrder, MatchPoint& match, CaptureRender render) {
  match = MatchPoint();
  // A built template has two pixel words or more.
  if (tpl.pixels.pixels.size() < 2) return Reported(SearchOutcome::kNoTemplate, "picture");
  if (!PictureSearchPossible(tpl, scanOrder)) return SearchOutcome::kNotFound;
  CaptureView capture;
  const SearchOutcome read = CaptureForSearch(window, region, render, capture);
  if (read != SearchOutcome::kFound) return Reported(read, "picture");
  return SearchPicture(capture.View(), tpl, region, scanOrder, match) ? SearchOutcome::kFound
                                                               : SearchOutcome::kNotFound;
}

bool FindPicture(HDC memoryDc, const PictureTemplate& tpl, SearchRegion& region,
                 int32_t scanOrder, MatchPoint& match) {
  match = MatchPoint();
  if (!PictureSearchPossible(tpl, scanOrder)) return false;
  PooledPixelBuffer pooled;
  PixelBuffer& buffer = *pooled;
  bool captured;
  if (!ReadMemoryDc(memoryDc, region, buffer, captured)) return false;
  return SearchPicture(buffer, tpl, region, scanOrder, match);
}

SearchOutcome FindText(HWND window, const TextTemplate& tpl, int32_t inkColour,
                       SearchRegion& region, int32_t scanOrder, MatchPoint& match,
                       CaptureRender render) {
  if (tpl.points.empty()) return Reported(SearchOutcome::kNoTemplate, "text");
  CaptureView capture;
  const SearchOutcome read = CaptureForSearch(window, region, render, capture);
  if (read != SearchOutcome::kFound) return Reported(read, "text");
  return SearchText(capture.View(), tpl, inkColour, region, scanOrder, match) ? SearchOutcome::kFound
                                                                      : SearchOutcome::kNotFound;
}

bool FindText(HDC memoryDc, const TextTemplate& tpl, int32_t inkColour, SearchRegion& region,
              int32_t scanOrder, MatchPoint& match) {
  PooledPixelBuffer pooled;
  PixelBuffer& buffer = *pooled;
  bool captured;
  ReadMemoryDc(memoryDc, region, buffer, captured);
  if (!captured) return false;
  return SearchText(buffer, tpl, inkColour, region, scanOrder, match);
}

}  // namespace lumo
