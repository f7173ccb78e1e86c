// The window skin: our skin library, carried in the executable and mapped
// from memory, and its one call with our skin data. Without the library or
// its entry point the assistant simply runs with the system's look.
#pragma once

#include "startup/image_loader_win32.h"

namespace lumo {

// The skin library, kept for the life of the process; null until mapped or
// when mapping failed.
extern MappedImage* skinLibrary;

// Copies the embedded skin library image into a heap byte array and maps it
// from there into skinLibrary. True when the library is mapped (already or now).
bool MapSkinLibrary();

// Skins the calling thread's windows: maps the library if that has not
// happened yet, looks up SkinH_AttachRes and calls it with the embedded skin
// data, its length, an empty password and hue, saturation and brightness 0.
// The call's own answer is not examined. False, with nothing changed, when
// the library or its entry point is missing.
bool AttachEmbeddedSkin();

}  // namespace lumo
