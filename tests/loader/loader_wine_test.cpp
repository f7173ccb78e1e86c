// The in-memory loader on real libraries built by the project (bin/loadertest_*.dll).
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "startup/image_loader.h"
#include "startup/image_loader_win32.h"

namespace {

using lumo::MappedImage;

std::vector<uint8_t> ReadLibrary(const char* name) {
  wchar_t path[MAX_PATH];
  DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring file(path, length);
  file = file.substr(0, file.find_last_of(L"\\/") + 1);
  for (const char* c = name; *c; ++c) file += wchar_t(*c);
  std::vector<uint8_t> bytes;
  HANDLE h = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return bytes;
  bytes.resize(GetFileSize(h, nullptr));
  DWORD read = 0;
  if (!ReadFile(h, bytes.data(), DWORD(bytes.size()), &read, nullptr) || read != bytes.size()) bytes.clear();
  CloseHandle(h);
  return bytes;
}

struct Unmap {
  void operator()(MappedImage* image) const { lumo::UnmapImage(image); }
};
using Mapping = std::unique_ptr<MappedImage, Unmap>;

Mapping Map(const std::vector<uint8_t>& bytes) { return Mapping(lumo::MapImage(bytes.data(), bytes.size())); }

// The test libraries are built at the test's own width: PE32+ in the 64-bit
// build, PE32 in the 32-bit one.
constexpr bool kWide = sizeof(void*) == 8;

lumo::ImageHeaders Headers(const std::vector<uint8_t>& bytes) {
  auto h = lumo::ParseImageHeaders(bytes.data(), bytes.size(),
                                   kWide ? lumo::ImageWidth::k64 : lumo::ImageWidth::k32);
  return h ? *h : lumo::ImageHeaders();
}

uint8_t* Base(const MappedImage* image) { return static_cast<uint8_t*>(image->baseAddress); }

const IMAGE_NT_HEADERS* Nt(const MappedImage* image) { return static_cast<const IMAGE_NT_HEADERS*>(image->ntHeaders); }

MEMORY_BASIC_INFORMATION Query(const void* address) {
  MEMORY_BASIC_INFORMATION info = {};
  VirtualQuery(address, &info, sizeof info);
  return info;
}

bool IsFree(uint64_t address) { return Query(reinterpret_cast<void*>(uintptr_t(address))).State == MEM_FREE; }

bool IsLoaded(const char* name) { return GetModuleHandleA(name) != nullptr; }

template <typename F>
F Export(const MappedImage* image, const char* name) {
  return reinterpret_cast<F>(lumo::FindImageExport(image, name));
}

const IMAGE_SECTION_HEADER* MappedSection(const MappedImage* image, const char* name) {
  const IMAGE_SECTION_HEADER* s = IMAGE_FIRST_SECTION(Nt(image));
  for (int i = 0; i < Nt(image)->FileHeader.NumberOfSections; ++i) {
    if (std::strncmp(reinterpret_cast<const char*>(s[i].Name), name, 8) == 0) return &s[i];
  }
  return nullptr;
}

// File offset of a relative address, through the raw image's section table.
size_t FileOffset(const lumo::ImageHeaders& h, uint32_t rva) {
  for (const auto& s : h.sections) {
    if (rva >= s.virtualAddress && rva < s.virtualAddress + s.sizeOfRawData) {
      return s.pointerToRawData + (rva - s.virtualAddress);
    }
  }
  return 0;
}

void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) { std::memcpy(&b[at], &v, 4); }
uint32_t Get32(const std::vector<uint8_t>& b, size_t at) {
  uint32_t v;
  std::memcpy(&v, &b[at], 4);
  return v;
}

// Offset of data directory `index`: after the signature and file header (24
// bytes) and the optional header's fixed part (112 bytes in PE32+, 96 in PE32).
size_t DirectoryOffset(const lumo::ImageHeaders& h, int index) {
  return h.ntOffset + 24 + (kWide ? 112 : 96) + 8 * size_t(index);
}

