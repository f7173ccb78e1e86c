// What the two field-map tasks (gold mine and monster hunt) share: search
// regions cut from the game window's bottom and right edge, where the map's
// own controls sit, and the drag that pulls the map view.
#pragma once

#include <cstdint>

#include "routines/routine_context.h"

namespace lumo {

// Field-map key codes besides Esc.
constexpr KeyCode kKeyUp = 38;
constexpr KeyCode kKeyDown = 40;
constexpr KeyCode kKeyQ = 81;

// Ink of the yellow map texts ("金矿", "宝"): R 255, G 246, B 0.
constexpr int32_t kMapYellow = 0xF6FF;

// (1, 1, W - trimRight, H - trimBottom) of the game window's box. False when
// the window is too small to leave anything of it: a search there must find
// nothing, and a width or height below 1 would ask for the whole window.
bool MapRegion(Game& game, int32_t trimRight, int32_t trimBottom, SearchRegion& region);

// How long a drag holds the button at its end point before releasing it.
constexpr int32_t kDragHoldMs = 200;

// Left button down at `from`, moved to `to` with the button held, held
// there kDragHoldMs, released at `to`.
void DragMap(Game& game, MatchPoint from, MatchPoint to);

}  // namespace lumo
