// Draws the product's template images: one 24-bit BMP per picture template
// of the catalogue, plus the WIN7+ console's own images (its two coordinate
// digits, its EXP button and its eleven text images).
//
// We have no cuts of the game's screens, so every image is drawn here to
// look like what the catalogue describes, at exactly the listed size. The
// drawing is deterministic: textures come from a fixed hash of the pixel
// position, and characters are drawn by RenderText in the game's font, so a
// run in the same Wine setup writes the same bytes.
//
//   draw_template_images.exe OUTPUT_FOLDER
//
// writes OUTPUT_FOLDER\<name>.bmp and OUTPUT_FOLDER\win7\<name>.bmp.
// Run it through tools/images/draw_template_images.sh.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "recognition/catalogue.h"
#include "recognition/pixel_buffer.h"
#include "recognition/text_template_win32.h"

namespace {

using lumo::ColourToPixel;

// 0xRRGGBB words, top row first.
struct Canvas {
  int width = 0, height = 0;
  std::vector<uint32_t> rgb;
  Canvas(int w, int h, uint32_t colour) : width(w), height(h), rgb(size_t(w) * size_t(h), colour) {}
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  void Set(int x, int y, uint32_t colour) {
    if (Inside(x, y)) rgb[size_t(y) * size_t(width) + size_t(x)] = colour;
  }
  uint32_t Get(int x, int y) const { return rgb[size_t(y) * size_t(width) + size_t(x)]; }
  void Rect(int x, int y, int w, int h, uint32_t colour) {
    for (int j = y; j < y + h; ++j)
      for (int i = x; i < x + w; ++i) Set(i, j, colour);
  }
};

uint32_t Hash(int x, int y, uint32_t seed) {
  uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}

int Clamp(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

// Every channel moved by `delta`.
uint32_t Shade(uint32_t colour, int delta) {
  int r = Clamp(int((colour >> 16) & 0xFF) + delta);
  int g = Clamp(int((colour >> 8) & 0xFF) + delta);
  int b = Clamp(int(colour & 0xFF) + delta);
  return uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
}

// Blend of a and b, t in [0, 1].
uint32_t Mix(uint32_t a, uint32_t b, double t) {
  auto channel = [&](int shift) {
    double ca = double((a >> shift) & 0xFF), cb = double((b >> shift) & 0xFF);
    return uint32_t(Clamp(int(ca + (cb - ca) * t + 0.5))) << shift;
  };
  return channel(16) | channel(8) | channel(0);
}

// A texture: `colour` with a fixed pseudo-random variation of +-spread.
void Texture(Canvas& c, int x, int y, int w, int h, uint32_t colour, int spread, uint32_t seed) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i)
      c.Set(i, j, Shade(colour, int(Hash(i, j, seed) % uint32_t(2 * spread + 1)) - spread));
}

void VerticalGradient(Canvas& c, int x, int y, int w, int h, uint32_t top, uint32_t bottom) {
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) c.Set(x + i, y + j, Mix(top, bottom, h > 1 ? double(j) / (h - 1) : 0));
}

void Frame(Canvas& c, int x, int y, int w, int h, uint32_t colour) {
  c.Rect(x, y, w, 1, colour);
  c.Rect(x, y + h - 1, w, 1, colour);
  c.Rect(x, y, 1, h, colour);
  c.Rect(x + w - 1, y, 1, h, colour);
}

// A thick line from (x0, y0) to (x1, y1).
void Line(Canvas& c, double x0, double y0, double x1, double y1, double thickness, uint32_t colour) {
  for (int y = 0; y < c.height; ++y)
    for (int x = 0; x < c.width; ++x) {
      double px = x + 0.5, py = y + 0.5, dx = x1 - x0, dy = y1 - y0;
      double t = ((px - x0) * dx + (py - y0) * dy) / (dx * dx + dy * dy);
      t = std::max(0.0, std::min(1.0, t));
      double ex = x0 + t * dx - px, ey = y0 + t * dy - py;
      if (ex * ex + ey * ey <= thickness * thickness / 4) c.Set(x, y, colour);
    }
}

