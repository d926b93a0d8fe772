#pragma once
// key=value settings of a recipe line. Values may be quoted ("two words") and
// use \n for a line break.
#include <map>
#include <string>
#include <vector>

namespace art {

class Params {
 public:
  void set(const std::string& key, const std::string& value) { values_[key] = value; }
  bool has(const std::string& key) const { return find(key) != nullptr; }
  std::string text(const std::string& key, const std::string& fallback = "") const;
  double number(const std::string& key, double fallback) const;
  int whole(const std::string& key, int fallback) const;
  // A comma-separated list of whole numbers ("7,22").
  std::vector<int> wholes(const std::string& key) const;
  // Keys that no recipe read: almost always a typing error in the source.
  std::vector<std::string> unread() const;

 private:
  std::map<std::string, std::string> values_;
  mutable std::map<std::string, bool> read_;
  const std::string* find(const std::string& key) const;
};

// Splits a source line into words, keeping quoted values whole.
std::vector<std::string> split_words(const std::string& line);

}  // namespace art