// The import libraries of a mapped image, in descriptor order.
std::vector<std::string> ImportLibraries(const MappedImage* image) {
  std::vector<std::string> names;
  const auto& dir = Nt(image)->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  for (auto* d = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(Base(image) + dir.VirtualAddress); d->Name; ++d) {
    names.emplace_back(reinterpret_cast<const char*>(Base(image) + d->Name));
  }
  return names;
}

// Reserves an address range for the length of a test, so that a library
// whose preferred base it is must go elsewhere.
class Reservation {
 public:
  Reservation(uint64_t address, size_t size)
      : base_(VirtualAlloc(reinterpret_cast<void*>(uintptr_t(address)), size, MEM_RESERVE, PAGE_NOACCESS)) {}
  ~Reservation() {
    if (base_) VirtualFree(base_, 0, MEM_RELEASE);
  }
  bool held() const { return base_ != nullptr; }

 private:
  void* base_;
};

TEST(MapImage, UsesAFreePreferredBaseAsIs) {
  const auto bytes = ReadLibrary("loadertest_target.dll");
  const auto h = Headers(bytes);
  ASSERT_EQ(h.imageBase, LOADERTEST_TARGET_BASE) << "test library missing or built without its base";
  ASSERT_TRUE(IsFree(h.imageBase));
  {
    Mapping image = Map(bytes);
    ASSERT_TRUE(image);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(image->baseAddress), h.imageBase);
    EXPECT_EQ(image->ntHeaders, Base(image.get()) + h.ntOffset);
    EXPECT_EQ(image->attached, 1);
    EXPECT_EQ(Nt(image.get())->OptionalHeader.ImageBase, h.imageBase);
    EXPECT_EQ(Export<HINSTANCE (*)()>(image.get(), "AttachedInstance")(), image->baseAddress);
    EXPECT_EQ(Export<int (*)()>(image.get(), "ReadThroughPointer")(), 4321);
  }
  EXPECT_TRUE(IsFree(h.imageBase)) << "the mapped range must be released";
}

TEST(MapImage, RelocatesWhenThePreferredBaseIsTaken) {
  const auto bytes = ReadLibrary("loadertest_target.dll");
  const auto h = Headers(bytes);
  ASSERT_NE(h.sizeOfImage, 0u);
  Reservation taken(h.imageBase, h.sizeOfImage);
  ASSERT_TRUE(taken.held());
  Mapping image = Map(bytes);
  ASSERT_TRUE(image);
  uint8_t* base = Base(image.get());
  ASSERT_NE(reinterpret_cast<uintptr_t>(base), h.imageBase);
  EXPECT_EQ(Nt(image.get())->OptionalHeader.ImageBase, reinterpret_cast<uintptr_t>(base));
  // The pointer must have moved with the image before it is followed.
  auto pointer = reinterpret_cast<const uint8_t*>(Export<const int* (*)()>(image.get(), "RelocatedPointer")());
  ASSERT_GE(pointer, base);
  ASSERT_LT(pointer, base + h.sizeOfImage);
  EXPECT_EQ(Export<int (*)()>(image.get(), "ReadThroughPointer")(), 4321);
  EXPECT_EQ(Export<HINSTANCE (*)()>(image.get(), "AttachedInstance")(), image->baseAddress);
}

// Wine accepts PAGE_NOCACHE in VirtualProtect but does not report it back.
bool ReportsNoCache() {
  return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") == nullptr;
}