void Disc(Canvas& c, double cx, double cy, double radius, uint32_t inner, uint32_t outer) {
  for (int y = 0; y < c.height; ++y)
    for (int x = 0; x < c.width; ++x) {
      double dx = x + 0.5 - cx, dy = y + 0.5 - cy, d = dx * dx + dy * dy;
      if (d <= radius * radius) c.Set(x, y, Mix(inner, outer, d / (radius * radius)));
    }
}

bool g_failed = false;

// The ink of `text` drawn in the game's font: true where a glyph pixel is.
struct Ink {
  int width = 0, height = 0;
  std::vector<bool> on;
};

Ink DrawInk(const std::string& text, int height, bool bold, int extra) {
  lumo::TextStyle style;
  style.size = -height;
  style.bold = bold ? 1 : 0;
  style.extraSpacing = extra;
  lumo::PixelBuffer drawn;
  Ink ink;
  if (!lumo::RenderText(drawn, text, lumo::kGameFont, style)) {
    std::fprintf(stderr, "cannot draw '%s'\n", text.c_str());
    g_failed = true;
    return ink;
  }
  // Cut to the glyph pixels themselves (RenderText leaves a border).
  int left = drawn.width, top = drawn.height, right = -1, bottom = -1;
  for (int y = 0; y < drawn.height; ++y)
    for (int x = 0; x < drawn.width; ++x)
      if (drawn.at(x, y) != 0) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
  if (right < 0) return ink;
  ink.width = right - left + 1;
  ink.height = bottom - top + 1;
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) ink.on.push_back(drawn.at(x, y) != 0);
  return ink;
}

// Stamps the ink centred on (cx, cy) (whole pixels); false when it does not fit.
bool Stamp(Canvas& c, const Ink& ink, int cx, int cy, uint32_t colour) {
  int x0 = cx - ink.width / 2, y0 = cy - ink.height / 2;
  bool fits = ink.width > 0 && x0 >= 0 && y0 >= 0 && x0 + ink.width <= c.width &&
              y0 + ink.height <= c.height;
  for (int y = 0; y < ink.height; ++y)
    for (int x = 0; x < ink.width; ++x)
      if (ink.on[size_t(y) * size_t(ink.width) + size_t(x)]) c.Set(x0 + x, y0 + y, colour);
  return fits;
}

// The BMP's colour order is blue, green, red; rows bottom-up, padded to 4.
std::string Bmp24(const Canvas& c) {
  const uint32_t rowBytes = (uint32_t(c.width) * 3 + 3) & ~3u;
  const uint32_t pixelBytes = rowBytes * uint32_t(c.height);
  std::string out(54 + pixelBytes, '\0');
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + size_t(i)] = char((v >> (8 * i)) & 0xFF);
  };
  out[0] = 'B';
  out[1] = 'M';
  put32(2, uint32_t(out.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, uint32_t(c.width));
  put32(22, uint32_t(c.height));
  out[26] = 1;   // planes
  out[28] = 24;  // bits per pixel
  put32(34, pixelBytes);
  put32(38, 2835);  // 72 dots per inch
  put32(42, 2835);
  for (int y = 0; y < c.height; ++y) {
    size_t row = 54 + size_t(c.height - 1 - y) * rowBytes;
    for (int x = 0; x < c.width; ++x) {
      uint32_t v = c.Get(x, y);
      out[row + size_t(x) * 3] = char(v & 0xFF);
      out[row + size_t(x) * 3 + 1] = char((v >> 8) & 0xFF);
      out[row + size_t(x) * 3 + 2] = char((v >> 16) & 0xFF);
    }
  }
  return out;
}

