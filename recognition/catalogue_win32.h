// Building a console variant's template set from the catalogue: pictures
// from the embedded images, texts drawn in the game's font, and on the WIN7+
// console the texts that come from its own images.
#pragma once

#include <map>
#include <string>

#include "recognition/catalogue.h"
#include "recognition/picture_template.h"
#include "recognition/text_template.h"
#include "recognition/text_template_win32.h"

namespace lumo {

// One console variant's templates, by catalogue name. A template whose
// build failed is present but empty, and never matches.
struct TemplateSet {
  ConsoleVariant variant = ConsoleVariant::XP;
  std::map<std::string, PictureTemplate> pictures;
  std::map<std::string, TextTemplate> texts;

  // The template of that name; an empty one (which never matches) for a
  // name the variant does not have.
  const PictureTemplate& Picture(const std::string& name) const;
  const TextTemplate& Text(const std::string& name) const;
};

// The font request of a text template of the catalogue.
TextStyle StyleFor(const TextEntry& entry);

// Builds every template of the variant, in the catalogue's order: the
// pictures, the drawn texts, then on WIN7+ the texts from its own images
// and pic_exp_button (txt_can_levy: drawn first, then rebuilt from its
// image). Build results are not reported.
TemplateSet BuildTemplateSet(ConsoleVariant variant);

}  // namespace lumo
