#include "startup/image_loader_win32.h"

#include <cstdint>
#include <cstring>

#include "startup/image_loader.h"

namespace lumo {

namespace {

constexpr ImageWidth kOwnWidth = sizeof(void*) == 8 ? ImageWidth::k64 : ImageWidth::k32;

// Indexed by executable * 4 + readable * 2 + writable.
constexpr DWORD kProtections[8] = {
    PAGE_NOACCESS, PAGE_WRITECOPY,         PAGE_READONLY,     PAGE_READWRITE,
    PAGE_EXECUTE,  PAGE_EXECUTE_WRITECOPY, PAGE_EXECUTE_READ, PAGE_EXECUTE_READWRITE,
};

using EntryPoint = BOOL(WINAPI*)(HINSTANCE, DWORD, LPVOID);

uint8_t* Base(const MappedImage* image) { return static_cast<uint8_t*>(image->baseAddress); }

// The mapped copy's own headers: our checked copy, so their fields are trusted.
const IMAGE_NT_HEADERS* NtHeaders(const MappedImage* image) {
  return static_cast<const IMAGE_NT_HEADERS*>(image->ntHeaders);
}

// Loads each import library and keeps its handle in the record, so that a
// failed load frees exactly what was loaded.
class SystemResolver : public ImportResolver {
 public:
  explicit SystemResolver(MappedImage* image) : image_(image) {}

  void* LoadImportLibrary(const char* name) override {
    HMODULE library = LoadLibraryA(name);
    if (library == nullptr) return nullptr;
    HANDLE heap = GetProcessHeap();
    void* grown = HeapReAlloc(heap, HEAP_ZERO_MEMORY, image_->importHandles,
                              sizeof(HMODULE) * (size_t(image_->importCount) + 1));
    if (grown == nullptr) {
      FreeLibrary(library);
      return nullptr;
    }
    image_->importHandles = static_cast<HMODULE*>(grown);
    image_->importHandles[image_->importCount++] = library;
    return library;
  }

  uint64_t FindFunctionByName(void* library, const char* name) override {
    return reinterpret_cast<uintptr_t>(GetProcAddress(static_cast<HMODULE>(library), name));
  }

  uint64_t FindFunctionByOrdinal(void* library, uint16_t ordinal) override {
    return reinterpret_cast<uintptr_t>(
        GetProcAddress(static_cast<HMODULE>(library), MAKEINTRESOURCEA(ordinal)));
  }

