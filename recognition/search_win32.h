// Template search on a window: capture it, read the capture into a pixel
// buffer, free the capture and search the buffer.
//
// Both searches also take a memory device context instead of a window: with
// a region that has a width and a height the region is copied out of it,
// otherwise the context itself is read. The context stays the caller's.
#pragma once

#include <windows.h>

#include <cstdint>

#include "recognition/capture_win32.h"
#include "recognition/picture_template.h"
#include "recognition/pixel_buffer.h"
#include "recognition/search_outcome.h"
#include "recognition/text_template.h"

namespace lumo {

// The window searches answer with their outcome (search_outcome.h): a
// window that is no window any more, one that gives no readable image, and
// a template that was never built each say so, and each is also written to
// the debug output's fault reports. A window of 0 searches the screen. A
// scan order the searches do not know finds nothing.

// Looks for a picture template in `region` of `window` (usually (1, 1, W, H)
// of the game window; the capture may rewrite it). Found with `match` at the
// template's centre in window coordinates; any other outcome leaves `match`
// at (0, 0).
SearchOutcome FindPicture(HWND window, const PictureTemplate& tpl, SearchRegion& region,
                          int32_t scanOrder, MatchPoint& match,
                          CaptureRender render = CaptureRender::kRenderFirst);
// The same in a memory device context; true when found.
bool FindPicture(HDC memoryDc, const PictureTemplate& tpl, SearchRegion& region,
                 int32_t scanOrder, MatchPoint& match);

// Looks for a text template drawn in `inkColour` (0x00BBGGRR, or -1 for any
// single colour). Without a template, or when no image can be taken or read,
// `match` is left as it was; a search that runs to its end without a match
// sets it to (0, 0).
SearchOutcome FindText(HWND window, const TextTemplate& tpl, int32_t inkColour,
                       SearchRegion& region, int32_t scanOrder, MatchPoint& match,
                       CaptureRender render = CaptureRender::kRenderFirst);
// The same in a memory device context; true when found.
bool FindText(HDC memoryDc, const TextTemplate& tpl, int32_t inkColour, SearchRegion& region,
              int32_t scanOrder, MatchPoint& match);

}  // namespace lumo
