#include "runtime/services/ini.hpp"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <exception>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <stdexcept>
#include <system_error>
#include <utility>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace rt {
namespace fs = std::filesystem;
namespace {

// The real file is a few kilobytes. Anything this large is not ours, and
// reading it whole would stall the frame that opened it.
constexpr std::size_t kMaxFileBytes = 1 << 20;
// Room taken up front for the text of the file (a whole journey's save is
// under 2 KB), so that a save grown by a few keys still fits.
constexpr std::size_t kTextRoom = 4096;

std::string_view trim(std::string_view s) {
  constexpr std::string_view kSpace = " \t\r\n";
  const auto first = s.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(kSpace) - first + 1);
}

// A number exactly as this store writes one: no quotes, no spaces, finite.
std::optional<double> plain_number(std::string_view text) {
  double v = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, v);
  if (text.empty() || ec != std::errc{} || ptr != end || !std::isfinite(v)) return std::nullopt;
  return v;
}

// The parser has trimmed the value. Other tools write `key = "1.0"`; the
// quotes are theirs, the number is ours.
std::optional<double> parse_number(std::string_view text) {
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
    text = trim(text.substr(1, text.size() - 2));
  }
  return plain_number(text);
}

fs::path with_suffix(const fs::path& p, std::string_view suffix) {
  fs::path r = p;
  r += suffix;
  return r;
}

long process_id() {
#ifndef _WIN32
  return static_cast<long>(::getpid());
#else
  return 0;
#endif
}

// Names of files this process writes before renaming them into place; another
// process on the same folder never picks the same ones.
fs::path staging_for(const fs::path& p) {
  // Appended piece by piece: "." + to_string(...) trips a false overlap
  // warning of the optimiser.
  std::string suffix = ".";
  suffix.append(std::to_string(process_id())).append(".tmp");
  return with_suffix(p, suffix);
}

// Lines without their '\n'; a text without a final newline still ends a line.
template <typename F>
void for_each_line(std::string_view text, F&& f) {
  int number = 1;
  while (!text.empty()) {
    const std::size_t nl = text.find('\n');
    f(text.substr(0, nl), number++);
    if (nl == std::string_view::npos) break;
    text.remove_prefix(nl + 1);
  }
}

// What other programs write reads too: a byte-order mark, CRLF, blanks,
// comments, "key = value", quoted numbers. Names are kept exactly as they
// stand; a key or value the store could not write back is dropped, so what
// was read saves as a trusted file.
void parse_lenient(std::string_view text, IniStore::Sections& out, IniStore::SpareKeys& spare) {
  spare.reclaim(out);
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  IniStore::Keys* current = nullptr;
  for_each_line(text, [&](std::string_view raw, int) {
    const std::string_view line = trim(raw);
    if (line.empty() || line.front() == ';' || line.front() == '#') return;
    if (line.front() == '[') {
      // An unclosed header is not a header: its keys must not land in the
      // section before it, nor must the line be written back.
      if (line.back() != ']') {
        current = nullptr;
        return;
      }
      const std::string_view name = trim(line.substr(1, line.size() - 2));
      current = &out[std::string(name)];
      return;
    }
    const std::size_t eq = line.find('=');
    if (!current || eq == std::string_view::npos) return;
    const std::string_view key = trim(line.substr(0, eq));
    const std::string_view value = trim(line.substr(eq + 1));
    const std::optional<double> number = parse_number(value);
    if (!IniStore::valid_key(key) || !number) return;
    if (plain_number(value)) {
      spare.put(*current, key, value);
    } else {
      spare.put(*current, key, number_text(*number).view());
    }
  });
}

enum class FileState { missing, unreadable, too_large, damaged, trusted };

struct FileRead {
  FileState state = FileState::missing;
  std::string text;
  std::string why;  // for every state but missing and trusted
};

// The whole text of a regular file no larger than the cap, judged. Fifos and
// folders count as unreadable rather than blocking; oversized files as damaged.
FileRead read_file(const fs::path& p, std::string_view section, bool more_sections) {
  FileRead r;
  std::error_code ec;
  const fs::file_status st = fs::status(p, ec);
  if (st.type() == fs::file_type::not_found) return r;
  if (ec || st.type() != fs::file_type::regular) {
    r.state = FileState::unreadable;
    r.why = ec ? ec.message() : "not a regular file";
    return r;
  }
  errno = 0;
  std::ifstream in(p, std::ios::binary);
  if (!in) {
    r.state = FileState::unreadable;
    r.why = errno ? std::strerror(errno) : "cannot open";
    return r;
  }
  char chunk[1 << 16];
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
    r.text.append(chunk, static_cast<std::size_t>(in.gcount()));
    if (r.text.size() > kMaxFileBytes) {
      r.state = FileState::too_large;
      r.why = "larger than 1 MB";
      r.text.clear();
      return r;
    }
  }
  if (in.bad()) {
    r.state = FileState::unreadable;
    r.why = "read error";
    return r;
  }
  r.state = IniStore::trusted(r.text, section, &r.why, more_sections) ? FileState::trusted
                                                                      : FileState::damaged;
  return r;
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

