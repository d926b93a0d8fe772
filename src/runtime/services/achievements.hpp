#pragma once
// The storefront achievements service. The local backend keeps the reported ids
// in order and appends each new one to a file in the save area.
#include <filesystem>
#include <string>
#include <vector>

#include "runtime/services/events.hpp"

namespace rt {

class Achievements {
 public:
  Achievements(EventLog& events) : events_(events) {}
  // Where reported ids are kept across runs (achievements.txt in the save area);
  // empty path: in memory only.
  void set_store(std::filesystem::path file);
  void report(const std::string& id);
  // Ids reported in this run, in order (a repeat is listed again: the service
  // itself ignores repeats, the game's guards are what keep them once).
  const std::vector<std::string>& reported() const { return reported_; }
  bool unlocked(const std::string& id) const;

 private:
  EventLog& events_;
  std::filesystem::path store_;
  std::vector<std::string> reported_;
  std::vector<std::string> unlocked_;
};

}  // namespace rt
