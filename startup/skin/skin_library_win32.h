// The one entry point of the assistant's skin library, as its callers see it.
#pragma once

#include <windows.h>

namespace lumo {

// SkinH_AttachRes(data, size, password, hue, saturation, brightness): reads
// the skin data and skins the calling thread's windows, present and future.
// Our format carries its own colours and needs no password; the colour
// adjustments are accepted for the call's shape and not applied. Returns 1
// when the skin was applied, 0 when the data was refused.
using SkinAttachResFunction = int(WINAPI*)(const unsigned char* data, int size, const char* password,
                                           int hue, int saturation, int brightness);

constexpr const char kSkinAttachResName[] = "SkinH_AttachRes";

}  // namespace lumo
