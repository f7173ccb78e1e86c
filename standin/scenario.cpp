#include "standin/scenario.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sstream>

#include "recognition/catalogue.h"

namespace standin {

int Scenario::Find(const std::string& name) const {
  for (size_t i = 0; i < scenes.size(); ++i) {
    if (scenes[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

namespace {

// Splits off the next blank-separated word; returns false at the end.
bool NextWord(const std::string& line, size_t& pos, std::string& word) {
  while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) ++pos;
  if (pos >= line.size()) return false;
  size_t start = pos;
  while (pos < line.size() && line[pos] != ' ' && line[pos] != '\t') ++pos;
  word = line.substr(start, pos - start);
  return true;
}

// The rest of the line after one run of blanks, trailing blanks removed.
std::string Rest(const std::string& line, size_t pos) {
  while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) ++pos;
  size_t end = line.size();
  while (end > pos && (line[end - 1] == ' ' || line[end - 1] == '\t')) --end;
  return line.substr(pos, end - pos);
}

// A whole decimal or 0x-hexadecimal number that fits an int.
bool ParseNumber(const std::string& word, long long min, long long max, long long& out) {
  if (word.empty()) return false;
  const char* s = word.c_str();
  char* end = nullptr;
  errno = 0;
  long long value;
  if (word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) {
    value = std::strtoll(s + 2, &end, 16);
    if (end == s + 2) return false;
  } else {
    value = std::strtoll(s, &end, 10);
    if (end == s) return false;
  }
  if (*end != '\0' || errno == ERANGE || value < min || value > max) return false;
  out = value;
  return true;
}

class Parser {
 public:
  Parser(const std::string& fileName, bool win7Console)
      : fileName_(fileName), win7Console_(win7Console) {}

  ParseResult Run(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
      ++lineNo_;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (lineNo_ == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
      if (!ParseLine(line)) return Fail();
    }
    if (result_.scenario.scenes.empty()) {
      lineNo_ = lineNo_ == 0 ? 1 : lineNo_;
      error_ = "no scene in the file";
      return Fail();
    }
    for (const auto& pending : targets_) {
      if (result_.scenario.Find(pending.name) < 0) {
        lineNo_ = pending.line;
        error_ = "no scene named '" + pending.name + "'";
        return Fail();
      }
    }
    result_.ok = true;
    return std::move(result_);
  }

 private:
  struct PendingTarget {
    std::string name;
    int line;
  };

  ParseResult Fail() {
    ParseResult failed;
    failed.error = fileName_ + ":" + std::to_string(lineNo_) + ": " + error_;
    return failed;
  }

  bool Bad(const std::string& what) {
    error_ = what;
    return false;
  }

  Scene* Current() {
    return result_.scenario.scenes.empty() ? nullptr : &result_.scenario.scenes.back();
  }

  // Reads count numbers into out; each must lie in [min, max].
  bool Numbers(const std::string& line, size_t& pos, int count, long long min, long long max,
               const char* usage, long long* out) {
    std::string word;
    for (int i = 0; i < count; ++i) {
      if (!NextWord(line, pos, word)) return Bad(std::string("too few values; expected: ") + usage);
      if (!ParseNumber(word, min, max, out[i])) {
        return Bad("'" + word + "' is not a valid number; expected: " + usage);
      }
    }
    return true;
  }

  bool Target(const std::string& line, size_t pos, const char* usage, std::string& target) {
    std::string extra;
    if (!NextWord(line, pos, target)) return Bad(std::string("missing scene name; expected: ") + usage);
    if (NextWord(line, pos, extra)) return Bad("unexpected '" + extra + "'; expected: " + usage);
    targets_.push_back({target, lineNo_});
    return true;
  }

  bool ParseLine(const std::string& line) {
    size_t pos = 0;
    std::string word;
    if (!NextWord(line, pos, word) || word[0] == '#') return true;

    if (word == "scene") {
      std::string name, extra;
      if (!NextWord(line, pos, name)) return Bad("missing scene name; expected: scene NAME");
      if (NextWord(line, pos, extra)) return Bad("unexpected '" + extra + "'; expected: scene NAME");
      if (result_.scenario.Find(name) >= 0) return Bad("scene '" + name + "' is defined twice");
      result_.scenario.scenes.push_back(Scene{name, {}, {}, {}, {}});
      return true;
    }

    Scene* scene = Current();
    if (scene == nullptr) return Bad("'" + word + "' before the first 'scene' line");
    const long long kCoord = 100000;

    if (word == "fill") {
      static const char* usage = "fill X Y WIDTH HEIGHT COLOUR";
      long long v[5];
      if (!Numbers(line, pos, 4, -kCoord, kCoord, usage, v)) return false;
      if (!Numbers(line, pos, 1, 0, 0xFFFFFF, usage, v + 4)) return false;
      if (NextWord(line, pos, word)) return Bad("unexpected '" + word + "'; expected: " + usage);
      if (v[2] < 0 || v[3] < 0) return Bad("negative size; expected: " + std::string(usage));
      Fill fill{int(v[0]), int(v[1]), int(v[2]), int(v[3]), ColourRef(v[4])};
      scene->elements.push_back({lineNo_, fill});
      return true;
    }
    if (word == "text") {
      static const char* usage = "text X Y HEIGHT plain|bold SPACING COLOUR TEXT";
      long long xy[2], height[1], spacing[1], colour[1];
      if (!Numbers(line, pos, 2, -kCoord, kCoord, usage, xy)) return false;
      if (!Numbers(line, pos, 1, 1, 500, usage, height)) return false;
      std::string weight;
      if (!NextWord(line, pos, weight) || (weight != "plain" && weight != "bold")) {
        return Bad(std::string("weight must be plain or bold; expected: ") + usage);
      }
      if (!Numbers(line, pos, 1, -100, 100, usage, spacing)) return false;
      if (!Numbers(line, pos, 1, 0, 0xFFFFFF, usage, colour)) return false;
      Text text{int(xy[0]), int(xy[1]), int(height[0]), weight == "bold", int(spacing[0]),
                ColourRef(colour[0]), Rest(line, pos)};
      if (text.utf8.empty()) return Bad(std::string("missing text; expected: ") + usage);
      scene->elements.push_back({lineNo_, text});
      return true;
    }
    if (word == "image") {
      static const char* usage = "image X Y FILE";
      long long xy[2];
      if (!Numbers(line, pos, 2, -kCoord, kCoord, usage, xy)) return false;
      Image image{int(xy[0]), int(xy[1]), Rest(line, pos)};
      if (image.path.empty()) return Bad(std::string("missing file name; expected: ") + usage);
      scene->elements.push_back({lineNo_, image});
      return true;
    }
    if (word == "template") {
      static const char* usage = "template [win7] NAME [COLOUR] X Y";
      CatalogueImage image;
      if (!NextWord(line, pos, image.name)) return Bad(std::string("missing template name; expected: ") + usage);
      if (image.name == "win7") {
        image.win7 = true;
        if (!NextWord(line, pos, image.name)) return Bad(std::string("missing template name; expected: ") + usage);
      }
      // Drawn for the WIN7+ console, every line takes that console's form; a
      // colour given for the XP console's drawing is then not needed.
      const bool anyConsoleLine = !image.win7;
      if (win7Console_) image.win7 = true;
      const auto variant = image.win7 ? lumo::ConsoleVariant::Win7 : lumo::ConsoleVariant::XP;
      const char* console = image.win7 ? "WIN7+" : "XP";
      bool fromImage = false;
      const lumo::TextEntry* text = lumo::FindTextEntry(image.name);
      if (const lumo::PictureEntry* picture = lumo::FindPictureEntry(image.name)) {
        if (!lumo::VariantHasPicture(*picture, variant))
          return Bad("'" + image.name + "' is not a template of the " + console + " console");
        fromImage = true;
      } else if (text != nullptr) {
        if (!lumo::VariantHasText(*text, variant))
          return Bad("'" + image.name + "' is not a template of the " + console + " console");
        fromImage = image.win7 && text->win7 != lumo::Win7Text::kSame;
      } else {
        return Bad("no template named '" + image.name + "'");
      }
      long long colour[1] = {0}, xy[2];
      if (fromImage && anyConsoleLine && win7Console_) {
        size_t probe = pos;
        std::string skipped;
        int count = 0;
        while (NextWord(line, probe, skipped)) ++count;
        if (count == 3 && !Numbers(line, pos, 1, 0, 0xFFFFFF, usage, colour)) return false;
      }
      if (!fromImage && !Numbers(line, pos, 1, 0, 0xFFFFFF, usage, colour)) return false;
      if (!Numbers(line, pos, 2, -kCoord, kCoord, usage, xy)) return false;
      if (NextWord(line, pos, word)) return Bad("unexpected '" + word + "'; expected: " + usage);
      image.x = int(xy[0]);
      image.y = int(xy[1]);
      if (fromImage) {
        scene->elements.push_back({lineNo_, image});
      } else {
        Text drawn{image.x, image.y, text->height, text->bold, text->extra, ColourRef(colour[0]),
                   text->text};
        scene->elements.push_back({lineNo_, drawn});
      }
      return true;
    }
    if (word == "click") {
      static const char* usage = "click X Y WIDTH HEIGHT SCENE";
      long long v[4];
      if (!Numbers(line, pos, 4, -kCoord, kCoord, usage, v)) return false;
      ClickTransition click{int(v[0]), int(v[1]), int(v[2]), int(v[3]), {}};
      if (!Target(line, pos, usage, click.target)) return false;
      scene->clicks.push_back(click);
      return true;
    }
    if (word == "key") {
      static const char* usage = "key VIRTUAL_KEY SCENE";
      long long vk[1];
      if (!Numbers(line, pos, 1, 1, 255, usage, vk)) return false;
      KeyTransition key{int(vk[0]), {}};
      if (!Target(line, pos, usage, key.target)) return false;
      scene->keys.push_back(key);
      return true;
    }
    if (word == "after") {
      static const char* usage = "after MILLISECONDS SCENE";
      long long ms[1];
      if (!Numbers(line, pos, 1, 1, 86400000, usage, ms)) return false;
      if (!scene->timers.empty()) return Bad("a scene has at most one 'after' line");
      TimedTransition timer{int(ms[0]), {}};
      if (!Target(line, pos, usage, timer.target)) return false;
      scene->timers.push_back(timer);
      return true;
    }
    return Bad("unknown element '" + word + "'");
  }

  std::string fileName_;
  bool win7Console_;
  int lineNo_ = 0;
  std::string error_;
  ParseResult result_;
  std::vector<PendingTarget> targets_;
};

}  // namespace

ParseResult ParseScenario(const std::string& text, const std::string& fileName,
                          bool win7Console) {
  return Parser(fileName, win7Console).Run(text);
}

}  // namespace standin
