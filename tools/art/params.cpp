/*
 * Stores the settings of a recipe line as text and converts them when asked. Every getter goes
 * through find, which marks the key as read, so unread means something only after the recipe has
 * run. A missing key gives the fallback or an empty list, while a value that fails to convert
 * throws.
 */
#include "params.hpp"

#include <sstream>
#include <stdexcept>

namespace art {

const std::string* Params::find(const std::string& key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return nullptr;
  // read_ is mutable so that const getters can record use; has counts as a read too.
  read_[key] = true;
  return &it->second;
}

std::string Params::text(const std::string& key, const std::string& fallback) const {
  const std::string* v = find(key);
  return v ? *v : fallback;
}

double Params::number(const std::string& key, double fallback) const {
  const std::string* v = find(key);
  if (!v) return fallback;
  try {
    size_t used = 0;
    double d = std::stod(*v, &used);
    // stod stops at the first character it cannot use: 3px uses 1 of 3, leaves the try block and
    // throws below.
    if (used == v->size()) return d;
  } catch (const std::exception&) {
  }
  throw std::runtime_error(key + "=" + *v + " is not a number");
}

int Params::whole(const std::string& key, int fallback) const {
  double d = number(key, fallback);
  // 2.0 passes, 2.5 does not.
  if (d != static_cast<int>(d)) throw std::runtime_error(key + " must be a whole number");
  return static_cast<int>(d);
}

std::vector<int> Params::wholes(const std::string& key) const {
  std::vector<int> out;
  const std::string* v = find(key);
  if (!v) return out;
  std::stringstream in(*v);
  for (std::string part; std::getline(in, part, ',');) {
    try {
      out.push_back(std::stoi(part));
    } catch (const std::exception&) {
      throw std::runtime_error(key + "=" + *v + " is not a list of whole numbers");
    }
  }
  return out;
}

std::vector<std::string> Params::unread() const {
  std::vector<std::string> out;
  for (const auto& [k, v] : values_)
    if (!read_.count(k)) out.push_back(k);
  return out;
}

std::vector<std::string> split_words(const std::string& line) {
  std::vector<std::string> words;
  std::string cur;
  bool quoted = false, any = false;
  for (size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (c == '"') {
      quoted = !quoted;
      // Remembers that a quote was seen, so an empty quoted word is kept rather than dropped.
      any = true;
    } else if (quoted && c == '\\' && i + 1 < line.size() && line[i + 1] == 'n') {
      cur += '\n';
      ++i;
    } else if (!quoted && (c == ' ' || c == '\t')) {
      if (any || !cur.empty()) words.push_back(cur);
      cur.clear();
      any = false;
    } else {
      cur += c;
    }
  }
  if (quoted) throw std::runtime_error("unclosed quote");
  if (any || !cur.empty()) words.push_back(cur);
  return words;
}

}  // namespace art
