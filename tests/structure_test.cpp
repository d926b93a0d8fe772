// The house rules that a reader relies on and a compiler does not check: above
// the runtime nobody writes a timer by its bare number (each kind names its
// slots), and every sprite, sound and font handle is declared once in the tree
// (in the one file that uses it, or in core/assets.hpp when several do).
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kSrc = fs::path(CORESHARD_SOURCE_DIR) / "src";

struct Source {
  fs::path path;
  std::string text;
};

std::vector<Source> game_sources() {
  std::vector<Source> out;
  for (const auto& e : fs::recursive_directory_iterator(kSrc)) {
    const fs::path p = e.path();
    if (!e.is_regular_file() || (p.extension() != ".cpp" && p.extension() != ".hpp")) continue;
    if (fs::relative(p, kSrc).begin()->string() == "runtime") continue;
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    out.push_back({fs::relative(p, kSrc), s.str()});
  }
  return out;
}

// The bare timer numbers in `text`, as they are written ("timer[3]").
std::vector<std::string> bare_timers(const std::string& text) {
  std::vector<std::string> out;
  for (std::size_t at = text.find("timer["); at != std::string::npos;
       at = text.find("timer[", at + 1)) {
    std::size_t end = at + 6;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
    if (end > at + 6 && end < text.size() && text[end] == ']')
      out.push_back(text.substr(at, end + 1 - at));
  }
  return out;
}

// The names of the asset handles `text` declares ("SoundAsset sfx_x{").
std::vector<std::string> declared_assets(const std::string& text) {
  std::vector<std::string> out;
  for (const char* type : {"SpriteAsset ", "SoundAsset ", "FontAsset "}) {
    const std::string t = type;
    for (std::size_t at = text.find(t); at != std::string::npos; at = text.find(t, at + 1)) {
      std::size_t end = at + t.size();
      while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) ||
                                   text[end] == '_'))
        ++end;
      if (end < text.size() && text[end] == '{' && end > at + t.size())
        out.push_back(text.substr(at + t.size(), end - at - t.size()));
    }
  }
  return out;
}

TEST(Structure, NoKindWritesATimerByItsBareNumber) {
  for (const Source& s : game_sources())
    for (const std::string& t : bare_timers(s.text)) ADD_FAILURE() << s.path << ": " << t;
}

TEST(Structure, EveryAssetHandleIsDeclaredOnce) {
  std::map<std::string, std::set<std::string>> where;
  for (const Source& s : game_sources())
    for (const std::string& name : declared_assets(s.text)) where[name].insert(s.path.string());
  ASSERT_GT(where.size(), 100u);  // the scan does see the declarations
  for (const auto& [name, files] : where) {
    if (files.size() == 1) continue;
    std::string list;
    for (const std::string& f : files) list += " " + f;
    ADD_FAILURE() << name << " is declared in" << list;
  }
}

}  // namespace