 private:
  MappedImage* image_;
};

bool CopySections(MappedImage* record, const uint8_t* image, const ImageHeaders& headers) {
  uint8_t* base = Base(record);
  for (const ImageSection& section : headers.sections) {
    uint8_t* block = base + section.virtualAddress;
    const uint32_t blockSize = SectionBlockSize(headers, section);
    if (blockSize != 0) {
      if (VirtualAlloc(block, blockSize, MEM_COMMIT, PAGE_READWRITE) == nullptr) return false;
      if (section.sizeOfRawData != 0) {
        std::memcpy(block, image + section.pointerToRawData, section.sizeOfRawData);
      } else {
        std::memset(block, 0, blockSize);
      }
    }
    // The copy's Misc field records the block's address where it fits: a
    // 64-bit address does not fit the 32-bit field, so PE32+ keeps VirtualSize.
    if (sizeof(void*) == 4) {
      auto* entry = reinterpret_cast<IMAGE_SECTION_HEADER*>(base + section.headerOffset);
      entry->Misc.PhysicalAddress = DWORD(reinterpret_cast<uintptr_t>(block));
    }
  }
  return true;
}

void ProtectSections(MappedImage* record, const ImageHeaders& headers) {
  uint8_t* base = Base(record);
  for (const ImageSection& section : headers.sections) {
    uint8_t* block = base + section.virtualAddress;
    if (section.characteristics & kSectionDiscardable) {
      // A zero size would mean "the whole region" for the image's first page.
      if (section.sizeOfRawData != 0) VirtualFree(block, section.sizeOfRawData, MEM_DECOMMIT);
      continue;
    }
    DWORD protection = kProtections[SectionProtectionIndex(section.characteristics)];
    if (section.characteristics & kSectionNotCached) protection |= PAGE_NOCACHE;
    const uint32_t size = SectionProtectionSize(headers, section);
    if (size > 0) {
      DWORD previous = 0;
      VirtualProtect(block, size, protection, &previous);
    }
  }
}

}  // namespace

MappedImage* MapImage(const void* image, size_t size) {
  const auto* bytes = static_cast<const uint8_t*>(image);
  const std::optional<ImageHeaders> parsed = ParseImageHeaders(bytes, size, kOwnWidth);
  if (!parsed) return nullptr;
  const ImageHeaders& headers = *parsed;

  void* base = VirtualAlloc(reinterpret_cast<void*>(uintptr_t(headers.imageBase)), headers.sizeOfImage,
                            MEM_RESERVE, PAGE_READWRITE);
  if (base == nullptr) base = VirtualAlloc(nullptr, headers.sizeOfImage, MEM_RESERVE, PAGE_READWRITE);
  if (base == nullptr) return nullptr;

  HANDLE heap = GetProcessHeap();
  auto* record = static_cast<MappedImage*>(HeapAlloc(heap, HEAP_ZERO_MEMORY, sizeof(MappedImage)));
  void* handles = record != nullptr ? HeapAlloc(heap, HEAP_ZERO_MEMORY, sizeof(HMODULE)) : nullptr;
  if (handles == nullptr) {
    if (record != nullptr) HeapFree(heap, 0, record);
    VirtualFree(base, 0, MEM_RELEASE);
    return nullptr;
  }
  record->baseAddress = base;
  record->importHandles = static_cast<HMODULE*>(handles);
  record->importCount = 0;
  record->attached = 0;

  auto fail = [&]() -> MappedImage* {
    UnmapImage(record);
    return nullptr;
  };

  if (VirtualAlloc(base, headers.sizeOfImage, MEM_COMMIT, PAGE_READWRITE) == nullptr) return fail();
  auto* mapped = static_cast<uint8_t*>(base);
  std::memcpy(mapped, bytes, headers.sizeOfHeaders);
  record->ntHeaders = mapped + headers.ntOffset;
  const uintptr_t codeBase = reinterpret_cast<uintptr_t>(base);
  std::memcpy(mapped + headers.imageBaseOffset, &codeBase, sizeof codeBase);

  if (!CopySections(record, bytes, headers)) return fail();
  if (codeBase != headers.imageBase &&
      !ApplyRelocations(mapped, headers.sizeOfImage, headers, uint64_t(codeBase) - headers.imageBase)) {
    return fail();
  }
  SystemResolver resolver(record);
  if (!ResolveImports(mapped, headers.sizeOfImage, headers, resolver)) return fail();
  ProtectSections(record, headers);

  if (headers.addressOfEntryPoint == 0) return record;
  auto entry = reinterpret_cast<EntryPoint>(mapped + headers.addressOfEntryPoint);
  if (!entry(static_cast<HINSTANCE>(base), DLL_PROCESS_ATTACH, nullptr)) return fail();
  record->attached = 1;
  return record;
}

void* FindImageExport(const MappedImage* image, const char* name) {
  if (image == nullptr) return nullptr;
  const IMAGE_NT_HEADERS* nt = NtHeaders(image);
  const IMAGE_OPTIONAL_HEADER& optional = nt->OptionalHeader;
  if (optional.NumberOfRvaAndSizes <= IMAGE_DIRECTORY_ENTRY_EXPORT) return nullptr;
  const IMAGE_DATA_DIRECTORY& entry = optional.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
  DataDirectory exports;
  exports.virtualAddress = entry.VirtualAddress;
  exports.size = entry.Size;
  const uint32_t rva = FindExportAddress(Base(image), optional.SizeOfImage, exports, name);
  return rva == 0 ? nullptr : Base(image) + rva;
}

void UnmapImage(MappedImage* image) {
  if (image == nullptr) return;
  if (image->attached) {
    const DWORD entryRva = NtHeaders(image)->OptionalHeader.AddressOfEntryPoint;
    auto entry = reinterpret_cast<EntryPoint>(Base(image) + entryRva);
    entry(static_cast<HINSTANCE>(image->baseAddress), DLL_PROCESS_DETACH, nullptr);
    image->attached = 0;
  }
  HANDLE heap = GetProcessHeap();
  if (image->importHandles != nullptr) {
    for (int i = 0; i < image->importCount; ++i) FreeLibrary(image->importHandles[i]);
    HeapFree(heap, 0, image->importHandles);
  }
  if (image->baseAddress != nullptr) VirtualFree(image->baseAddress, 0, MEM_RELEASE);
  HeapFree(heap, 0, image);
}

}  // namespace lumo
