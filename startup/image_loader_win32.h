// Maps a Windows library image held in memory into the process without the
// system's loader: the image never touches the disk and gets no module
// handle; its exports are reachable only through FindImageExport.
//
// Each build maps images of its own width: PE32 in the 32-bit build, PE32+
// in the 64-bit build.
#pragma once

#include <windows.h>

#include <cstddef>

namespace lumo {

// The loaded-module record, allocated from the process heap.
struct MappedImage {
  void* ntHeaders;          // NT headers inside the mapped copy
  void* baseAddress;        // where the image is mapped
  HMODULE* importHandles;   // heap array: libraries loaded for the imports
  int importCount;          // entries in use in importHandles
  int attached;             // 1 once the entry point accepted the attach
};

// Maps the `size` bytes at `image`: checks the headers, reserves the image at
// its preferred base or anywhere, copies headers and sections, relocates,
// resolves imports, protects the sections and runs the entry point's process
// attach. Returns null, having freed everything it built, on any failure.
MappedImage* MapImage(const void* image, size_t size);

// Address of the function exported under exactly `name` (case-sensitive), or
// null.
void* FindImageExport(const MappedImage* image, const char* name);

// Runs the process detach when the attach was accepted, frees the import
// libraries, releases the mapped range and the record. Null is ignored.
void UnmapImage(MappedImage* image);

}  // namespace lumo
