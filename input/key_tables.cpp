#include "input/key_tables.h"

#include <cstddef>

namespace lumo {
namespace {

struct KeyRow {
  uint8_t given;
  uint8_t vk;
  uint8_t scan;
};

// Keys named by virtual key whose scan code the layout would get wrong for a
// background key: the side of a modifier, the extended navigation block, and
// the device's keypad codes, which send the keypad's own (non-extended) scan
// codes under the navigation virtual keys.
constexpr KeyRow kByVirtualKey[] = {
    {160, 16, 0x2A},  {161, 16, 0x36},  {162, 17, 0x1D},  {163, 17, 0x9D},  {164, 18, 0x38},
    {165, 18, 0xB8},  {19, 19, 0x45},   {144, 144, 0xC5}, {36, 36, 0xC7},   {38, 38, 0xC8},
    {33, 33, 0xC9},   {37, 37, 0xCB},   {39, 39, 0xCD},   {35, 35, 0xCF},   {40, 40, 0xD0},
    {34, 34, 0xD1},   {45, 45, 0xD2},   {46, 46, 0xD3},   {91, 91, 0xDB},   {92, 92, 0xDC},
    {93, 93, 0xDD},   {94, 94, 0xDE},   {111, 111, 0xB5}, {14, 13, 0x9C},   {58, 45, 0x52},
    {59, 46, 0x53},   {60, 33, 0x49},   {61, 35, 0x4F},   {62, 36, 0x47},   {137, 37, 0x4B},
    {138, 38, 0x48},  {139, 39, 0x4D},  {140, 40, 0x50},
};

// Keys named by scan code: the keypad digits (Num Lock on) and the keys whose
// scan code alone is ambiguous or extended.
constexpr KeyRow kByScanCode[] = {
    {0xC5, 144, 0xC5}, {0xB5, 111, 0xB5}, {0x53, 110, 0x53}, {0x52, 96, 0x52},
    {0x4F, 97, 0x4F},  {0x50, 98, 0x50},  {0x51, 99, 0x51},  {0x4B, 100, 0x4B},
    {0x4C, 101, 0x4C}, {0x4D, 102, 0x4D}, {0x47, 103, 0x47}, {0x48, 104, 0x48},
    {0x49, 105, 0x49}, {0x45, 19, 0x45},  {0xB7, 44, 0xB7},  {0x5B, 91, 0xDB},
    {0xDB, 91, 0xDB},  {0x5C, 92, 0xDC},  {0xDC, 92, 0xDC},  {0x5D, 93, 0xDD},
    {0xDD, 93, 0xDD},  {0xDE, 94, 0xDE},
};

template <size_t N>
const KeyRow* FindRow(const KeyRow (&rows)[N], uint32_t given) {
  for (const KeyRow& row : rows) {
    if (row.given == given) return &row;
  }
  return nullptr;
}

}  // namespace

TranslatedKey TranslateKey(KeyCode key, KeyMapFunction vkToScan, KeyMapFunction scanToVk) {
  TranslatedKey out;
  if (key > 0) {
    uint32_t vk = uint32_t(key) & 0xFF;
    if (const KeyRow* row = FindRow(kByVirtualKey, vk)) {
      out.vk = row->vk;
      out.scan = row->scan;
    } else {
      out.vk = vk;
      out.scan = vkToScan(vk) & 0xFF;
    }
  } else {
    // Magnitude in unsigned arithmetic, so the most negative code is no overflow.
    uint32_t scan = (0u - uint32_t(key)) & 0xFF;
    if (const KeyRow* row = FindRow(kByScanCode, scan)) {
      out.vk = row->vk;
      out.scan = row->scan;
    } else {
      out.vk = scanToVk(scan & 0x7F) & 0xFF;
      out.scan = scan;
    }
  }
  return out;
}

}  // namespace lumo
