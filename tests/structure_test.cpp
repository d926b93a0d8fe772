// The house rules that a reader relies on and a compiler does not check: above
// the runtime nobody writes a timer by its bare number (each kind names its
// slots), and every sprite, sound and font handle is declared once in the tree
// (in the one file that uses it, or in core/assets.hpp when several do).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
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

TEST(Structure, NoKindWritesATimerByItsBareNumber) {
  const std::regex bare(R"(timer\[[0-9]+\])");
  for (const Source& s : game_sources()) {
    std::smatch m;
    EXPECT_FALSE(std::regex_search(s.text, m, bare)) << s.path << ": " << m.str();
  }
}

TEST(Structure, EveryAssetHandleIsDeclaredOnce) {
  const std::regex decl(R"((Sprite|Sound|Font)Asset\s+(\w+)\s*\{)");
  std::map<std::string, std::set<std::string>> where;
  for (const Source& s : game_sources())
    for (auto it = std::sregex_iterator(s.text.begin(), s.text.end(), decl);
         it != std::sregex_iterator(); ++it)
      where[(*it)[2]].insert(s.path.string());
  ASSERT_GT(where.size(), 100u);  // the scan does see the declarations
  for (const auto& [name, files] : where) {
    if (files.size() == 1) continue;
    std::string list;
    for (const std::string& f : files) list += " " + f;
    ADD_FAILURE() << name << " is declared in" << list;
  }
}

}  // namespace
