#include "routines/field_map.h"

namespace lumo {

bool MapRegion(Game& game, int32_t trimRight, int32_t trimBottom, SearchRegion& region) {
  const WindowBox box = game.Box();
  const int64_t width = int64_t(box.width) - trimRight;
  const int64_t height = int64_t(box.height) - trimBottom;
  if (width < 1 || height < 1) {
    region = SearchRegion{1, 1, 0, 0};
    return false;
  }
  region = SearchRegion{1, 1, static_cast<int32_t>(width), static_cast<int32_t>(height)};
  return true;
}

void DragMap(Game& game, MatchPoint from, MatchPoint to) {
  game.LeftDown(from);
  game.MouseMove(to, kLeftButtonHeld);
  game.Sleep(kDragHoldMs);
  game.LeftUp(to);
}

}  // namespace lumo
