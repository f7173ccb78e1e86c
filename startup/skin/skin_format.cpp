#include "startup/skin/skin_format.h"

#include <cstring>

namespace lumo {

namespace {

struct Text {
  const char* begin;
  const char* end;
  size_t length() const { return size_t(end - begin); }
  bool equals(const char* word) const {
    return length() == std::strlen(word) && std::memcmp(begin, word, length()) == 0;
  }
};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

Text Trim(Text t) {
  while (t.begin < t.end && IsBlank(*t.begin)) ++t.begin;
  while (t.end > t.begin && IsBlank(t.end[-1])) --t.end;
  return t;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "#RRGGBB" to 0x00BBGGRR.
std::optional<uint32_t> ParseColour(Text t) {
  if (t.length() != 7 || t.begin[0] != '#') return {};
  uint32_t rgb = 0;
  for (int i = 1; i < 7; ++i) {
    const int digit = HexDigit(t.begin[i]);
    if (digit < 0) return {};
    rgb = (rgb << 4) | uint32_t(digit);
  }
  return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | (rgb >> 16);
}

}  // namespace

std::optional<SkinColours> ParseSkin(const uint8_t* data, size_t size) {
  if (data == nullptr) return {};
  const char* at = reinterpret_cast<const char*>(data);
  const char* const end = at + size;
  struct Key {
    const char* name;
    uint32_t SkinColours::*field;
    bool seen;
  } keys[] = {
      {"window.background", &SkinColours::windowBackground, false},
      {"window.text", &SkinColours::windowText, false},
      {"field.background", &SkinColours::fieldBackground, false},
      {"field.text", &SkinColours::fieldText, false},
  };
  SkinColours colours;
  bool first = true;
  while (at < end) {
    const char* lineEnd = static_cast<const char*>(std::memchr(at, '\n', size_t(end - at)));
    if (lineEnd == nullptr) lineEnd = end;
    const Text line = Trim({at, lineEnd});
    at = lineEnd == end ? end : lineEnd + 1;
    if (first) {
      if (!line.equals(".SHE 1")) return {};
      first = false;
      continue;
    }
    if (line.length() == 0 || line.begin[0] == '#') continue;
    const char* equals = static_cast<const char*>(std::memchr(line.begin, '=', line.length()));
    if (equals == nullptr) return {};
    const Text name = Trim({line.begin, equals});
    const std::optional<uint32_t> colour = ParseColour(Trim({equals + 1, line.end}));
    if (!colour) return {};
    Key* key = nullptr;
    for (Key& k : keys) {
      if (name.equals(k.name)) key = &k;
    }
    if (key == nullptr || key->seen) return {};
    key->seen = true;
    colours.*(key->field) = *colour;
  }
  for (const Key& k : keys) {
    if (!k.seen) return {};
  }
  return colours;
}

}  // namespace lumo