TEST(MapImage, ProtectsEachSectionByItsFlags) {
  auto bytes = ReadLibrary("loadertest_target.dll");
  const auto h = Headers(bytes);
  // .rdata also marked not cached: PAGE_NOCACHE joins its read-only access.
  size_t rdataHeader = 0;
  for (const auto& s : h.sections) {
    if (std::strncmp(reinterpret_cast<const char*>(&bytes[s.headerOffset]), ".rdata", 8) == 0) rdataHeader = s.headerOffset;
  }
  ASSERT_NE(rdataHeader, 0u);
  Put32(bytes, rdataHeader + 36, Get32(bytes, rdataHeader + 36) | IMAGE_SCN_MEM_NOT_CACHED);

  Mapping image = Map(bytes);
  ASSERT_TRUE(image);
  const DWORD reported = ReportsNoCache() ? ~DWORD(0) : ~DWORD(PAGE_NOCACHE);
  const struct {
    const char* section;
    DWORD protection;
  } expected[] = {
      {".text", PAGE_EXECUTE_READ},
      {".rdata", PAGE_READONLY | PAGE_NOCACHE},
      {".data", PAGE_READWRITE},
      {".bss", PAGE_READWRITE},
  };
  for (const auto& e : expected) {
    const IMAGE_SECTION_HEADER* s = MappedSection(image.get(), e.section);
    ASSERT_NE(s, nullptr) << e.section;
    const auto info = Query(Base(image.get()) + s->VirtualAddress);
    EXPECT_EQ(info.State, DWORD(MEM_COMMIT)) << e.section;
    EXPECT_EQ(info.Protect, e.protection & reported) << e.section;
  }
  const IMAGE_SECTION_HEADER* reloc = MappedSection(image.get(), ".reloc");
  ASSERT_NE(reloc, nullptr);
  ASSERT_TRUE(reloc->Characteristics & IMAGE_SCN_MEM_DISCARDABLE);
  EXPECT_EQ(Query(Base(image.get()) + reloc->VirtualAddress).State, DWORD(MEM_RESERVE)) << "discarded";
}

TEST(MapImage, ASectionWithoutRawDataIsZeroedAndWritable) {
  const auto bytes = ReadLibrary("loadertest_target.dll");
  Mapping image = Map(bytes);
  ASSERT_TRUE(image);
  const IMAGE_SECTION_HEADER* bss = MappedSection(image.get(), ".bss");
  ASSERT_NE(bss, nullptr);
  ASSERT_EQ(bss->SizeOfRawData, 0u);
  char* scratch = Export<char* (*)()>(image.get(), "Scratch")();
  const size_t size = Export<size_t (*)()>(image.get(), "ScratchSize")();
  uint8_t* block = Base(image.get()) + bss->VirtualAddress;
  ASSERT_GE(reinterpret_cast<uint8_t*>(scratch), block);
  ASSERT_LE(reinterpret_cast<uint8_t*>(scratch) + size, block + Nt(image.get())->OptionalHeader.SizeOfImage);
  EXPECT_EQ(Query(scratch).Protect, DWORD(PAGE_READWRITE));
  EXPECT_EQ(std::vector<char>(scratch, scratch + size), std::vector<char>(size, 0));
  std::memset(scratch, 0x5A, size);
  EXPECT_EQ(scratch[size - 1], 0x5A);
}

TEST(MapImage, ResolvesImportsByNameAndOrdinal) {
  ASSERT_FALSE(IsLoaded("loadertest_exports.dll"));
  ASSERT_FALSE(IsLoaded("loadertest_second.dll"));
  const auto bytes = ReadLibrary("loadertest_importer.dll");
  {
    Mapping image = Map(bytes);
    ASSERT_TRUE(image);
    // The fixture must import OrdinalValue by its ordinal 7, not by name.
    bool byOrdinal = false;
    const auto& dir = Nt(image.get())->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    for (auto* d = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(Base(image.get()) + dir.VirtualAddress); d->Name; ++d) {
      if (std::string(reinterpret_cast<const char*>(Base(image.get()) + d->Name)) != "loadertest_exports.dll") continue;
      for (auto* t = reinterpret_cast<const IMAGE_THUNK_DATA*>(Base(image.get()) + d->OriginalFirstThunk); t->u1.Ordinal; ++t) {
        byOrdinal |= IMAGE_SNAP_BY_ORDINAL(t->u1.Ordinal) && IMAGE_ORDINAL(t->u1.Ordinal) == 7;
      }
    }
    ASSERT_TRUE(byOrdinal);

    EXPECT_EQ(Export<int (*)()>(image.get(), "SumOfImports")(), 101 + 707 + 202);
    const auto libraries = ImportLibraries(image.get());
    ASSERT_EQ(image->importCount, int(libraries.size()));
    for (int i = 0; i < image->importCount; ++i) {
      EXPECT_EQ(image->importHandles[i], GetModuleHandleA(libraries[i].c_str())) << libraries[i];
    }
    EXPECT_TRUE(IsLoaded("loadertest_exports.dll"));
    EXPECT_TRUE(IsLoaded("loadertest_second.dll"));
  }
  EXPECT_FALSE(IsLoaded("loadertest_exports.dll"));
  EXPECT_FALSE(IsLoaded("loadertest_second.dll"));
}

