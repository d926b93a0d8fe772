#include "runtime/services/ini.hpp"

// The file is bytes with ASCII keys, so the narrow parser is all we need. The
// packaged header keeps its template bodies behind SI_IMPLEMENTATION (its
// prebuilt library drags in ICU); instantiating them here keeps the runtime
// free of that dependency.
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

#include <charconv>
#include <cmath>
#include <exception>
#include <fstream>
#include <optional>
#include <system_error>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace rt {
namespace fs = std::filesystem;
namespace {

// The real file is a few kilobytes. Anything this large is not ours, and
// reading it whole would stall the frame that opened it.
constexpr std::size_t kMaxFileBytes = 1 << 20;

std::string_view trim(std::string_view s) {
  constexpr std::string_view kSpace = " \t\r\n";
  const auto first = s.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(kSpace) - first + 1);
}

// The parser has trimmed the value. Other tools write `key = "1.0"`; the
// quotes are theirs, the number is ours.
std::optional<double> parse_number(std::string_view text) {
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
    text = trim(text.substr(1, text.size() - 2));
  }
  double v = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, v);
  if (ec != std::errc{} || ptr != end || !std::isfinite(v)) return std::nullopt;
  return v;
}

fs::path with_suffix(const fs::path& p, std::string_view suffix) {
  fs::path r = p;
  r += suffix;
  return r;
}

// The whole text of a regular file no larger than the cap. Fifos, folders and
// oversized files count as unreadable rather than blocking or eating memory.
std::optional<std::string> read_small_file(const fs::path& p) {
  std::error_code ec;
  if (!fs::is_regular_file(p, ec)) return std::nullopt;
  std::ifstream in(p, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text;
  char chunk[1 << 16];
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
    text.append(chunk, static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxFileBytes) return std::nullopt;
  }
  if (in.bad()) return std::nullopt;
  return text;
}

// Fills `out` from INI text; true if the text held a section header, which is
// how a save file is told apart from an empty or foreign one.
bool parse_ini(std::string_view text, IniStore::Sections& out) {
  out.clear();
  CSimpleIniA ini;
  if (ini.LoadData(text.data(), text.size()) < 0) return false;
  CSimpleIniA::TNamesDepend sections;
  ini.GetAllSections(sections);
  bool has_section = false;
  for (const auto& section : sections) {
    if (*section.pItem == '\0') continue;
    has_section = true;
    IniStore::Keys& keys = out[section.pItem];
    CSimpleIniA::TNamesDepend names;
    ini.GetAllKeys(section.pItem, names);
    for (const auto& name : names) keys[name.pItem] = ini.GetValue(section.pItem, name.pItem, "");
  }
  return has_section;
}

struct LoadedFile {
  bool good = false;
  IniStore::Sections sections;
};

LoadedFile load_file(const fs::path& p) {
  LoadedFile f;
  if (std::optional<std::string> text = read_small_file(p)) f.good = parse_ini(*text, f.sections);
  return f;
}

#ifndef _WIN32

std::string failure(std::string_view what, const fs::path& p) {
  return std::string(what) + " " + p.string() + ": " + std::generic_category().message(errno);
}

// Creates `p` holding exactly `text`, on the disk before this returns.
std::string write_synced(const fs::path& p, std::string_view text) {
  const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return failure("cannot create", p);
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      std::string err = failure("cannot write", p);
      ::close(fd);
      return err;
    }
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  if (::fsync(fd) != 0) {
    std::string err = failure("cannot flush", p);
    ::close(fd);
    return err;
  }
  if (::close(fd) != 0) return failure("cannot write", p);
  return {};
}

std::string rename_over(const fs::path& from, const fs::path& to) {
  if (::rename(from.c_str(), to.c_str()) != 0) return failure("cannot replace", to);
  return {};
}

// Makes finished renames survive a power loss. Some file systems refuse to
// flush a folder; the rename has happened by then, so that is not a failure.
void sync_folder(const fs::path& dir) {
  const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// A second name for the file, so the backup costs no copy; false where the
// file system has no hard links.
bool link_file(const fs::path& from, const fs::path& to) {
  return ::link(from.c_str(), to.c_str()) == 0;
}

#else

std::string write_synced(const fs::path& p, std::string_view text) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  out.close();
  if (!out) return "cannot write " + p.string();
  return {};
}

std::string rename_over(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  fs::rename(from, to, ec);
  if (ec) return "cannot replace " + to.string() + ": " + ec.message();
  return {};
}

void sync_folder(const fs::path&) {}

bool link_file(const fs::path&, const fs::path&) { return false; }

#endif

