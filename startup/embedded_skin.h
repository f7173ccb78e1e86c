// The skin library image and the skin data, built into the executable.
#pragma once

#include <cstddef>

namespace lumo {

extern const unsigned char kSkinLibraryImage[];
extern const std::size_t kSkinLibraryImageSize;

extern const unsigned char kSkinData[];
extern const std::size_t kSkinDataSize;

}  // namespace lumo