TEST(MapImage, AMissingImportFailsAndFreesWhatWasLoaded) {
  const auto bytes = ReadLibrary("loadertest_importer.dll");
  const auto h = Headers(bytes);
  // Damage whichever of our two libraries comes later, so that the other one
  // has been loaded when the load fails.
  std::vector<std::string> order;
  {
    Mapping image = Map(bytes);
    ASSERT_TRUE(image);
    order = ImportLibraries(image.get());
  }
  auto position = [&](const char* name) { return std::find(order.begin(), order.end(), name) - order.begin(); };
  const bool secondLast = position("loadertest_second.dll") > position("loadertest_exports.dll");
  const std::string library = secondLast ? "loadertest_second.dll" : "loadertest_exports.dll";
  const std::string function = secondLast ? "SecondValue" : "NamedValue";

  auto patch = [&](const std::string& text) {
    auto copy = bytes;
    auto at = std::search(copy.begin(), copy.end(), text.begin(), text.end());
    EXPECT_NE(at, copy.end()) << text;
    if (at != copy.end()) at[text.size() - 1] = 'Q';
    return copy;
  };
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"missing library", patch(library + '\0')},
      {"missing function", patch(function + '\0')},
  };
  const bool baseWasFree = IsFree(h.imageBase);
  for (const auto& c : cases) {
    EXPECT_FALSE(Map(c.bytes)) << c.name;
    EXPECT_FALSE(IsLoaded("loadertest_exports.dll")) << c.name;
    EXPECT_FALSE(IsLoaded("loadertest_second.dll")) << c.name;
    if (baseWasFree) {
      EXPECT_TRUE(IsFree(h.imageBase)) << c.name;
    }
  }
}

TEST(MapImage, AnEntryPointThatRefusesTheAttachGivesNone) {
  const auto bytes = ReadLibrary("loadertest_refuse.dll");
  const auto h = Headers(bytes);
  ASSERT_NE(h.sizeOfImage, 0u);
  ASSERT_TRUE(IsFree(h.imageBase));
  EXPECT_FALSE(Map(bytes));
  EXPECT_FALSE(IsLoaded("loadertest_exports.dll")) << "its import must be freed";
  EXPECT_TRUE(IsFree(h.imageBase));
}

TEST(UnmapImage, CallsTheDetachOnce) {
  const auto bytes = ReadLibrary("loadertest_target.dll");
  volatile LONG detaches = 0;
  Mapping image = Map(bytes);
  ASSERT_TRUE(image);
  Export<void (*)(volatile LONG*)>(image.get(), "CountDetachesIn")(&detaches);
  EXPECT_EQ(detaches, 0);
  image.reset();
  EXPECT_EQ(detaches, 1);
}

TEST(FindImageExport, MatchesNamesExactlyAndBoundsTheOrdinal) {
  auto bytes = ReadLibrary("loadertest_exports.dll");
  {
    Mapping image = Map(bytes);
    ASSERT_TRUE(image);
    auto named = Export<int (*)()>(image.get(), "NamedValue");
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named(), 101);
    for (const char* miss : {"namedvalue", "NAMEDVALUE", "NamedValu", "NamedValueX", "OrdinalValue"}) {
      EXPECT_EQ(lumo::FindImageExport(image.get(), miss), nullptr) << miss;
    }
  }
  // The name's ordinal index decides the function: 6 is OrdinalValue (ordinal
  // 7, base 1), 7 is one past NumberOfFunctions.
  const auto h = Headers(bytes);
  const size_t exports = FileOffset(h, h.exports.virtualAddress);
  ASSERT_NE(exports, 0u);
  ASSERT_EQ(Get32(bytes, exports + 20), 7u) << "NumberOfFunctions";
  ASSERT_EQ(Get32(bytes, exports + 24), 1u) << "NumberOfNames";
  const size_t ordinal = FileOffset(h, Get32(bytes, exports + 36));
  bytes[ordinal] = 6;
  {
    Mapping image = Map(bytes);
    ASSERT_TRUE(image);
    EXPECT_EQ(Export<int (*)()>(image.get(), "NamedValue")(), 707);
  }
  bytes[ordinal] = 7;
  Mapping image = Map(bytes);
  ASSERT_TRUE(image);
  EXPECT_EQ(lumo::FindImageExport(image.get(), "NamedValue"), nullptr);
}

