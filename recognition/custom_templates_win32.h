// Reading the player's template folder into a console's template set: each
// file that passes replaces its catalogue template, each that does not is
// reported and leaves the built-in one in place.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "recognition/catalogue_win32.h"
#include "recognition/custom_templates.h"

namespace lumo {

struct CustomTemplateReport {
  struct Loaded {
    std::string file;  // UTF-8, without folder
    CustomTemplateName what;
  };
  std::vector<Loaded> loaded;                                // in file name order
  std::vector<std::pair<std::string, std::string>> refused;  // file, reason

  // The console's lines: the count when any file was loaded, then one line
  // per refused file; none for a missing or empty folder.
  std::vector<std::string> LogLines() const;
  // The file that replaced `name`, or null.
  const Loaded* For(const std::string& name) const;
};

// "<folder of the executable>\templates".
std::wstring CustomTemplateFolder();

// Reads every file of `folder` (a missing folder is an empty one), in file
// name order, and replaces the templates of `set` the files stand for.
CustomTemplateReport ApplyCustomTemplates(TemplateSet& set, const std::wstring& folder);

}  // namespace lumo
