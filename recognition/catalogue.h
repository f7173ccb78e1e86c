// The template catalogue: every template the game routines search for, by
// name, with what each console variant builds it from. Pure data; building
// the templates is the Win32 layer's (recognition/catalogue_win32.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/console_variant.h"

namespace lumo {

// The game's font for every text template.
extern const char kGameFont[];  // "宋体", UTF-8

// How the WIN7+ console builds a text template.
enum class Win7Text {
  kSame,               // drawn with the same arguments as on XP
  kImage,              // from its own image, pixels in `ink`
  kDrawnThenImage,     // drawn first, then rebuilt from its image
  kNotBuilt,           // absent on WIN7+ (pic_exp_button takes its place)
};

struct TextEntry {
  const char* name;
  const char* text;     // UTF-8
  int32_t height;       // character height in pixels
  bool bold;
  int32_t extra;        // extra pixels between characters
  Win7Text win7;
  int32_t imageWidth;   // WIN7+ image, when there is one
  int32_t imageHeight;
  uint32_t ink;         // colour reference 0x00BBGGRR of the image's ink
  const char* imageText;  // what the WIN7+ image shows (UTF-8), when it has an image
};

enum class PictureConsoles { kBoth, kWin7Only };

struct PictureEntry {
  const char* name;
  int32_t width;
  int32_t height;
  uint32_t mask;        // colour reference 0x00BBGGRR
  int32_t level;        // tolerance level handed to the builder (0 = default)
  PictureConsoles consoles;
  int32_t win7Width;    // the WIN7+ console's own image; 0 when it uses the common one
  int32_t win7Height;
};

// In building order.
const std::vector<TextEntry>& TextCatalogue();
const std::vector<PictureEntry>& PictureCatalogue();

// nullptr for names that are not in the catalogue.
const TextEntry* FindTextEntry(const std::string& name);
const PictureEntry* FindPictureEntry(const std::string& name);

// Whether the variant has a picture or text template of that name at all.
bool VariantHasPicture(const PictureEntry& entry, ConsoleVariant variant);
bool VariantHasText(const TextEntry& entry, ConsoleVariant variant);

// A template image carried by the program: a complete 24-bit BMP file.
struct EmbeddedImage {
  const char* path;  // "pic_close_x_button" or "win7/pic_coord_digit_5", no extension
  const unsigned char* bytes;
  std::size_t size;
};

// Every embedded template image.
const std::vector<EmbeddedImage>& EmbeddedImages();

// The image of `name` as `variant` uses it: the variant's own image when it
// has one, otherwise the common one; nullptr when there is none.
const EmbeddedImage* ImageFor(const std::string& name, ConsoleVariant variant);

}  // namespace lumo