TEST(MapImage, RefusesDamagedImagesWithoutFaulting) {
  const auto original = ReadLibrary("loadertest_target.dll");
  const auto h = Headers(original);
  ASSERT_NE(h.sizeOfImage, 0u);
  const size_t nt = h.ntOffset;
  const size_t table = h.sections.front().headerOffset;
  size_t rawEnd = 0;
  for (const auto& s : h.sections) rawEnd = std::max<size_t>(rawEnd, s.pointerToRawData + s.sizeOfRawData);
  const size_t imports = FileOffset(h, h.imports.virtualAddress);
  const size_t relocations = FileOffset(h, h.relocations.virtualAddress);
  ASSERT_NE(imports, 0u);
  ASSERT_NE(relocations, 0u);

  using Bytes = std::vector<uint8_t>;
  const struct {
    const char* name;
    std::function<void(Bytes&)> damage;
    bool relocate;  // take the preferred base, so the relocations are read
  } cases[] = {
      {"empty", [](Bytes& b) { b.clear(); }, false},
      {"no MZ", [](Bytes& b) { b[0] = 'X'; }, false},
      {"no PE signature", [&](Bytes& b) { b[nt + 2] = 'X'; }, false},
      {"cut inside the DOS header", [](Bytes& b) { b.resize(0x30); }, false},
      {"cut inside the signature", [&](Bytes& b) { b.resize(nt + 2); }, false},
      {"cut inside the file header", [&](Bytes& b) { b.resize(nt + 14); }, false},
      {"cut inside the optional header", [&](Bytes& b) { b.resize(nt + 24 + 60); }, false},
      {"cut inside the section table", [&](Bytes& b) { b.resize(table + 20); }, false},
      {"cut inside the last raw data", [&](Bytes& b) { b.resize(rawEnd - 1); }, false},
      {"raw data beyond the end", [&](Bytes& b) { Put32(b, table + 20, uint32_t(b.size() - 16)); }, false},
      {"relocations outside", [&](Bytes& b) { Put32(b, DirectoryOffset(h, 5), h.sizeOfImage - 8); }, false},
      {"imports outside", [&](Bytes& b) { Put32(b, DirectoryOffset(h, 1), h.sizeOfImage + 0x1000); }, false},
      {"import name outside", [&](Bytes& b) { Put32(b, imports + 12, 0x7FFFFFF0); }, false},
      {"import thunks outside", [&](Bytes& b) { Put32(b, imports, 0x7FFFFFF0); }, false},
      {"relocation block of size 0", [&](Bytes& b) { Put32(b, relocations + 4, 0); }, true},
      {"relocation block outside", [&](Bytes& b) { Put32(b, relocations, h.sizeOfImage); }, true},
  };
  for (const auto& c : cases) {
    Bytes bytes = original;
    c.damage(bytes);
    std::unique_ptr<Reservation> taken;
    if (c.relocate) {
      taken = std::make_unique<Reservation>(h.imageBase, h.sizeOfImage);
      ASSERT_TRUE(taken->held()) << c.name;
    }
    EXPECT_FALSE(Map(bytes)) << c.name;
    if (!c.relocate) {
      EXPECT_TRUE(IsFree(h.imageBase)) << c.name;
    }
  }
}

}  // namespace