// Colour reference 0x00BBGGRR as 0xRRGGBB.
uint32_t FromColourRef(uint32_t ref) {
  return (ref & 0xFF) << 16 | (ref & 0xFF00) | ((ref >> 16) & 0xFF);
}

// Moves every pixel that the engine would read as `avoid` (colour reference)
// one step away from it, so that it cannot be taken for it.
void Avoid(Canvas& c, uint32_t avoid) {
  const uint32_t word = ColourToPixel(avoid);
  for (auto& v : c.rgb)
    if ((v & lumo::kPixelMask) == word) v = (v & 0xFFFF00) | ((v & 0xFF) >= 0x80 ? (v & 0xFF) - 0x20 : (v & 0xFF) + 0x20);
}

bool Save(const std::string& path, const Canvas& c) {
  std::string bytes = Bmp24(c);
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

// ---- the pictures ----------------------------------------------------------

constexpr uint32_t kGold = 0xD8A838, kDarkGold = 0x8A6420, kBrown = 0x6A4424, kDark = 0x1C1812;
constexpr uint32_t kCream = 0xF0E2B4, kTan = 0xC8A070, kBeige = 0xE6D2A0, kGrey = 0x8C8C88;

Canvas DrawPicture(const std::string& name, int w, int h) {
  Canvas c(w, h, kDark);
  const uint32_t seed = uint32_t(name.size()) * 131u + uint32_t(name[4]);
  auto patch = [&](uint32_t a, uint32_t b) {  // small two-tone patch
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) c.Set(x, y, ((x + y) % 2) ? a : b);
  };
  auto digit = [&](const char* text, uint32_t ground) {
    Texture(c, 0, 0, w, h, ground, 4, seed);
    if (!Stamp(c, DrawInk(text, 12, false, 0), w / 2, h / 2, 0xE8E0C0)) g_failed = true;
  };

  if (name == "pic_bounty_small_icon") {
    c.Rect(0, 0, w, h, 0x3C2A14);
    VerticalGradient(c, 1, 1, w - 2, h - 2, 0xE8B850, 0xA87828);
  } else if (name == "pic_beige_tab_a" || name == "pic_beige_tab_b") {
    Texture(c, 0, 0, w, h, kBeige, 6, seed);
    c.Rect(0, 0, w, 1, 0x4A3420);
  } else if (name == "pic_seed_money_a" || name == "pic_seed_money_b") {
    VerticalGradient(c, 0, 0, w, h, 0xF0C840, 0x9C7420);
    if (w == 3) c.Rect(1, 0, 1, h, 0xFFE070);
  } else if (name == "pic_seed_exp_a" || name == "pic_seed_exp_b") {
    patch(0x5A78D8, 0x8CA8F0);
  } else if (name == "pic_seed_war_soul_a" || name == "pic_seed_war_soul_b") {
    patch(0xB02828, 0xE05838);
  } else if (name == "pic_seed_light_crystal_a" || name == "pic_seed_light_crystal_b") {
    patch(0x48C8E0, 0xA8F0F8);
  } else if (name == "pic_coord_digit_5") {
    digit(",5", 0x201C18);
  } else if (name == "pic_coord_digit_6") {
    digit(",6", 0x201C18);
  } else if (name == "pic_field_left_arrow") {
    Texture(c, 0, 0, w, h, 0x5A4630, 3, seed);
    for (int y = 0; y < h; ++y) {
      int reach = std::abs(y - h / 2);
      for (int x = reach * w / (h / 2 + 1); x < w; ++x) c.Set(x, y, Shade(kCream, -reach * 6));
    }
  } else if (name == "pic_farm_plot_a") {
    patch(0x4C9830, 0x68B848);
  } else if (name == "pic_farm_plot_b") {
    patch(0x8C8C84, 0xA8A8A0);
  } else if (name == "pic_farm_plot_c") {
    patch(0xC838B8, 0xE868D8);
  } else if (name == "pic_farm_plot_d") {
    patch(0xE8E0C8, 0xD0C8B0);
  } else if (name == "pic_replenish_confirm_a" || name == "pic_replenish_confirm_b") {
    Texture(c, 0, 0, w, h, kGold, 18, seed);
    c.Set(1, 1, kBrown);
    c.Set(w - 2, h - 2, kBrown);
    c.Set(w / 2, h / 2, 0xFFE898);
  } else if (name.rfind("pic_maze_edge_", 0) == 0) {
    VerticalGradient(c, 0, 0, 1, h, 0xE8C050, 0x9C7028);
    VerticalGradient(c, 1, 0, 1, h, 0x7A5028, 0x4A2C14);
    c.Set(0, h / 3, 0xFFE080);
  } else if (name == "pic_gold_mine_grid_icon") {
    Texture(c, 0, 0, w, h, kGold, 10, seed);
    Frame(c, 0, 0, w, h, kDarkGold);
    c.Rect(1, 1, 3, 4, 0x101010);
    c.Rect(6, 1, 3, 4, 0x101010);
    c.Rect(1, 6, 3, 4, 0x101010);
    c.Rect(6, 6, 3, 4, 0x101010);
  } else if (name == "pic_maze_reset_panel") {
    Texture(c, 0, 0, w, h, 0x5A3C1C, 6, seed);
    Frame(c, 0, 0, w, h, kDarkGold);
    Frame(c, 1, 1, w - 2, h - 2, kGold);
    Frame(c, 2, 2, w - 4, h - 4, 0xF0D070);
    Line(c, 4, 4, w - 4, h - 4, 1.2, kGold);
    Line(c, w - 4, 4, 4, h - 4, 1.2, kGold);
    Disc(c, w / 2.0, h / 2.0, 3, 0xFFF0A0, kGold);
  } else if (name == "pic_speed_up_button") {
    c.Rect(0, 0, w, h, 0x3A3A38);
    VerticalGradient(c, 1, 1, w - 2, h - 2, 0xB8B8B4, 0x6C6C68);
    Frame(c, 1, 1, w - 2, h - 2, 0x9A9A96);
    if (!Stamp(c, DrawInk("加速", 12, false, 2), w / 2, h / 2, 0xFAF6E8)) g_failed = true;
  } else if (name == "pic_gold_mine_frame_corner") {
    Texture(c, 0, 0, w, h, 0x2A2010, 3, seed);
    VerticalGradient(c, 0, 0, w, 3, 0xF0C850, 0xA07828);
    VerticalGradient(c, 0, 0, 3, h, 0xF0C850, 0x8C6420);
    c.Set(1, 1, 0xFFF0A0);
  } else if (name == "pic_close_x_button") {
    c.Rect(0, 0, w, h, 0x401010);
    Disc(c, w / 2.0, h / 2.0, 7.3, 0xE84030, 0x981818);
    Line(c, 4, 4.5, w - 4, h - 4.5, 2.2, 0xF8E8D8);
    Line(c, w - 4, 4.5, 4, h - 4.5, 2.2, 0xF8E8D8);
  } else if (name == "pic_farm_field_strip") {
    Texture(c, 0, 0, w, h, 0x6C7030, 14, seed);
  } else if (name == "pic_farm_soil_patch") {
    Texture(c, 0, 0, w, h, 0xB08C58, 16, seed);
    for (int i = 0; i < 9; ++i)
      c.Rect(int(Hash(i, 1, seed) % uint32_t(w - 3)), int(Hash(i, 2, seed) % uint32_t(h - 2)), 3, 2, 0x7A5A34);
  } else if (name == "pic_farm_play_arrow") {
    Texture(c, 0, 0, w, h, 0x3C3A36, 3, seed);
    for (int y = 0; y < h; ++y) {
      int reach = w - 1 - std::abs(2 * y - (h - 1)) * (w - 1) / (h - 1);
      for (int x = 1; x <= reach; ++x) c.Set(x, y, Shade(0xB4B4B0, -x * 5));
    }
  } else if (name == "pic_guide_icon_a" || name == "pic_guide_icon_b") {
    c.Rect(0, 0, w, h, 0x3A1E14);
    Disc(c, w / 2.0, h / 2.0, w / 2.0, 0xD84838, 0x8C2018);
    c.Rect(w / 2 - 1, 2, 2, h - 7, kCream);
    c.Rect(w / 2 - 1, h - 4, 2, 2, kCream);
  } else if (name == "pic_idle_prompt_bar") {
    VerticalGradient(c, 0, 0, w, h, 0xF8F8F8, 0x9C9C9C);
    c.Rect(0, 0, 1, h, 0x787878);
  } else if (name == "pic_friend_button") {
    VerticalGradient(c, 0, 0, w, h, 0xF8B048, 0xC85C10);
  } else if (name == "pic_boss_buff_diamond") {
    c.Rect(0, 0, w, h, 0x182850);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (std::abs(x - 3) + std::abs(y - 3) <= 3) c.Set(x, y, Mix(0x70B8F8, 0x2050C0, (x + y) / 12.0));
  } else if (name == "pic_boss_buff_gift") {
    VerticalGradient(c, 0, 0, w, h, 0x70D060, 0x287828);
    c.Rect(2, 0, 1, h, 0xE8D040);
  } else if (name == "pic_boss_revive_now") {
    c.Rect(0, 0, w, h, 0xE0D8C0);
    c.Rect(1, 1, w - 2, 1, 0x8C7C60);
    c.Rect(1, 3, w - 2, 1, 0x8C7C60);
  } else if (name == "pic_boss_fight_now") {
    c.Rect(0, 0, w, h, 0xE8E0C8);
    Line(c, 1, 1, w - 1, h - 1, 1.5, 0x705030);
    c.Rect(0, h - 2, 3, 2, 0x705030);
  } else if (name == "pic_check_mark") {
    Texture(c, 0, 0, w, h, 0x201810, 3, seed);
    Line(c, 3, 9, 7, 13, 3.0, 0xF08820);
    Line(c, 7, 13, 14, 3.5, 3.0, 0xF08820);
    Line(c, 7.5, 12, 13.5, 4, 1.0, 0xFFB848);
  } else if (name == "pic_return_button_edge") {
    VerticalGradient(c, 0, 0, w - 1, h, 0xA0A0A0, 0x686868);
    VerticalGradient(c, w - 1, 0, 1, h, 0x4890E8, 0x2050A8);
  } else if (name == "pic_farm_light_crystal_ready") {
    patch(0x78902C, 0x58B040);
  } else if (name == "pic_colosseum_token_icon") {
    c.Rect(0, 0, w, h, 0x101C38);
    Disc(c, w / 2.0, h / 2.0, 9.6, 0x5090E0, 0x1C4898);
    if (!Stamp(c, DrawInk("牌", 12, false, 0), w / 2, h / 2, 0xF0E8C8)) g_failed = true;
  } else if (name == "pic_colosseum_side_strip") {
    Texture(c, 0, 0, w, h, 0x7C4C24, 10, seed);
    c.Rect(0, 0, 1, h, 0x4A2C14);
  } else if (name == "pic_monster_marker") {
    Texture(c, 0, 0, w, h, 0x2C2420, 8, seed);
    c.Rect(1, 2, 2, 5, 0x100C0C);
  } else if (name == "pic_farm_crop_ready_a") {
    Texture(c, 0, 0, w, h, kCream, 10, seed);
  } else if (name == "pic_farm_crop_ready_b") {
    VerticalGradient(c, 0, 0, w, h, 0xF8EAC0, 0xD8C090);
  } else if (name == "pic_farm_crop_ready_c" || name == "pic_farm_empty_plot") {
    patch(kTan, name == "pic_farm_empty_plot" ? 0xA07C50 : 0xDCB884);
  } else if (name == "pic_room_member_left") {
    VerticalGradient(c, 0, 0, w, h, 0xA8A8A8, kGrey);
    c.Rect(0, 0, 1, h, 0x5C5C5C);
  } else if (name == "pic_room_ready_button") {
    VerticalGradient(c, 0, 0, 1, h, 0xF8ECC8, 0xD8C494);
    VerticalGradient(c, 1, 0, 1, h, 0xE0D0A8, 0xB8A478);
  } else if (name == "pic_multi_arena_entry") {
    patch(0xE8C830, 0xD0A820);
  } else if (name == "pic_hero_button_a" || name == "pic_hero_button_b") {
    c.Rect(0, 0, w, h, 0x3C2414);
    VerticalGradient(c, 1, 1, w - 2, h - 2, 0x9C6434, 0x603818);
    if (!Stamp(c, DrawInk("雄", 12, false, 0), w / 2, h / 2, 0xF0E0B0)) g_failed = true;
  } else if (name == "pic_boss_enter_strip") {
    VerticalGradient(c, 0, 0, w, h, 0x302828, 0x141010);
    c.Rect(1, 0, 1, h, 0x403434);
  } else if (name == "pic_exp_button") {
    Texture(c, 0, 0, w, h, 0x241A10, 3, seed);
    if (!Stamp(c, DrawInk("EXP", 14, true, 1), w / 2, h / 2, 0xF89020)) g_failed = true;
  } else {
    std::fprintf(stderr, "no drawing for %s\n", name.c_str());
    g_failed = true;
  }
  return c;
}

