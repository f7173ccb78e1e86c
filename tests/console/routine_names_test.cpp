// Every control and template name the product code uses exists: the names
// are read from the sources themselves (every string literal of routines/,
// engine/ and console/ that has the shape of a control or template name), so
// a name added or misspelt anywhere is checked without a list to keep in
// step. Each control name must be in the console layout; each template name
// must be in the catalogue and built by both consoles, unless the file asks
// which console it plays on (a template of one console only). The settings
// file's controls, made from a prefix and a number, are checked from its
// table.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "console/console_layout.h"
#include "console/settings_values.h"
#include "recognition/catalogue.h"

namespace lumo {
namespace {

namespace fs = std::filesystem;

// The string literals of C++ source text, comments left out. Escapes are
// kept as written; names never contain any.
std::vector<std::string> StringLiterals(const std::string& source) {
  std::vector<std::string> literals;
  size_t i = 0;
  while (i < source.size()) {
    if (source.compare(i, 2, "//") == 0) {
      i = source.find('\n', i);
      if (i == std::string::npos) break;
    } else if (source.compare(i, 2, "/*") == 0) {
      i = source.find("*/", i + 2);
      if (i == std::string::npos) break;
      i += 2;
    } else if (source[i] == '\'') {  // a character literal, '"' among them
      size_t end = i + 1;
      while (end < source.size() && source[end] != '\'') end += source[end] == '\\' ? 2 : 1;
      i = end + 1;
    } else if (source[i] == '"') {
      size_t end = i + 1;
      while (end < source.size() && source[end] != '"') end += source[end] == '\\' ? 2 : 1;
      literals.push_back(source.substr(i + 1, end - i - 1));
      i = end + 1;
    } else {
      ++i;
    }
  }
  return literals;
}

const std::regex kControlName("(选择框|单选框|组合框|编辑框|标签|按钮|列表框|分组框)[0-9]+|后台按钮");
const std::regex kTemplateName("(txt|pic)_[A-Za-z0-9_]+");

struct SourceFile {
  std::string path;  // relative to the source tree, for the messages
  std::string text;
};

// The product sources that use names; the layout itself defines them.
std::vector<SourceFile> NamingSources() {
  std::vector<SourceFile> files;
  for (const char* folder : {"routines", "engine", "console"}) {
    for (const auto& entry : fs::directory_iterator(fs::path(LUMO_SOURCE_DIR) / folder)) {
      const std::string extension = entry.path().extension().string();
      if (extension != ".cpp" && extension != ".h") continue;
      const std::string path = std::string(folder) + "/" + entry.path().filename().string();
      if (path == "console/console_layout.cpp") continue;
      std::ifstream in(entry.path(), std::ios::binary);
      files.push_back({path, std::string(std::istreambuf_iterator<char>(in), {})});
    }
  }
  return files;
}

const char* VariantName(ConsoleVariant variant) {
  return variant == ConsoleVariant::XP ? "XP" : "WIN7+";
}

// Empty when the template is fine for this file; else what is wrong.
std::string TemplateFault(const std::string& name, bool fileAsksVariant) {
  const bool picture = name.compare(0, 4, "pic_") == 0;
  const TextEntry* text = picture ? nullptr : FindTextEntry(name);
  const PictureEntry* image = picture ? FindPictureEntry(name) : nullptr;
  if (!text && !image) return "is not in the template catalogue";
  for (ConsoleVariant variant : {ConsoleVariant::XP, ConsoleVariant::Win7}) {
    const bool built = text ? VariantHasText(*text, variant) : VariantHasPicture(*image, variant);
    if (!built && !fileAsksVariant) {
      return std::string("is not built on the ") + VariantName(variant) +
             " console, and the file never asks which console it plays on";
    }
  }
  return std::string();
}

TEST(RoutineNames, EveryControlAndTemplateNameExists) {
  const std::vector<SourceFile> files = NamingSources();
  int controls = 0, templates = 0;
  for (const SourceFile& file : files) {
    const bool asksVariant = file.text.find("Variant()") != std::string::npos;
    for (const std::string& literal : StringLiterals(file.text)) {
      if (std::regex_match(literal, kControlName)) {
        ++controls;
        EXPECT_NE(FindControlDef(literal), nullptr)
            << file.path << ": control \"" << literal << "\" is not in the console layout";
      } else if (std::regex_match(literal, kTemplateName)) {
        ++templates;
        const std::string fault = TemplateFault(literal, asksVariant);
        EXPECT_EQ(fault, "") << file.path << ": template \"" << literal << "\" " << fault;
      }
    }
  }
  // The walk reached the sources: the routines alone use well over these.
  EXPECT_GT(controls, 50);
  EXPECT_GT(templates, 100);
}

TEST(RoutineNames, EverySettingsControlExists) {
  for (const SettingsSection& section : SettingsSections()) {
    for (int number : section.numbers) {
      const std::string name = SettingControl(section, number);
      EXPECT_NE(FindControlDef(name), nullptr)
          << "settings file section " << section.section << ": control \"" << name
          << "\" is not in the console layout";
    }
  }
}

// The literal reader the name check stands on: names in comments do not
// count, quotes inside literals and character literals do not end them.
TEST(RoutineNames, ReadsLiteralsNotComments) {
  const std::string source =
      "// \"选择框99\" in a comment\n"
      "call.Text(\"txt_a\", '\"', p);  /* \"pic_b\" */ Read(\"a\\\"b\", \"选择框2\");\n";
  EXPECT_EQ(StringLiterals(source), (std::vector<std::string>{"txt_a", "a\\\"b", "选择框2"}));
}

}  // namespace
}  // namespace lumo