// Keeps the file that is about to be replaced as the backup. The backup is
// itself replaced by a rename, so it too is whole at every instant. Failing
// here leaves the older backup in place and is no reason to stop saving.
void refresh_backup(const fs::path& file, const fs::path& backup) {
  const fs::path staged = with_suffix(backup, ".tmp");
  std::error_code ec;
  fs::remove(staged, ec);
  if (!link_file(file, staged)) {
    std::optional<std::string> text = read_small_file(file);
    if (!text || !write_synced(staged, *text).empty()) {
      fs::remove(staged, ec);
      return;
    }
  }
  if (!rename_over(staged, backup).empty()) fs::remove(staged, ec);
}

}  // namespace

void IniStore::set_location(std::filesystem::path dir, std::string filename) {
  path_ = std::move(dir) / filename;
}

fs::path IniStore::backup_path() const { return with_suffix(path_, ".bak"); }

void IniStore::open() {
  open_ = true;
  if (dirty_) return;
  if (path_.empty()) {
    data_.clear();
    return;
  }
  LoadedFile file = load_file(path_);
  file_good_ = file.good;
  if (!file.good) {
    LoadedFile backup = load_file(backup_path());
    if (backup.good) file = std::move(backup);
  }
  data_ = std::move(file.sections);
}

const std::string* IniStore::find(std::string_view section, std::string_view key) const {
  const auto s = data_.find(section);
  if (s == data_.end()) return nullptr;
  const auto k = s->second.find(key);
  return k == s->second.end() ? nullptr : &k->second;
}

double IniStore::read(std::string_view section, std::string_view key, double def) const {
  const std::string* raw = find(section, key);
  return raw ? parse_number(*raw).value_or(def) : def;
}

void IniStore::write(std::string_view section, std::string_view key, double value) {
  events_.save(key, value);
  std::string text = format_number(value);
  auto s = data_.find(section);
  if (s == data_.end()) s = data_.emplace(std::string(section), Keys{}).first;
  const auto k = s->second.find(key);
  if (k == s->second.end()) {
    s->second.emplace(std::string(key), std::move(text));
  } else if (k->second != text) {
    k->second = std::move(text);
  } else {
    // The same value again: the log shows it, the disk is spared a rewrite.
    return;
  }
  dirty_ = true;
}

void IniStore::remove(std::string_view section, std::string_view key) {
  events_.deleted(key);
  const auto s = data_.find(section);
  if (s == data_.end()) return;
  const auto k = s->second.find(key);
  if (k == s->second.end()) return;
  // The section itself stays, so a file whose keys are all gone still reads
  // as a save file and not as a broken one to be replaced by the backup.
  s->second.erase(k);
  dirty_ = true;
}

std::string IniStore::replace_file(const std::string& text) const {
  if (path_.empty()) return "no save folder set";
  const fs::path dir = path_.parent_path();
  std::error_code ec;
  if (!dir.empty() && !fs::is_directory(dir, ec)) {
    fs::create_directories(dir, ec);
    if (ec) return "cannot create folder " + dir.string() + ": " + ec.message();
  }
  const fs::path staged = with_suffix(path_, ".tmp");
  std::string err = write_synced(staged, text);
  if (err.empty() && file_good_) {
    refresh_backup(path_, backup_path());
    sync_folder(dir);
  }
  if (err.empty()) err = rename_over(staged, path_);
  if (!err.empty()) {
    fs::remove(staged, ec);
    return err;
  }
  sync_folder(dir);
  return {};
}

bool IniStore::close() {
  open_ = false;
  if (dirty_) {
    std::string err;
    try {
      err = replace_file(serialize());
    } catch (const std::exception& e) {
      err = std::string("cannot save: ") + e.what();
    }
    if (!err.empty()) {
      last_error_ = std::move(err);
      return false;
    }
    dirty_ = false;
    file_good_ = true;
  }
  last_error_.clear();
  return true;
}

void IniStore::delete_file() {
  data_.clear();
  dirty_ = false;
  file_good_ = false;
  if (path_.empty()) return;
  std::error_code ec;
  for (const fs::path& p :
       {path_, backup_path(), with_suffix(path_, ".tmp"), with_suffix(backup_path(), ".tmp")}) {
    fs::remove(p, ec);
  }
}

std::map<std::string, double> IniStore::numbers(std::string_view section) const {
  std::map<std::string, double> out;
  const auto s = data_.find(section);
  if (s == data_.end()) return out;
  for (const auto& [key, raw] : s->second) {
    if (std::optional<double> v = parse_number(raw)) out.emplace(key, *v);
  }
  return out;
}

void IniStore::parse(std::string_view text) { parse_ini(text, data_); }

std::string IniStore::serialize() const {
  std::string out;
  for (const auto& [section, keys] : data_) {
    if (!out.empty()) out += '\n';
    out += '[' + section + "]\n";
    for (const auto& [key, raw] : keys) out += key + '=' + raw + '\n';
  }
  return out;
}

}  // namespace rt
