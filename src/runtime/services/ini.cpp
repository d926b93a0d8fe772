#include "runtime/services/ini.hpp"

namespace rt {

void IniStore::set_location(std::filesystem::path dir, std::string filename) {
  path_ = std::move(dir) / filename;
}
void IniStore::open() { open_ = true; }
double IniStore::read(std::string_view, std::string_view, double def) const { return def; }
void IniStore::write(std::string_view, std::string_view key, double value) {
  events_.save(key, value);
}
void IniStore::remove(std::string_view, std::string_view key) { events_.deleted(key); }
bool IniStore::close() {
  open_ = false;
  return true;
}
void IniStore::delete_file() {}
std::map<std::string, double> IniStore::numbers(std::string_view) const { return {}; }
void IniStore::parse(std::string_view) {}
std::string IniStore::serialize() const { return {}; }

}  // namespace rt
