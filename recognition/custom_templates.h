// Templates a player supplies: BMP files in a folder beside the executable
// that replace catalogue templates when the game redraws a button or
// recolours a text. This file holds the rules (which file names and bytes
// are taken, and the log lines); reading the folder and building the
// templates is the Win32 layer's (recognition/custom_templates_win32.h).
//
//   <name>.bmp         replaces the picture template <name>
//   <name>@RRGGBB.bmp  replaces the text template <name> with the pixels of
//                      colour RRGGBB (red first, as image editors write it)
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/console_variant.h"

namespace lumo {

// The folder beside the executable.
extern const char* const kCustomTemplateFolder;  // "templates"

// A file is at most the game window's size (the game's stage).
constexpr int32_t kCustomTemplateMaxWidth = 1000;
constexpr int32_t kCustomTemplateMaxHeight = 600;
// Bytes of the largest file taken: a 24-bit BMP of that size, with room for
// a colour table; larger files are refused unread.
constexpr uint64_t kCustomTemplateMaxBytes =
    54 + 1024 + uint64_t((kCustomTemplateMaxWidth * 3 + 3) / 4 * 4) * kCustomTemplateMaxHeight;

enum class CustomKind { kPicture, kText };

// What a file name asks for.
struct CustomTemplateName {
  CustomKind kind = CustomKind::kPicture;
  std::string name;  // catalogue name
  uint32_t ink = 0;  // colour reference 0x00BBGGRR (texts)
};

// Reads a file name (UTF-8, without folder) for `variant`. False with the
// reason (UTF-8, for the log line) for a name that is not a template of the
// variant, a missing or malformed colour, or another extension than .bmp.
bool ParseCustomTemplateName(const std::string& fileName, ConsoleVariant variant,
                             CustomTemplateName& parsed, std::string& reason);

// Checks a file's bytes: a complete 24-bit uncompressed BMP within the
// window size, whose header's size field is then set to the file's size
// (editors differ in what they write there). False with the reason
// otherwise.
bool CheckCustomTemplateBytes(std::vector<uint8_t>& file, std::string& reason);

// The reason for a file larger than kCustomTemplateMaxBytes.
std::string TooLargeFileReason();

// "]已载入自定义模板N个" and "]自定义模板无效：<file>：<reason>".
std::string CustomTemplatesLoadedLine(int count);
std::string CustomTemplateRefusedLine(const std::string& fileName, const std::string& reason);

// "RRGGBB" of a colour reference 0x00BBGGRR.
std::string ColourName(uint32_t colourRef);

}  // namespace lumo