// Keeps the file that is about to be replaced under another name (the backup,
// or the damaged copy). That name is itself replaced by a rename, so it too is
// whole at every instant. False if the copy could not be made; the older
// file under that name is then still in place.
bool keep_copy(const fs::path& file, const fs::path& dest, const fs::path& staged) {
  std::error_code ec;
  fs::remove(staged, ec);
  if (!link_file(file, staged)) {
    std::ifstream in(file, std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!in.eof() || !write_synced(staged, text).empty()) {
      fs::remove(staged, ec);
      return false;
    }
  }
  if (!rename_over(staged, dest).empty()) {
    fs::remove(staged, ec);
    return false;
  }
  return true;
}

}  // namespace

void IniStore::SpareKeys::top_up() {
  if (nodes_.capacity() < 2 * kSpare) nodes_.reserve(2 * kSpare);
  Keys maker;
  while (nodes_.size() < kSpare) {
    maker.emplace();
    nodes_.push_back(maker.extract(maker.begin()));
    nodes_.back().key().reserve(kKeyRoom);
  }
}

void IniStore::SpareKeys::put(Keys& keys, std::string_view key, std::string_view value) {
  const auto at = keys.lower_bound(key);
  if (at != keys.end() && at->first == key) {
    at->second.assign(value);
    return;
  }
  if (nodes_.empty()) {
    keys.emplace_hint(at, std::string(key), std::string(value));
    return;
  }
  Keys::node_type node = std::move(nodes_.back());
  nodes_.pop_back();
  node.key().assign(key);
  node.mapped().assign(value);
  keys.insert(at, std::move(node));
}

void IniStore::SpareKeys::reclaim(Keys::node_type node) {
  // Only into room already taken: giving a node back must not cost a block.
  if (nodes_.size() < nodes_.capacity()) nodes_.push_back(std::move(node));
}

void IniStore::SpareKeys::reclaim(Sections& sections) {
  for (auto& [name, keys] : sections)
    while (!keys.empty()) {
      if (nodes_.size() == nodes_.capacity()) nodes_.reserve(2 * nodes_.size() + kSpare);
      nodes_.push_back(keys.extract(keys.begin()));
    }
  sections.clear();
}

IniStore::IniStore(EventLog& events) : events_(events) {
  text_.reserve(kTextRoom);
  known_.reserve(kTextRoom);
}

IniStore::~IniStore() {
#ifndef _WIN32
  // The lock file stays: removing it would let a process that opened it
  // before the removal and one that creates it afresh both hold "the" lock.
  if (lock_fd_ >= 0) ::close(lock_fd_);
#endif
}

void IniStore::release_lock() {
#ifndef _WIN32
  if (lock_fd_ >= 0) ::close(lock_fd_);
#endif
  lock_fd_ = -1;
}

void IniStore::set_location(std::filesystem::path dir, std::string filename, std::string section) {
  path_ = std::move(dir) / filename;
  section_ = std::move(section);
  dir_ = path_.parent_path();
  staging_ = staging_for(path_);
  backup_ = with_suffix(path_, ".bak");
  backup_staging_ = staging_for(backup_);
  damaged_ = with_suffix(path_, ".damaged");
  damaged_staging_ = staging_for(damaged_);
  lock_ = with_suffix(path_, ".lock");
  staging_swept_ = false;
  known_id_.reset();
  spare_.top_up();
}

void IniStore::allow_more_sections() {
  more_sections_ = true;
  // What was read was judged as a file of one section.
  known_id_.reset();
}

bool IniStore::valid_key(std::string_view key) {
  if (key.empty() || key.front() == '[' || key.front() == ';' || key.front() == '#') return false;
  for (const char c : key)
    if (c <= ' ' || c > '~' || c == '=') return false;
  return true;
}

