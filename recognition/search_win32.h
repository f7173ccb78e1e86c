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
#include "recognition/text_template.h"

namespace lumo {

// Looks for a picture template in `region` of `window` (usually (1, 1, W, H)
// of the game window; the capture may rewrite it). True with `match` at the
// template's centre in window coordinates; otherwise false with `match` at
// (0, 0).
bool FindPicture(HWND window, const PictureTemplate& tpl, SearchRegion& region, int32_t scanOrder,
                 MatchPoint& match, CaptureRender render = CaptureRender::kRenderFirst);
bool FindPicture(HDC memoryDc, const PictureTemplate& tpl, SearchRegion& region,
                 int32_t scanOrder, MatchPoint& match);

// Looks for a text template drawn in `inkColour` (0x00BBGGRR, or -1 for any
// single colour). When no capture can be taken, or the capture cannot be
// read, `match` is left as it was; a search that runs to its end without a
// match sets it to (0, 0).
bool FindText(HWND window, const TextTemplate& tpl, int32_t inkColour, SearchRegion& region,
              int32_t scanOrder, MatchPoint& match, CaptureRender render = CaptureRender::kRenderFirst);
bool FindText(HDC memoryDc, const TextTemplate& tpl, int32_t inkColour, SearchRegion& region,
              int32_t scanOrder, MatchPoint& match);

}  // namespace lumo
