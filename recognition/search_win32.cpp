#include "recognition/search_win32.h"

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

// Captures `region` of the window into the buffer; false when either the
// capture or its reading fails.
bool CaptureAndRead(HWND window, SearchRegion& region, CaptureRender render,
                    PixelBuffer& buffer, bool& captured) {
  const CaptureOutcome outcome =
      CaptureInto(window, region, CaptureArea::kClientArea, render, buffer);
  captured = outcome != CaptureOutcome::kNone;
  return outcome == CaptureOutcome::kRead;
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

bool FindPicture(HWND window, const PictureTemplate& tpl, SearchRegion& region, int32_t scanOrder,
                 MatchPoint& match, CaptureRender render) {
  match = MatchPoint();
  if (!PictureSearchPossible(tpl, scanOrder)) return false;
  PooledPixelBuffer pooled;
  PixelBuffer& buffer = *pooled;
  bool captured;
  if (!CaptureAndRead(window, region, render, buffer, captured)) return false;
  return SearchPicture(buffer, tpl, region, scanOrder, match);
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

bool FindText(HWND window, const TextTemplate& tpl, int32_t inkColour, SearchRegion& region,
              int32_t scanOrder, MatchPoint& match, CaptureRender render) {
  PooledPixelBuffer pooled;
  PixelBuffer& buffer = *pooled;
  bool captured;
  CaptureAndRead(window, region, render, buffer, captured);
  if (!captured) return false;
  // An unread capture leaves the buffer empty: the search answers no
  // without touching the match.
  return SearchText(buffer, tpl, inkColour, region, scanOrder, match);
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
