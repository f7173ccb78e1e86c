#include "startup/skin_win32.h"

#include <cstring>

#include "startup/embedded_skin.h"
#include "startup/skin/skin_library_win32.h"

namespace lumo {

MappedImage* skinLibrary = nullptr;

bool MapSkinLibrary() {
  if (skinLibrary != nullptr) return true;
  HANDLE heap = GetProcessHeap();
  void* copy = HeapAlloc(heap, 0, kSkinLibraryImageSize);
  if (copy == nullptr) return false;
  std::memcpy(copy, kSkinLibraryImage, kSkinLibraryImageSize);
  skinLibrary = MapImage(copy, kSkinLibraryImageSize);
  // The mapped copy needs nothing from the byte array any more.
  HeapFree(heap, 0, copy);
  return skinLibrary != nullptr;
}

bool AttachEmbeddedSkin() {
  if (!MapSkinLibrary()) return false;
  auto attach = reinterpret_cast<SkinAttachResFunction>(FindImageExport(skinLibrary, kSkinAttachResName));
  if (attach == nullptr) return false;
  attach(kSkinData, int(kSkinDataSize), "", 0, 0, 0);
  return true;
}

}  // namespace lumo
