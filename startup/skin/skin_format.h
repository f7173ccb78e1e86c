// The assistant's skin data: a short text block that names the colours of the
// skinned windows.
//
//   .SHE 1
//   # comment lines and blank lines are ignored
//   window.background = #F2EFE8
//   window.text       = #2B2B2B
//   field.background  = #FFFFFF
//   field.text        = #1A1A1A
//
// The first line is the magic ".SHE" and the format version. Every key is
// required exactly once; an unknown key or a malformed colour refuses the
// whole block, so that a typing error never half-applies a skin.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace lumo {

// Colours as Windows colour values 0x00BBGGRR.
struct SkinColours {
  uint32_t windowBackground = 0;  // windows, dialogs, labels, buttons
  uint32_t windowText = 0;
  uint32_t fieldBackground = 0;   // edits and list boxes
  uint32_t fieldText = 0;
};

std::optional<SkinColours> ParseSkin(const uint8_t* data, size_t size);

}  // namespace lumo