namespace {

// The check of trusted() for a file laid out as this store writes one: the
// keys of each section, and the sections after the store's own, in strictly
// rising order, so no set is needed to see that none comes twice and the
// check takes no heap block. False means "not shown trusted", not "damaged".
bool trusted_in_order(std::string_view text, std::string_view section, bool more_sections) {
  if (text.empty() || text.back() != '\n' || text.find('\0') != std::string_view::npos ||
      text.find("\n\n") != std::string_view::npos)
    return false;
  bool ok = true;
  std::string_view last_key, last_section;
  for_each_line(text.substr(0, text.size() - 1), [&](std::string_view line, int number) {
    if (!ok) return;
    const bool header = line.size() >= 2 && line.front() == '[' && line.back() == ']';
    const std::string_view name = header ? line.substr(1, line.size() - 2) : std::string_view();
    if (number == 1) {
      ok = header && name == section;
      return;
    }
    if (more_sections && header && line.size() > 2 && IniStore::valid_key(name)) {
      ok = name != section && name > last_section;
      last_section = name;
      last_key = {};
      return;
    }
    const std::size_t eq = line.find('=');
    ok = eq != std::string_view::npos && IniStore::valid_key(line.substr(0, eq)) &&
         plain_number(line.substr(eq + 1)) && line.substr(0, eq) > last_key;
    if (ok) last_key = line.substr(0, eq);
  });
  return ok;
}

}  // namespace

bool IniStore::trusted(std::string_view text, std::string_view section, std::string* why,
                       bool more_sections) {
  if (trusted_in_order(text, section, more_sections)) return true;
  auto no = [why](std::string reason) {
    if (why) *why = std::move(reason);
    return false;
  };
  if (text.empty()) return no("empty");
  if (text.find('\0') != std::string_view::npos) return no("holds a NUL byte");
  if (text.back() != '\n') return no("cut short (no final newline)");
  if (text.find("\n\n") != std::string_view::npos) return no("holds a blank line");
  const std::string header = "[" + std::string(section) + "]";
  bool ok = true;
  std::string reason;
  std::set<std::string_view> seen;
  std::set<std::string_view> headers{std::string_view(header)};
  for_each_line(text.substr(0, text.size() - 1), [&](std::string_view line, int number) {
    if (!ok) return;
    if (number == 1) {
      if (line != header) {
        ok = false;
        reason = "does not begin with " + header;
      }
      return;
    }
    if (more_sections && line.size() > 2 && line.front() == '[' && line.back() == ']' &&
        valid_key(line.substr(1, line.size() - 2))) {
      if (!headers.insert(line).second) {
        ok = false;
        reason = "line " + std::to_string(number) + " repeats a section";
      }
      seen.clear();  // keys are unique within their own section
      return;
    }
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos || !valid_key(line.substr(0, eq)) ||
        !plain_number(line.substr(eq + 1))) {
      ok = false;
      reason = "line " + std::to_string(number) + " is not key=number";
    } else if (!seen.insert(line.substr(0, eq)).second) {
      ok = false;
      reason = "line " + std::to_string(number) + " repeats a key";
    }
  });
  return ok || no(reason);
}

#ifndef _WIN32

namespace {

// A template only because the identity is a private type of the store.
template <typename Identity>
Identity identity_of(const struct stat& st) {
  return {.device = static_cast<std::uint64_t>(st.st_dev),
          .inode = static_cast<std::uint64_t>(st.st_ino),
          .size = static_cast<std::uint64_t>(st.st_size),
          .modified_s = static_cast<std::int64_t>(st.st_mtim.tv_sec),
          .modified_ns = static_cast<std::int64_t>(st.st_mtim.tv_nsec),
          .changed_s = static_cast<std::int64_t>(st.st_ctim.tv_sec),
          .changed_ns = static_cast<std::int64_t>(st.st_ctim.tv_nsec)};
}

}  // namespace

bool IniStore::file_is_known() const {
  if (!known_id_) return false;
  // Non-blocking, in case a fifo took the file's place.
  const int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  bool same =
      ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && identity_of<FileIdentity>(st) == *known_id_;
  // The times only change as often as the kernel's clock ticks, so a file
  // rewritten in place to the same size right after our write can keep them
  // all: the bytes have the last word.
  std::size_t at = 0;
  char chunk[4096];
  while (same) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      same = n == 0 && at == known_.size();
      break;
    }
    const auto got = static_cast<std::size_t>(n);
    same = got <= known_.size() - at && std::memcmp(chunk, known_.data() + at, got) == 0;
    at += got;
  }
  ::close(fd);
  return same;
}

