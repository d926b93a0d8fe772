/*
 * Splits a line-based text of bracketed sections and 'key = value' lines into a SourceText,
 * keeping line numbers so that later stages can report errors against them. read_sections loads
 * the file and passes its text to parse_sections. Values stay strings here; callers use
 * split_words and to_number when they need more.
 */
#include "synth/text_sections.hpp"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace audio {
namespace {

std::string trim(const std::string& s) {
  // The carriage return is included because files are read in binary mode, where CRLF line ends
  // keep it.
  const char* ws = " \t\r";
  auto b = s.find_first_not_of(ws);
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(ws) - b + 1);
}

// A comment starts at a '#' that begins a word, so sharps like "c#4" survive.
std::string strip_comment(const std::string& s) {
  for (std::size_t i = 0; i < s.size(); ++i)
    if (s[i] == '#' && (i == 0 || s[i - 1] == ' ' || s[i - 1] == '\t')) return s.substr(0, i);
  return s;
}

}  // namespace

void fail_at(const std::string& origin, int line, const std::string& message) {
  throw std::runtime_error(origin + ":" + std::to_string(line) + ": " + message);
}

std::vector<std::string> split_words(const std::string& s) {
  std::istringstream in(s);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

double to_number(const std::string& origin, const Entry& e) {
  try {
    std::size_t used = 0;
    double v = std::stod(e.value, &used);
    // stod stops at the first character it cannot use, so "5x" parses as 5 with one character used
    // and falls through to the error. Its own exceptions, for no number or one out of range, end
    // there too.
    if (used == e.value.size()) return v;
  } catch (const std::logic_error&) {
  }
  fail_at(origin, e.line, "'" + e.key + "' wants a number, not '" + e.value + "'");
}

SourceText parse_sections(const std::string& text, const std::string& origin) {
  // One unnamed section exists from the start, so entries above the first bracket have a home and
  // back() below never meets an empty list.
  SourceText src{origin, {Section{}}};
  std::istringstream in(text);
  int line_no = 0;
  for (std::string raw; std::getline(in, raw);) {
    ++line_no;
    std::string line = trim(strip_comment(raw));
    if (line.empty()) continue;
    if (line.front() == '[') {
      if (line.back() != ']') fail_at(origin, line_no, "unclosed section header");
      auto words = split_words(line.substr(1, line.size() - 2));
      if (words.empty() || words.size() > 2) fail_at(origin, line_no, "want [kind] or [kind name]");
      src.sections.push_back(Section{words[0], words.size() == 2 ? words[1] : "", line_no, {}});
      continue;
    }
    // Only the first '=' splits the line; the value may contain more of them, or be empty.
    auto eq = line.find('=');
    if (eq == std::string::npos) fail_at(origin, line_no, "want 'key = value'");
    std::string key = trim(line.substr(0, eq));
    if (key.empty()) fail_at(origin, line_no, "missing key before '='");
    src.sections.back().entries.push_back(Entry{key, trim(line.substr(eq + 1)), line_no});
  }
  return src;
}

SourceText read_sections(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  std::ostringstream text;
  text << in.rdbuf();
  return parse_sections(text.str(), file.filename().string());
}

}  // namespace audio
