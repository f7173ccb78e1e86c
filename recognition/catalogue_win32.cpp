#include "recognition/catalogue_win32.h"

#include "recognition/picture_template_win32.h"

namespace lumo {

namespace {

const PictureTemplate kNoPicture;
const TextTemplate kNoText;

void BuildPictureFromCatalogue(TemplateSet& set, const PictureEntry& entry) {
  PictureTemplate& tpl = set.pictures[entry.name];
  if (const EmbeddedImage* image = ImageFor(entry.name, set.variant))
    BuildPictureTemplate(tpl, image->bytes, image->size, entry.mask, entry.level);
}

void BuildTextFromImage(TemplateSet& set, const TextEntry& entry) {
  TextTemplate& tpl = set.texts[entry.name];
  if (const EmbeddedImage* image = ImageFor(entry.name, ConsoleVariant::Win7))
    BuildGlyphTemplateFromImage(tpl, image->bytes, image->size, entry.ink);
}

}  // namespace

const PictureTemplate& TemplateSet::Picture(const std::string& name) const {
  auto found = pictures.find(name);
  return found == pictures.end() ? kNoPicture : found->second;
}

const TextTemplate& TemplateSet::Text(const std::string& name) const {
  auto found = texts.find(name);
  return found == texts.end() ? kNoText : found->second;
}

TextStyle StyleFor(const TextEntry& entry) {
  TextStyle style;
  style.size = -entry.height;
  style.bold = entry.bold ? 1 : 0;
  style.extraSpacing = entry.extra;
  return style;
}

TemplateSet BuildTemplateSet(ConsoleVariant variant) {
  TemplateSet set;
  set.variant = variant;
  const bool win7 = variant == ConsoleVariant::Win7;

  // Pictures; pic_exp_button, the WIN7+ console's own, comes last.
  for (const PictureEntry& entry : PictureCatalogue())
    if (entry.consoles == PictureConsoles::kBoth) BuildPictureFromCatalogue(set, entry);

  // Texts drawn in the game's font.
  for (const TextEntry& entry : TextCatalogue()) {
    const bool drawn = !win7 || entry.win7 == Win7Text::kSame ||
                       entry.win7 == Win7Text::kDrawnThenImage;
    if (drawn) BuildTextTemplate(set.texts[entry.name], entry.text, kGameFont, StyleFor(entry));
  }
  if (!win7) return set;

  // The WIN7+ console's texts from its own images. An image that cannot be
  // read leaves a drawn template as it was, and an image-only one empty.
  for (const TextEntry& entry : TextCatalogue())
    if (entry.win7 == Win7Text::kImage || entry.win7 == Win7Text::kDrawnThenImage)
      BuildTextFromImage(set, entry);
  for (const PictureEntry& entry : PictureCatalogue())
    if (entry.consoles == PictureConsoles::kWin7Only) BuildPictureFromCatalogue(set, entry);
  return set;
}

}  // namespace lumo
