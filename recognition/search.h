// Template search on pixel buffers that are already captured. The Windows
// searches are capture + ReadPixels + one of these.
#pragma once

#include <cstdint>

#include "recognition/picture_template.h"
#include "recognition/pixel_buffer.h"
#include "recognition/text_template.h"

namespace lumo {

// Scan orders: 1 rows top-down, 2 rows bottom-up, 3 columns left to right,
// 4 columns right to left, 5 rings from the edge inward, 6 rings from the
// middle outward.
//
// Order 6, for both searches: over the inclusive candidate area take the
// middle (first + (last - first) / 2 in both directions) and visit the
// positions by growing distance d = 0, 1, 2, ... (the larger of the column
// and row distances). Ring d is visited as: its top row left to right, its
// bottom row left to right, then its left column and its right column top to
// bottom without the corners; parts outside the area are left out. Every
// position is visited once. recognition/scan_walk.h walks every order for
// both searches.
constexpr int32_t kScanRowsDown = 1;
constexpr int32_t kScanRowsUp = 2;
constexpr int32_t kScanColumnsRight = 3;
constexpr int32_t kScanColumnsLeft = 4;
constexpr int32_t kScanRingsInward = 5;
constexpr int32_t kScanRingsOutward = 6;

// Ink colour meaning "any single colour": the colour under the template's
// first ink point at each candidate.
constexpr int32_t kAnyInkColour = -1;

// A picture search can only succeed with a built template (two pixel words
// or more) and a scan order of 1-6; callers check this before capturing.
bool PictureSearchPossible(const PictureTemplate& tpl, int32_t scanOrder);

// Picture search over `buffer` (the capture). `afterCapture` is the search
// region as the capture left it: its width and height bound the candidate
// positions, its x and y are added to the answer. Positions whose box would
// leave the buffer are never tested. On success `match` is the template's
// centre in window coordinates; on every negative answer it is (0, 0).
bool SearchPicture(const PixelBuffer& buffer, const PictureTemplate& tpl,
                   const SearchRegion& afterCapture, int32_t scanOrder, MatchPoint& match);

// The same over a view (pixel_buffer.h): a part of a larger image searched in
// place, its rows `stride` words apart. A view and a buffer holding the same
// words give the same answers.
bool SearchPicture(const PixelView& view, const PictureTemplate& tpl,
                   const SearchRegion& afterCapture, int32_t scanOrder, MatchPoint& match);

// Glyph search over `area` of `buffer` (x, y, width, height in 0-based buffer
// columns and rows; width or height below 1, or beyond the buffer, run to
// the buffer's edge). inkColour: a colour reference or kAnyInkColour. Scan
// orders outside 1-6 count as 1; a recoloured template's own colour replaces
// a given colour. `match` is in buffer coordinates. Returns
// false WITHOUT touching `match` when the area starts outside the buffer,
// the buffer is empty or the template has no points; a search that ends
// without a match sets it to (0, 0).
bool GlyphSearch(const PixelBuffer& buffer, const TextTemplate& tpl, int32_t inkColour,
                 const SearchRegion& area, int32_t scanOrder, MatchPoint& match);

bool GlyphSearch(const PixelView& view, const TextTemplate& tpl, int32_t inkColour,
                 const SearchRegion& area, int32_t scanOrder, MatchPoint& match);

// The text search of a capture: the glyph search on the whole buffer, then
// the region's x and y added to the answer on success.
bool SearchText(const PixelBuffer& buffer, const TextTemplate& tpl, int32_t inkColour,
                const SearchRegion& afterCapture, int32_t scanOrder, MatchPoint& match);
bool SearchText(const PixelView& view, const TextTemplate& tpl, int32_t inkColour,
                const SearchRegion& afterCapture, int32_t scanOrder, MatchPoint& match);

// The glyph search on a buffer the caller captured, limited to `region`;
// the answer is in buffer coordinates.
bool FindTextInBuffer(const PixelBuffer& buffer, const TextTemplate& tpl, int32_t inkColour,
                      SearchRegion& region, int32_t scanOrder, MatchPoint& match);
bool FindTextInBuffer(const PixelView& view, const TextTemplate& tpl, int32_t inkColour,
                      SearchRegion& region, int32_t scanOrder, MatchPoint& match);

}  // namespace lumo
