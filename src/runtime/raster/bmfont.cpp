/*
 * Turns descriptor text into a FontDescriptor one line at a time. Each line is cut into a tag and
 * a map of its fields, the tag decides which part of the font is filled in, and numbers are
 * converted strictly. Lines with other tags must still split cleanly but add nothing. The first
 * bad line ends the parse with an exception, and a font is returned only after both a "common" and
 * a "page" line have been seen.
 */
#include "runtime/raster/bmfont.hpp"

#include <charconv>
#include <cstdlib>
#include <map>
#include <stdexcept>

namespace rt::raster {
namespace {

// Holds views into the text being parsed, so a Line is usable only while that text lives; what
// must outlast it, such as the page file name, is copied into a string.
struct Line {
  std::string_view tag;
  std::map<std::string_view, std::string_view, std::less<>> fields;
};

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// tag key=value key="quoted value" ...
Line split_line(std::string_view s, const std::string& where) {
  Line line;
  std::size_t i = 0;
  auto skip_spaces = [&] {
    while (i < s.size() && is_space(s[i])) ++i;
  };
  skip_spaces();
  const std::size_t tag_start = i;
  while (i < s.size() && !is_space(s[i])) ++i;
  line.tag = s.substr(tag_start, i - tag_start);
  // Spaces are skipped before the end test, so a trailing "\r" or blank ends the loop instead of
  // being taken for a field without "=".
  for (skip_spaces(); i < s.size(); skip_spaces()) {
    const std::size_t eq = s.find('=', i);
    if (eq == std::string_view::npos) throw std::runtime_error(where + ": expected key=value");
    const std::string_view key = s.substr(i, eq - i);
    i = eq + 1;
    std::size_t value_start = i, value_end;
    if (i < s.size() && s[i] == '"') {
      value_start = ++i;
      value_end = s.find('"', i);
      if (value_end == std::string_view::npos)
        throw std::runtime_error(where + ": unterminated quote");
      i = value_end + 1;
    } else {
      while (i < s.size() && !is_space(s[i])) ++i;
      value_end = i;
    }
    // A key repeated on one line keeps its last value.
    line.fields[key] = s.substr(value_start, value_end - value_start);
  }
  return line;
}

int number(const Line& line, std::string_view key, const std::string& where) {
  auto it = line.fields.find(key);
  if (it == line.fields.end())
    throw std::runtime_error(where + ": \"" + std::string(line.tag) + "\" has no " +
                             std::string(key));
  int v = 0;
  const std::string_view s = it->second;
  auto [end, err] = std::from_chars(s.data(), s.data() + s.size(), v);
  // Both tests are needed: "12px" converts to 12 without an error but stops before the end, while
  // an empty value or one too large for int sets err.
  if (err != std::errc() || end != s.data() + s.size())
    throw std::runtime_error(where + ": " + std::string(key) + "=" + std::string(s) +
                             " is not a whole number");
  return v;
}

}  // namespace

FontDescriptor parse_bmfont(std::string_view text, const std::string& source) {
  FontDescriptor font;
  bool have_common = false, have_page = false;
  int line_no = 0;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t stop = text.find('\n', start);
    if (stop == std::string_view::npos) stop = text.size();
    const std::string where = source + ":" + std::to_string(++line_no);
    const Line line = split_line(text.substr(start, stop - start), where);
    // For a last line without "\n", start becomes text.size() + 1 and the loop ends. An empty line
    // yields an empty tag, matches no branch and still counts in line_no.
    start = stop + 1;
    if (line.tag == "info") {
      font.size = std::abs(number(line, "size", where));
    } else if (line.tag == "common") {
      font.line_height = number(line, "lineHeight", where);
      font.base = number(line, "base", where);
      if (line.fields.count("pages") && number(line, "pages", where) != 1)
        throw std::runtime_error(where + ": fonts must have exactly one page");
      have_common = true;
    } else if (line.tag == "page") {
      if (have_page || number(line, "id", where) != 0)
        throw std::runtime_error(where + ": fonts must have exactly one page");
      auto file = line.fields.find("file");
      if (file == line.fields.end() || file->second.empty())
        throw std::runtime_error(where + ": page has no file");
      font.page_file = std::string(file->second);
      have_page = true;
    } else if (line.tag == "char") {
      Glyph g;
      const int id = number(line, "id", where);
      g.x = number(line, "x", where);
      g.y = number(line, "y", where);
      g.w = number(line, "width", where);
      g.h = number(line, "height", where);
      g.xoffset = number(line, "xoffset", where);
      g.yoffset = number(line, "yoffset", where);
      g.xadvance = number(line, "xadvance", where);
      if (id < 0 || g.w < 0 || g.h < 0)
        throw std::runtime_error(where + ": char " + std::to_string(id) + " has a negative field");
      if (line.fields.count("page") && number(line, "page", where) != 0)
        throw std::runtime_error(where + ": char " + std::to_string(id) + " is not on page 0");
      // The cast relies on the check above that id is not negative. A later char line with the
      // same id replaces the earlier glyph.
      font.glyphs[static_cast<std::uint32_t>(id)] = g;
    }
  }
  if (!have_common) throw std::runtime_error(source + ": no \"common\" line");
  if (!have_page) throw std::runtime_error(source + ": no \"page\" line");
  return font;
}

}  // namespace rt::raster