// A WIN7+ text image: the text in its ink on a game-like ground.
Canvas DrawTextImage(const lumo::TextEntry& entry) {
  const uint32_t ink = FromColourRef(entry.ink);
  Canvas c(entry.imageWidth, entry.imageHeight, 0);
  // Light inks sit on dark brown ground, the green ones on dark blue-grey.
  const uint32_t ground = (ink & 0xFF0000) < 0x800000 ? 0x1C2430 : 0x3A2A1C;
  Texture(c, 0, 0, c.width, c.height, ground, 6, uint32_t(entry.imageWidth * 7 + entry.imageHeight));
  Ink glyphs = DrawInk(entry.imageText, entry.height, entry.bold, entry.extra);
  if (!Stamp(c, glyphs, c.width / 2, c.height / 2, ink)) {
    std::fprintf(stderr, "%s: %d x %d text does not fit its image\n", entry.name, glyphs.width,
                 glyphs.height);
    g_failed = true;
  }
  return c;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: draw_template_images OUTPUT_FOLDER\n");
    return 2;
  }
  const std::string out = argv[1];
  CreateDirectoryA(out.c_str(), nullptr);
  CreateDirectoryA((out + "\\win7").c_str(), nullptr);
  int written = 0;
  auto save = [&](const std::string& path, const Canvas& c) {
    if (Save(path, c)) {
      ++written;
    } else {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      g_failed = true;
    }
  };
  for (const auto& entry : lumo::PictureCatalogue()) {
    Canvas c = DrawPicture(entry.name, entry.width, entry.height);
    Avoid(c, entry.mask);
    // A picture of the WIN7+ console alone lives with that console's images.
    const bool own = entry.consoles == lumo::PictureConsoles::kWin7Only;
    save(out + (own ? "\\win7\\" : "\\") + entry.name + ".bmp", c);
    if (entry.win7Width > 0) {
      Canvas mine = DrawPicture(entry.name, entry.win7Width, entry.win7Height);
      Avoid(mine, entry.mask);
      save(out + "\\win7\\" + entry.name + ".bmp", mine);
    }
  }
  for (const auto& entry : lumo::TextCatalogue()) {
    if (entry.imageText == nullptr) continue;
    save(out + "\\win7\\" + entry.name + ".bmp", DrawTextImage(entry));
  }
  std::printf("%d images written to %s\n", written, out.c_str());
  return g_failed ? 1 : 0;
}
