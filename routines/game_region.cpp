#include <algorithm>

#include "routines/game.h"

namespace lumo {

bool KeepRegionInside(const SearchRegion& region, int32_t width, int32_t height,
                      SearchRegion& inside) {
  inside = region;
  if (width <= 0 || height <= 0) return false;
  // Width or height 0 asks for the whole window.
  if (region.width == 0 || region.height == 0) return true;
  if (region.width < 0 || region.height < 0) return false;
  if (region.x <= 1 && region.y <= 1 && region.x >= 0 && region.y >= 0 &&
      region.width >= width && region.height >= height) {
    return true;
  }
  int64_t x = region.x, y = region.y;
  int64_t right = x + region.width, bottom = y + region.height;
  x = std::max<int64_t>(x, 0);
  y = std::max<int64_t>(y, 0);
  right = std::min<int64_t>(right, width);
  bottom = std::min<int64_t>(bottom, height);
  if (right <= x || bottom <= y) return false;
  inside = SearchRegion{static_cast<int32_t>(x), static_cast<int32_t>(y),
                        static_cast<int32_t>(right - x), static_cast<int32_t>(bottom - y)};
  return true;
}

}  // namespace lumo
