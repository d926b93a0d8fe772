#pragma once
// The one text format under every sound source: "key = value" lines, '#'
// comments (a '#' that starts a word, so sharps like c#4 stay notes), and
// "[kind name]" headers that open a new section. Parse errors carry the file
// and line, so a typo in a sound file names itself in the build log.

#include <filesystem>
#include <string>
#include <vector>

namespace audio {

struct Entry {
  std::string key;
  std::string value;
  int line = 0;
};

struct Section {
  std::string kind;  // "" for the lines before the first header
  std::string name;
  int line = 0;
  std::vector<Entry> entries;
};

struct SourceText {
  std::string origin;  // file name, for messages
  std::vector<Section> sections;
};

SourceText parse_sections(const std::string& text, const std::string& origin);
SourceText read_sections(const std::filesystem::path& file);

// Throws std::runtime_error("origin:line: message").
[[noreturn]] void fail_at(const std::string& origin, int line, const std::string& message);

double to_number(const std::string& origin, const Entry& e);
std::vector<std::string> split_words(const std::string& s);

}  // namespace audio
