#include "runtime/services/achievements.hpp"

#include <algorithm>
#include <fstream>

namespace rt {

void Achievements::set_store(std::filesystem::path file) {
  store_ = std::move(file);
  unlocked_.clear();
  std::ifstream in(store_);
  std::string line;
  while (std::getline(in, line))
    if (!line.empty() && !unlocked(line)) unlocked_.push_back(line);
}

bool Achievements::unlocked(const std::string& id) const {
  return std::find(unlocked_.begin(), unlocked_.end(), id) != unlocked_.end();
}

void Achievements::report(const std::string& id) {
  reported_.push_back(id);
  events_.achievement(id);
  if (unlocked(id)) return;
  unlocked_.push_back(id);
  if (store_.empty()) return;
  // A storefront keeps an unlock whatever happens to the game; failing to keep
  // it locally loses nothing the player could see, so it is not an error.
  std::ofstream out(store_, std::ios::app);
  out << id << '\n';
}

}  // namespace rt