void IniStore::know_file(std::string& text) {
  struct stat st;
  if (::stat(path_.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    known_id_.reset();
    return;
  }
  known_id_ = identity_of<FileIdentity>(st);
  known_.swap(text);
}

#else

// Without ::stat's identity every open() reads the file.
bool IniStore::file_is_known() const { return false; }
void IniStore::know_file(std::string&) {}

#endif

void IniStore::open() {
  open_ = true;
  ++opened_count_;
  if (dirty_) return;
  if (path_.empty()) {
    data_.clear();
    return;
  }
  // The file this store last read or wrote itself: what is in memory is
  // what reading it would give.
  if (file_is_known()) return;
  known_id_.reset();
  spare_.top_up();
  FileRead file = read_file(path_, section_, more_sections_);
  file_good_ = file.state == FileState::trusted;
  file_damaged_ = file.state == FileState::damaged || file.state == FileState::too_large;
  if (file_good_) {
    parse_lenient(file.text, data_, spare_);
    if (file.text.capacity() < kTextRoom) file.text.reserve(kTextRoom);
    know_file(file.text);
    return;
  }

  LoadProblem problem;
  problem.unreadable = file.state == FileState::unreadable;
  if (problem.unreadable && refused_.empty())
    refused_ = "cannot read " + path_.string() + " (" + file.why +
               "), so it is not overwritten and progress is not saved";
  std::string what = file.state == FileState::missing
                         ? path_.string() + " is missing"
                         : path_.string() +
                               (problem.unreadable ? " cannot be read (" : " is damaged (") +
                               file.why + ")";
  if (file_damaged_) what += ", kept as " + damaged_.string();
  if (problem.unreadable) what += ", so it is not overwritten and progress is not saved";

  const FileRead backup = read_file(backup_, section_, more_sections_);
  if (backup.state == FileState::trusted) {
    parse_lenient(backup.text, data_, spare_);
    problem.loaded = Fallback::backup;
    problem.detail = what + "; loaded the backup " + backup_.string();
  } else {
    Sections salvaged;
    if (file.state == FileState::damaged) parse_lenient(file.text, salvaged, spare_);
    spare_.reclaim(data_);
    if (salvaged.contains(section_)) {
      // A store of several sections keeps what could be read of the others too.
      for (auto& [name, keys] : salvaged)
        if (name == section_ || (more_sections_ && IniStore::valid_key(name)))
          data_.emplace(name, std::move(keys));
      problem.loaded = Fallback::recovered;
      problem.detail = what + "; no good backup, loaded what could be read of it";
    } else {
      problem.loaded = Fallback::nothing;
      problem.detail = what + "; no good backup, started a new game";
    }
    // No file and no backup is simply a first start.
    if (file.state == FileState::missing && backup.state == FileState::missing) return;
  }
  if (!problem_taken_) problem_ = std::move(problem);
}

std::optional<IniStore::LoadProblem> IniStore::take_load_problem() {
  if (problem_taken_ || !problem_) return std::nullopt;
  problem_taken_ = true;
  return std::exchange(problem_, std::nullopt);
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
  if (!valid_key(key)) throw std::invalid_argument("not a key the save file can hold");
  events_.save(key, value);
  const NumberText text = number_text(value);
  auto s = data_.find(section);
  if (s == data_.end()) s = data_.emplace(std::string(section), Keys{}).first;
  const auto k = s->second.find(key);
  // The same value again: the log shows it, the disk is spared a rewrite.
  if (k != s->second.end() && k->second == text.view()) return;
  spare_.put(s->second, key, text.view());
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
  spare_.reclaim(s->second.extract(k));
  dirty_ = true;
}

#ifndef _WIN32

std::string IniStore::take_lock(bool for_write) {
  if (lock_fd_ >= 0) return {};
  if (!refused_.empty()) return refused_;
  const fs::path& lock = lock_;
  const int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    // Before the folder exists there is nothing to guard; the first write
    // creates it and tries again.
    return for_write ? failure("cannot lock", lock) : std::string();
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    char pid[32] = {};
    const ssize_t n = ::pread(fd, pid, sizeof pid - 1, 0);
    ::close(fd);
    if (err != EWOULDBLOCK) {
      errno = err;
      return for_write ? failure("cannot lock", lock) : std::string();
    }
    const std::string holder = n > 0 ? std::string(trim(std::string_view(pid))) : std::string();
    refused_ = "another copy of the game" + (holder.empty() ? "" : " (process " + holder + ")") +
               " is using the save folder " + path_.parent_path().string() +
               ", so this one does not save";
    return refused_;
  }
  const std::string pid = std::to_string(process_id()) + "\n";
  if (::ftruncate(fd, 0) == 0 && ::pwrite(fd, pid.data(), pid.size(), 0) < 0) {
    // The pid only makes the other copy's message friendlier.
  }
  lock_fd_ = fd;
  // Once a store has swept the folder, what a killed process left is gone: a
  // store that lets go of the lock and takes it again (settings.ini's) need
  // not list the folder at each write, which would cost heap blocks mid-play.
  if (!staging_swept_) {
    remove_stale_staging();
    staging_swept_ = true;
  }
  return {};
}

