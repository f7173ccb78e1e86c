// The portable half of the loader over synthetic images of both widths.
#include "startup/image_loader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using lumo::DataDirectory;
using lumo::ImageHeaders;
using lumo::ImageWidth;

void Put16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
  b[at] = uint8_t(v);
  b[at + 1] = uint8_t(v >> 8);
}
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}
void Put64(std::vector<uint8_t>& b, size_t at, uint64_t v) {
  Put32(b, at, uint32_t(v));
  Put32(b, at + 4, uint32_t(v >> 32));
}
uint32_t Get32(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
uint64_t Get64(const std::vector<uint8_t>& b, size_t at) {
  return uint64_t(Get32(b, at)) | uint64_t(Get32(b, at + 4)) << 32;
}

// A small well-formed library image laid out like a linker's output:
// headers in 0x400 bytes, three sections 0x1000 apart, the last without raw
// data, imports and relocations inside .data.
struct SyntheticImage {
  static constexpr size_t kNt = 0x80;
  ImageWidth width;
  std::vector<uint8_t> bytes;
  size_t optional = kNt + 24;
  size_t optionalSize() const { return width == ImageWidth::k64 ? 240 : 224; }
  size_t directories() const { return optional + (width == ImageWidth::k64 ? 112 : 96); }
  size_t sectionTable() const { return optional + optionalSize(); }
  size_t section(int i) const { return sectionTable() + 40 * size_t(i); }

  explicit SyntheticImage(ImageWidth w) : width(w), bytes(0x800, 0) {
    bytes[0] = 'M';
    bytes[1] = 'Z';
    Put32(bytes, 0x3C, kNt);
    std::memcpy(&bytes[kNt], "PE\0\0", 4);
    Put16(bytes, kNt + 4, w == ImageWidth::k64 ? 0x8664 : 0x14C);
    Put16(bytes, kNt + 6, 3);
    Put16(bytes, kNt + 20, uint16_t(optionalSize()));
    Put16(bytes, optional, w == ImageWidth::k64 ? 0x20B : 0x10B);
    Put32(bytes, optional + 8, 0x200);   // SizeOfInitializedData
    Put32(bytes, optional + 12, 0x1000); // SizeOfUninitializedData
    Put32(bytes, optional + 16, 0x1010); // AddressOfEntryPoint
    if (w == ImageWidth::k64) {
      Put64(bytes, optional + 24, 0x3F0000000ull);
    } else {
      Put32(bytes, optional + 28, 0x10000000);
    }
    Put32(bytes, optional + 32, 0x1000);  // SectionAlignment
    Put32(bytes, optional + 36, 0x200);   // FileAlignment
    Put32(bytes, optional + 56, 0x4000);  // SizeOfImage
    Put32(bytes, optional + 60, 0x400);   // SizeOfHeaders
    Put32(bytes, directories() - 4, 16);  // NumberOfRvaAndSizes
    SetDirectory(lumo::kImportDirectory, 0x2000, 0x28);
    SetDirectory(lumo::kRelocationDirectory, 0x2100, 0x0C);
    AddSection(0, ".text", 0x1000, 0x200, 0x400, 0x60000020);
    AddSection(1, ".data", 0x2000, 0x200, 0x600, 0xC0000040);
    AddSection(2, ".bss", 0x3000, 0, 0, 0xC0000080);
  }
  void SetDirectory(int index, uint32_t rva, uint32_t size) {
    Put32(bytes, directories() + 8 * size_t(index), rva);
    Put32(bytes, directories() + 8 * size_t(index) + 4, size);
  }
  void AddSection(int i, const char* name, uint32_t rva, uint32_t raw, uint32_t pointer, uint32_t flags) {
    std::memcpy(&bytes[section(i)], name, std::strlen(name));
    Put32(bytes, section(i) + 8, raw);
    Put32(bytes, section(i) + 12, rva);
    Put32(bytes, section(i) + 16, raw);
    Put32(bytes, section(i) + 20, pointer);
    Put32(bytes, section(i) + 36, flags);
  }
  std::optional<ImageHeaders> Parse() const {
    return lumo::ParseImageHeaders(bytes.data(), bytes.size(), width);
  }
};

class BothWidths : public testing::TestWithParam<ImageWidth> {};
INSTANTIATE_TEST_SUITE_P(Loader, BothWidths, testing::Values(ImageWidth::k32, ImageWidth::k64),
                         [](const auto& info) { return info.param == ImageWidth::k64 ? "PE32plus" : "PE32"; });

TEST_P(BothWidths, ParsesTheFieldsTheLoaderUses) {
  SyntheticImage image(GetParam());
  const auto h = image.Parse();
  ASSERT_TRUE(h);
  EXPECT_EQ(h->ntOffset, SyntheticImage::kNt);
  EXPECT_EQ(h->imageBase, GetParam() == ImageWidth::k64 ? 0x3F0000000ull : 0x10000000ull);
  EXPECT_EQ(h->sizeOfImage, 0x4000u);
  EXPECT_EQ(h->sizeOfHeaders, 0x400u);
  EXPECT_EQ(h->sectionAlignment, 0x1000u);
  EXPECT_EQ(h->addressOfEntryPoint, 0x1010u);
  EXPECT_EQ(h->imports.virtualAddress, 0x2000u);
  EXPECT_EQ(h->relocations.size, 0x0Cu);
  EXPECT_EQ(h->exports.size, 0u);
  ASSERT_EQ(h->sections.size(), 3u);
  EXPECT_EQ(h->sections[1].pointerToRawData, 0x600u);
  EXPECT_EQ(h->sections[1].headerOffset, image.section(1));
  EXPECT_EQ(h->sections[2].sizeOfRawData, 0u);
  // The copy's ImageBase is rewritten at this offset: 8 bytes wide in PE32+.
  if (GetParam() == ImageWidth::k64) {
    EXPECT_EQ(Get64(image.bytes, h->imageBaseOffset), 0x3F0000000ull);
  } else {
    EXPECT_EQ(Get32(image.bytes, h->imageBaseOffset), 0x10000000u);
  }
}

TEST_P(BothWidths, RefusesTheOtherWidth) {
  SyntheticImage image(GetParam());
  const ImageWidth other = GetParam() == ImageWidth::k64 ? ImageWidth::k32 : ImageWidth::k64;
  EXPECT_FALSE(lumo::ParseImageHeaders(image.bytes.data(), image.bytes.size(), other));
}

TEST_P(BothWidths, RefusesDamagedHeaders) {
  struct Case {
    const char* name;
    std::function<void(SyntheticImage&)> damage;
  };
  const size_t nt = SyntheticImage::kNt;
  const std::vector<Case> cases = {
      {"no MZ", [](SyntheticImage& i) { i.bytes[1] = 'X'; }},
      {"no PE signature", [](SyntheticImage& i) { i.bytes[nt + 3] = 1; }},
      {"NT offset beyond the end", [](SyntheticImage& i) { Put32(i.bytes, 0x3C, 0xFFFFFFF0); }},
      {"cut inside the DOS header", [](SyntheticImage& i) { i.bytes.resize(0x3C); }},
      {"cut inside the signature", [](SyntheticImage& i) { i.bytes.resize(nt + 2); }},
      {"cut inside the file header", [](SyntheticImage& i) { i.bytes.resize(nt + 14); }},
      {"cut inside the optional header", [](SyntheticImage& i) { i.bytes.resize(i.optional + 60); }},
      {"cut inside the section table", [](SyntheticImage& i) { i.bytes.resize(i.section(2) + 20); }},
      {"cut inside a section's raw data", [](SyntheticImage& i) { i.bytes.resize(0x700); }},
      {"optional header too short", [](SyntheticImage& i) { Put16(i.bytes, nt + 20, 0x40); }},
      {"section table beyond SizeOfHeaders", [](SyntheticImage& i) { Put32(i.bytes, i.optional + 60, 0x100); }},
      {"SizeOfHeaders beyond the image", [](SyntheticImage& i) { Put32(i.bytes, i.optional + 60, 0x900); }},
      {"no SizeOfImage", [](SyntheticImage& i) { Put32(i.bytes, i.optional + 56, 0); }},
      {"raw data beyond the end", [](SyntheticImage& i) { Put32(i.bytes, i.section(1) + 20, 0x7F0); }},
      {"raw data pointer wrapping", [](SyntheticImage& i) { Put32(i.bytes, i.section(1) + 20, 0xFFFFFF00); }},
      {"section beyond SizeOfImage", [](SyntheticImage& i) { Put32(i.bytes, i.section(1) + 12, 0x3F00); }},
      {"empty section beyond SizeOfImage", [](SyntheticImage& i) { Put32(i.bytes, i.section(2) + 12, 0x3800); }},
      {"imports outside", [](SyntheticImage& i) { i.SetDirectory(lumo::kImportDirectory, 0x3FF0, 0x28); }},
      {"relocations outside", [](SyntheticImage& i) { i.SetDirectory(lumo::kRelocationDirectory, 0xFFFFFFF8, 0x10); }},
      {"entry point outside", [](SyntheticImage& i) { Put32(i.bytes, i.optional + 16, 0x4000); }},
  };
  for (const Case& c : cases) {
    SyntheticImage image(GetParam());
    ASSERT_TRUE(image.Parse()) << "before: " << c.name;
    c.damage(image);
    EXPECT_FALSE(image.Parse()) << c.name;
  }
}

TEST(ImageHeaders, DirectoriesBeyondTheDeclaredCountAreAbsent) {
  SyntheticImage image(ImageWidth::k32);
  Put32(image.bytes, image.directories() - 4, 2);  // exports and imports only
  const auto h = image.Parse();
  ASSERT_TRUE(h);
  EXPECT_EQ(h->imports.size, 0x28u);
  EXPECT_EQ(h->relocations.size, 0u);
}

// Relocation: a mapped range of 0x3000 bytes with one relocation block.
struct RelocationCase {
  ImageWidth width;
  std::vector<uint16_t> entries;
};

ImageHeaders RelocationHeaders(ImageWidth width, uint32_t size) {
  ImageHeaders h;
  h.width = width;
  h.relocations = {0x2000, size};
  return h;
}

void PutBlock(std::vector<uint8_t>& mapped, size_t at, uint32_t page, const std::vector<uint16_t>& entries) {
  Put32(mapped, at, page);
  Put32(mapped, at + 4, uint32_t(8 + 2 * entries.size()));
  for (size_t i = 0; i < entries.size(); ++i) Put16(mapped, at + 8 + 2 * i, entries[i]);
}

TEST(Relocation, AppliesOnlyTheWidthsOwnAbsoluteType) {
  // Entries at page 0x1000: +0x10 type 3, +0x20 type 10, +0x30 type 0 (padding).
  const std::vector<uint16_t> entries = {0x3010, 0xA020, 0x0030, 0x0000};
  for (ImageWidth width : {ImageWidth::k32, ImageWidth::k64}) {
    std::vector<uint8_t> mapped(0x3000, 0);
    PutBlock(mapped, 0x2000, 0x1000, entries);
    Put64(mapped, 0x1010, 0x10001234);
    Put64(mapped, 0x1020, 0x3F0005678ull);
    Put64(mapped, 0x1030, 0x10000030);
    const uint64_t delta = width == ImageWidth::k64 ? 0x7FFE00000000ull : 0x00F00000;
    ASSERT_TRUE(lumo::ApplyRelocations(mapped.data(), mapped.size(),
                                       RelocationHeaders(width, uint32_t(8 + 2 * entries.size())), delta));
    if (width == ImageWidth::k32) {
      EXPECT_EQ(Get64(mapped, 0x1010), 0x10F01234u) << "32-bit entry, upper bytes untouched";
      EXPECT_EQ(Get64(mapped, 0x1020), 0x3F0005678ull);
    } else {
      EXPECT_EQ(Get64(mapped, 0x1010), 0x10001234u);
      EXPECT_EQ(Get64(mapped, 0x1020), 0x3F0005678ull + 0x7FFE00000000ull);
    }
    EXPECT_EQ(Get64(mapped, 0x1030), 0x10000030u);
  }
}

TEST(Relocation, WalksEveryBlockAndStopsAtAnEmptyPage) {
  std::vector<uint8_t> mapped(0x3000, 0);
  PutBlock(mapped, 0x2000, 0x1000, {0x3004, 0x3008});
  PutBlock(mapped, 0x200C, 0x2800, {0x3000, 0x0000});
  // A zero page ends the walk even inside the directory; this one would fault.
  PutBlock(mapped, 0x2018, 0, {0x3FFF, 0x3FFF});
  Put32(mapped, 0x1004, 1);
  Put32(mapped, 0x1008, 2);
  Put32(mapped, 0x2800, 3);
  ASSERT_TRUE(lumo::ApplyRelocations(mapped.data(), mapped.size(), RelocationHeaders(ImageWidth::k32, 0x24), 0x100));
  EXPECT_EQ(Get32(mapped, 0x1004), 0x101u);
  EXPECT_EQ(Get32(mapped, 0x1008), 0x102u);
  EXPECT_EQ(Get32(mapped, 0x2800), 0x103u);
}

TEST(Relocation, RefusesDamagedBlocks) {
  struct Case {
    const char* name;
    uint32_t page;
    uint32_t blockSize;
    uint16_t entry;
    uint32_t directorySize;
  };
  const Case cases[] = {
      {"block shorter than its header", 0x1000, 0, 0x3000, 0x10},
      {"block beyond the directory", 0x1000, 0x40, 0x3000, 0x10},
      {"address beyond the mapped range", 0x2FF0, 0x0C, 0x3010, 0x0C},
      {"64-bit address across the end", 0x2FF8, 0x0C, 0xA004, 0x0C},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> mapped(0x3000, 0);
    Put32(mapped, 0x2000, c.page);
    Put32(mapped, 0x2004, c.blockSize);
    Put16(mapped, 0x2008, c.entry);
    const ImageWidth width = (c.entry >> 12) == 10 ? ImageWidth::k64 : ImageWidth::k32;
    EXPECT_FALSE(lumo::ApplyRelocations(mapped.data(), mapped.size(), RelocationHeaders(width, c.directorySize), 1))
        << c.name;
  }
}

// Imports: a resolver that knows two libraries and records what was asked.
class FakeResolver : public lumo::ImportResolver {
 public:
  std::map<std::string, std::map<std::string, uint64_t>> byName = {
      {"one.dll", {{"Alpha", 0x7FF600001000ull}, {"Beta", 0x7FF600002000ull}}},
      {"two.dll", {{"Gamma", 0x7FF700001000ull}}},
  };
  std::map<std::string, std::map<uint16_t, uint64_t>> byOrdinal = {{"two.dll", {{7, 0x7FF700007000ull}}}};
  std::vector<std::string> loaded;

  void* LoadImportLibrary(const char* name) override {
    if (!byName.count(name)) return nullptr;
    loaded.push_back(name);
    return reinterpret_cast<void*>(uintptr_t(loaded.size()));  // 1-based position
  }
  const std::string& Library(void* handle) const { return loaded[reinterpret_cast<uintptr_t>(handle) - 1]; }
  uint64_t FindFunctionByName(void* library, const char* name) override {
    const auto& functions = byName[Library(library)];
    auto it = functions.find(name);
    return it == functions.end() ? 0 : it->second;
  }
  uint64_t FindFunctionByOrdinal(void* library, uint16_t ordinal) override {
    const auto& functions = byOrdinal[Library(library)];
    auto it = functions.find(ordinal);
    return it == functions.end() ? 0 : it->second;
  }
};

// Descriptors at 0x1000; names at 0x1200; name tables at 0x1400 and 0x1500;
// address tables at 0x1600 and 0x1700. The second library has no separate
// name table (OriginalFirstThunk 0): its address table holds the names.
struct ImportImage {
  ImageWidth width;
  std::vector<uint8_t> mapped = std::vector<uint8_t>(0x2000, 0);
  ImageHeaders headers;
  size_t thunk() const { return width == ImageWidth::k64 ? 8 : 4; }
  uint64_t ordinal(uint16_t n) const { return (width == ImageWidth::k64 ? 1ull << 63 : 1ull << 31) | n; }
  void PutThunk(size_t at, uint64_t v) {
    if (width == ImageWidth::k64) Put64(mapped, at, v); else Put32(mapped, at, uint32_t(v));
  }
  uint64_t GetThunk(size_t at) const { return width == ImageWidth::k64 ? Get64(mapped, at) : Get32(mapped, at); }

  explicit ImportImage(ImageWidth w) : width(w) {
    headers.width = w;
    headers.imports = {0x1000, 60};
    auto text = [&](size_t at, const char* s) { std::memcpy(&mapped[at], s, std::strlen(s) + 1); };
    text(0x1200, "one.dll");
    text(0x1210, "two.dll");
    text(0x1222, "Alpha");  // hint at 0x1220
    text(0x1232, "Beta");
    text(0x1242, "Gamma");
    Put32(mapped, 0x1000, 0x1400);
    Put32(mapped, 0x100C, 0x1200);
    Put32(mapped, 0x1010, 0x1600);
    Put32(mapped, 0x1014, 0);
    Put32(mapped, 0x1020, 0x1210);
    Put32(mapped, 0x1024, 0x1700);
    PutThunk(0x1400, 0x1220);
    PutThunk(0x1400 + thunk(), 0x1230);
    PutThunk(0x1700, ordinal(7));
    PutThunk(0x1700 + thunk(), 0x1240);
  }
};

TEST_P(BothWidths, ResolvesImportsByNameAndOrdinal) {
  ImportImage image(GetParam());
  FakeResolver resolver;
  ASSERT_TRUE(lumo::ResolveImports(image.mapped.data(), image.mapped.size(), image.headers, resolver));
  EXPECT_EQ(resolver.loaded, (std::vector<std::string>{"one.dll", "two.dll"}));
  const size_t t = image.thunk();
  const bool wide = GetParam() == ImageWidth::k64;
  // PE32 address tables hold the low 32 bits; that is all a 32-bit process has.
  auto expect = [&](uint64_t v) { return wide ? v : uint32_t(v); };
  EXPECT_EQ(image.GetThunk(0x1600), expect(0x7FF600001000ull));
  EXPECT_EQ(image.GetThunk(0x1600 + t), expect(0x7FF600002000ull));
  EXPECT_EQ(image.GetThunk(0x1700), expect(0x7FF700007000ull));
  EXPECT_EQ(image.GetThunk(0x1700 + t), expect(0x7FF700001000ull));
}

TEST_P(BothWidths, ImportFailures) {
  struct Case {
    const char* name;
    std::function<void(ImportImage&)> damage;
    std::vector<std::string> loadedBeforeFailing;
  };
  const std::vector<Case> cases = {
      {"missing library", [](ImportImage& i) { i.mapped[0x1210] = 'X'; }, {"one.dll"}},
      {"missing function", [](ImportImage& i) { i.mapped[0x1242] = 'g'; }, {"one.dll", "two.dll"}},
      {"missing ordinal", [](ImportImage& i) { i.PutThunk(0x1700, i.ordinal(8)); }, {"one.dll", "two.dll"}},
      {"library name outside", [](ImportImage& i) { Put32(i.mapped, 0x100C, 0x2000); }, {}},
      {"library name unterminated", [](ImportImage& i) {
         Put32(i.mapped, 0x100C, 0x1FFC);
         std::memset(&i.mapped[0x1FFC], 'a', 4);
       }, {}},
      {"function name outside", [](ImportImage& i) { i.PutThunk(0x1400, 0x1FFF); }, {"one.dll"}},
      {"name table outside", [](ImportImage& i) { Put32(i.mapped, 0x1000, 0x1FFE); }, {"one.dll"}},
      {"address table outside", [](ImportImage& i) { Put32(i.mapped, 0x1010, 0x1FFE); }, {"one.dll"}},
      {"descriptors run out of the image", [](ImportImage& i) {
         // The last descriptor that fits is a real one; its successor is outside.
         i.headers.imports = {0x1FEC, 0x14};
         Put32(i.mapped, 0x1FEC, 0x1400);
         Put32(i.mapped, 0x1FEC + 12, 0x1200);
         Put32(i.mapped, 0x1FEC + 16, 0x1600);
       }, {"one.dll"}},
  };
  for (const Case& c : cases) {
    ImportImage image(GetParam());
    c.damage(image);
    FakeResolver resolver;
    EXPECT_FALSE(lumo::ResolveImports(image.mapped.data(), image.mapped.size(), image.headers, resolver)) << c.name;
    EXPECT_EQ(resolver.loaded, c.loadedBeforeFailing) << c.name;
  }
}

// Exports: directory at 0x100, two names, three functions.
struct ExportImage {
  std::vector<uint8_t> mapped = std::vector<uint8_t>(0x1000, 0);
  DataDirectory directory{0x100, 0x100};
  ExportImage() {
    Put32(mapped, 0x100 + 20, 3);      // NumberOfFunctions
    Put32(mapped, 0x100 + 24, 2);      // NumberOfNames
    Put32(mapped, 0x100 + 28, 0x200);  // AddressOfFunctions
    Put32(mapped, 0x100 + 32, 0x300);  // AddressOfNames
    Put32(mapped, 0x100 + 36, 0x400);  // AddressOfNameOrdinals
    Put32(mapped, 0x200, 0x1111);
    Put32(mapped, 0x204, 0x2222);
    Put32(mapped, 0x208, 0x3333);
    Put32(mapped, 0x300, 0x500);
    Put32(mapped, 0x304, 0x510);
    Put16(mapped, 0x400, 2);
    Put16(mapped, 0x402, 0);
    std::memcpy(&mapped[0x500], "SkinH_AttachRes", 16);
    std::memcpy(&mapped[0x510], "Other", 6);
  }
  uint32_t Find(const char* name) const { return lumo::FindExportAddress(mapped.data(), mapped.size(), directory, name); }
};

TEST(Exports, FindsExactNamesOnly) {
  ExportImage image;
  EXPECT_EQ(image.Find("SkinH_AttachRes"), 0x3333u);
  EXPECT_EQ(image.Find("Other"), 0x1111u);
  for (const char* miss : {"skinh_attachres", "SKINH_ATTACHRES", "SkinH_Attach", "SkinH_AttachResX", "", "Othe"}) {
    EXPECT_EQ(image.Find(miss), 0u) << miss;
  }
}

TEST(Exports, DamagedOrEmptyTablesGiveZero) {
  struct Case {
    const char* name;
    std::function<void(ExportImage&)> change;
  };
  const std::vector<Case> cases = {
      {"ordinal at NumberOfFunctions", [](ExportImage& i) { Put16(i.mapped, 0x400, 3); }},
      {"no directory", [](ExportImage& i) { i.directory.size = 0; }},
      {"no names", [](ExportImage& i) { Put32(i.mapped, 0x100 + 24, 0); }},
      {"no functions", [](ExportImage& i) { Put32(i.mapped, 0x100 + 20, 0); }},
      {"directory outside", [](ExportImage& i) { i.directory.virtualAddress = 0xFF0; }},
      {"name table outside", [](ExportImage& i) { Put32(i.mapped, 0x100 + 32, 0xFFC); }},
      {"ordinal table outside", [](ExportImage& i) { Put32(i.mapped, 0x100 + 36, 0xFFFFFFFF); }},
      {"function table outside", [](ExportImage& i) { Put32(i.mapped, 0x100 + 28, 0xFFC); }},
  };
  for (const Case& c : cases) {
    ExportImage image;
    c.change(image);
    EXPECT_EQ(image.Find("SkinH_AttachRes"), 0u) << c.name;
  }
}

TEST(Exports, ANameRunningToTheEndOfTheImageIsNoMatch) {
  ExportImage image;
  Put32(image.mapped, 0x300, 0x1000 - 15);
  std::memcpy(&image.mapped[0x1000 - 15], "SkinH_AttachRes", 15);  // no room for the terminator
  EXPECT_EQ(image.Find("SkinH_AttachRes"), 0u);
  EXPECT_EQ(image.Find("Other"), 0x1111u);
}

}  // namespace