#else

std::string IniStore::take_lock(bool) { return refused_; }

#endif

// Staging files of a process that was killed mid-save; harmless, but they
// would pile up. Only the lock holder may touch them.
void IniStore::remove_stale_staging() const {
  const std::string prefix = path_.filename().string() + ".";
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(path_.parent_path(), ec)) {
    const std::string name = e.path().filename().string();
    if (name.starts_with(prefix) && name.ends_with(".tmp") && !e.is_directory(ec))
      fs::remove(e.path(), ec);
  }
}

std::string IniStore::replace_file(std::string_view text) {
  if (path_.empty()) return "no save folder set";
  if (!refused_.empty()) return refused_;
  const fs::path& dir = dir_;
  std::error_code ec;
  if (!dir.empty() && !fs::is_directory(dir, ec)) {
    fs::create_directories(dir, ec);
    if (ec) return "cannot create folder " + dir.string() + ": " + ec.message();
  }
  if (std::string err = take_lock(true); !err.empty()) return err;
  const fs::path& staged = staging_;
  std::string err = write_synced(staged, text);
  if (err.empty() && file_good_) {
    keep_copy(path_, backup_, backup_staging_);
    sync_folder(dir);
  } else if (err.empty() && file_damaged_ && !keep_copy(path_, damaged_, damaged_staging_)) {
    // No copy could be made, so the damaged file itself moves aside; for a
    // moment there is no data.ini, and the backup opens if we stop here.
    if (fs::exists(path_, ec)) err = rename_over(path_, damaged_);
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
      serialize_into(text_);
      err = replace_file(text_);
    } catch (const std::exception& e) {
      err = std::string("cannot save: ") + e.what();
    }
    if (!err.empty()) {
      known_id_.reset();
      last_error_ = std::move(err);
      return false;
    }
    dirty_ = false;
    file_good_ = true;
    file_damaged_ = false;
    // Only a text that would read back trusted may stand for the file: any
    // other is judged again, with its backup, at the next open().
    if (trusted(text_, section_, nullptr, more_sections_)) {
      know_file(text_);
    } else {
      known_id_.reset();
    }
  }
  last_error_.clear();
  return true;
}

void IniStore::delete_file() {
  spare_.reclaim(data_);
  dirty_ = false;
  known_id_.reset();
  // Another copy of the game may be playing from these files.
  if (path_.empty() || !take_lock(true).empty()) return;
  file_good_ = false;
  file_damaged_ = false;
  std::error_code ec;
  // The damaged copy stays: it is the player's, kept for them to look at.
  for (const fs::path* p : {&path_, &backup_, &staging_, &backup_staging_}) fs::remove(*p, ec);
  events_.file_deleted(path_.filename().string());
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

void IniStore::parse(std::string_view text) {
  known_id_.reset();
  parse_lenient(text, data_, spare_);
}

std::string replace_file_durably(const fs::path& file, std::string_view text) {
  const fs::path staged = staging_for(file);
  std::string err = write_synced(staged, text);
  if (err.empty()) err = rename_over(staged, file);
  std::error_code ec;
  if (!err.empty()) {
    fs::remove(staged, ec);
    return err;
  }
  sync_folder(file.parent_path());
  return {};
}

std::string IniStore::serialize() const {
  std::string out;
  serialize_into(out);
  return out;
}

void IniStore::serialize_into(std::string& out) const {
  out.clear();
  auto add = [&out](std::string_view name, const Keys* keys) {
    out.append(1, '[').append(name).append("]\n");
    if (!keys) return;
    for (const auto& [key, raw] : *keys) out.append(key).append(1, '=').append(raw).append(1, '\n');
  };
  if (more_sections_) {
    // The store's own section first, then the others; no blank line between,
    // so that the file reads back trusted.
    if (data_.empty()) return;
    const auto own = data_.find(section_);
    add(section_, own == data_.end() ? nullptr : &own->second);
    for (const auto& [section, keys] : data_)
      if (section != section_ && valid_key(section)) add(section, &keys);
    return;
  }
  for (const auto& [section, keys] : data_) {
    if (!out.empty()) out += '\n';
    add(section, &keys);
  }
}

}  // namespace rt
