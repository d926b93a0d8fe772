#pragma once
// INI file storage for the save file: open, read a number with a default,
// write, delete a key, close, delete the file.
//
// The text is built in memory with locale-independent numbers, written to a
// temporary file in the same folder, flushed to disk, renamed over the old
// file and the folder flushed, so a crash, a full disk or a power loss leaves
// the old file or the new one. The last good file is kept beside it
// (data.ini.bak).
//
// A file is trusted only if it reads back whole as this store writes it: its
// one section header first, in its exact case, then nothing but `key=number`
// lines, no NUL byte, no key twice, and the final newline. A file that is not
// trusted is never rotated into the backup: the backup opens instead, and the
// next write keeps the untrusted file aside as data.ini.damaged. Without a
// trusted backup, what can be read of the file opens (files of other programs,
// "key = value", quoted numbers, CRLF, a byte-order mark, read that way). An
// existing file that cannot be read is never overwritten.
//
// Only one process writes a save folder: the first to write holds
// data.ini.lock (with its process id in it) until it exits; any other reads
// but refuses to write.
//
// The game opens, writes and closes the file in the middle of play (a pickup,
// a boss's defeat), so doing that takes no heap block once the store has read
// the file: a file that is still exactly the one this store last read or wrote
// is not read and parsed again, the text is built in a buffer that keeps its
// room, the file names are made once, and a key first written takes a map node
// kept spare for it. Only a failure (its message), a file changed by someone
// else and more new keys than the spare nodes allocate.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/services/events.hpp"

namespace rt {

class IniStore {
 public:
  // section -> key -> raw text, in sorted order so the file is stable.
  using Keys = std::map<std::string, std::string, std::less<>>;
  using Sections = std::map<std::string, Keys, std::less<>>;

  // Map nodes for keys not held yet, so a key first written during play takes
  // none from the heap. Nodes of removed keys and of a file read again come
  // back here; the store keeps at least kSpare of them, topping up only where
  // it allocates anyway (set_location(), a file read for real).
  class SpareKeys {
   public:
    static constexpr std::size_t kSpare = 64;
    // Room in each spare node's key: the game's keys are far shorter.
    static constexpr std::size_t kKeyRoom = 32;
    void top_up();
    // Sets `key` to `value` in `keys`, taking a spare node for a new key.
    void put(Keys& keys, std::string_view key, std::string_view value);
    // Takes back the nodes of all the keys of `sections` and empties it.
    void reclaim(Sections& sections);
    void reclaim(Keys::node_type node);

   private:
    std::vector<Keys::node_type> nodes_;
  };

  // Where the data read at open() came from, when it was not the file itself.
  enum class Fallback {
    backup,     // the file was damaged, missing or unreadable; the backup opened
    recovered,  // the file was damaged and no backup was trusted: what could be read of it
    nothing,    // neither file gave anything: a new game
  };
  struct LoadProblem {
    Fallback loaded;
    bool unreadable = false;  // the file exists but cannot be read, so it is never written
    std::string detail;       // one line: which file, what is wrong with it, what opened
  };

  IniStore(EventLog& events);
  ~IniStore();
  IniStore(const IniStore&) = delete;
  IniStore& operator=(const IniStore&) = delete;

  // The folder the file lives in, its name and the one section it holds.
  // Creating the folder is tried on the first write.
  void set_location(std::filesystem::path dir, std::string filename = "data.ini",
                    std::string section = "s");
  const std::filesystem::path& path() const { return path_; }
  // Lets a file of this store hold further sections after its own one, each
  // header once (settings.ini keeps the key bindings so); they are kept and
  // trusted like the first. The save file holds its one section only.
  void allow_more_sections();
  // The names this process uses while it replaces the file; unique per process.
  const std::filesystem::path& staging_path() const { return staging_; }
  const std::filesystem::path& damaged_path() const { return damaged_; }

  // Reads the file or, if it is not trusted, its backup. Changes a failed
  // close() kept in memory are not thrown away: open() then keeps them and
  // the next close() tries again. A file byte for byte as this store last
  // read or wrote it, in the same place, keeps what is in memory.
  void open();
  bool is_open() const { return open_; }
  // How many times open() ran: what a frame that used the file did.
  std::uint64_t opened_count() const { return opened_count_; }
  // The stored number, or `def` for a missing key or a value that is not a number.
  double read(std::string_view section, std::string_view key, double def) const;
  // Keys are the game's own names: not empty, printable ASCII without '=',
  // not starting with '[' (std::invalid_argument otherwise).
  void write(std::string_view section, std::string_view key, double value);
  void remove(std::string_view section, std::string_view key);
  // Writes the file if anything changed since open(). Returns false if the
  // write failed or is refused; the old file is then untouched. Never throws.
  bool close();
  // Lets go of the folder's lock until the next write. For a file that more
  // than one store of the same process writes in turn (settings.ini: the
  // settings page and the run's timer); the save's own store keeps it.
  void release_lock();
  // Deletes the file and its backup, and forgets what was read.
  void delete_file();

  // The keys of one section as numbers (what --dump-state shows).
  std::map<std::string, double> numbers(std::string_view section) const;
  // Why this process does not write the file at all (another process holds
  // the folder, or the file exists but cannot be read); empty if it may.
  const std::string& write_refusal() const { return refused_; }
  // The last write error, empty when the last close() succeeded.
  const std::string& last_error() const { return last_error_; }
  // What went wrong when the file was read, handed out once per store so the
  // player is told once.
  std::optional<LoadProblem> take_load_problem();

  // Parses INI text leniently into this store's contents, replacing them.
  // Keys above the first section header are ignored; section and key names
  // are matched exactly, as read() and write() look them up.
  void parse(std::string_view text);
  // The text close() would write.
  std::string serialize() const;
  // Whether `text` is a file this store would trust: see the top of this file.
  // On false, `why` says what is wrong, in a few words.
  static bool trusted(std::string_view text, std::string_view section, std::string* why = nullptr,
                      bool more_sections = false);
  static bool valid_key(std::string_view key);

 private:
  // What ::stat tells of a file: a rename over it, a write into it or a
  // change of its links changes one of these.
  struct FileIdentity {
    std::uint64_t device = 0, inode = 0, size = 0;
    std::int64_t modified_s = 0, modified_ns = 0, changed_s = 0, changed_ns = 0;
    bool operator==(const FileIdentity&) const = default;
  };

  const std::string* find(std::string_view section, std::string_view key) const;
  void serialize_into(std::string& out) const;
  // Writes `text` over the file; the error message, or empty on success.
  std::string replace_file(std::string_view text);
  // Whether the file is still `known_`, as this store last read or wrote it.
  bool file_is_known() const;
  // Remembers the file as it now is on the disk: `text`, under its identity.
  void know_file(std::string& text);
  // Takes the folder's lock unless another process holds it. Empty when held,
  // else why this process must not write.
  std::string take_lock(bool for_write);
  void remove_stale_staging() const;

  EventLog& events_;
  // The file, its folder and the names used beside it, made once.
  std::filesystem::path path_;
  std::filesystem::path dir_;
  std::filesystem::path staging_;
  std::filesystem::path backup_;
  std::filesystem::path backup_staging_;
  std::filesystem::path damaged_;
  std::filesystem::path damaged_staging_;
  std::filesystem::path lock_;
  std::string section_ = "s";
  bool more_sections_ = false;
  bool open_ = false;
  std::uint64_t opened_count_ = 0;
  bool dirty_ = false;
  // data.ini itself was trusted at open(), so it may become the backup; an
  // untrusted one must never push a good backup out.
  bool file_good_ = false;
  // data.ini exists but is not trusted: the next write keeps it aside first.
  bool file_damaged_ = false;
  // Why this process never writes the file (it exists but cannot be read, or
  // another process holds the folder); empty while writing is allowed.
  std::string refused_;
  int lock_fd_ = -1;
  // The stale staging files of the folder were removed under the lock once.
  bool staging_swept_ = false;
  bool problem_taken_ = false;
  std::optional<LoadProblem> problem_;
  std::string last_error_;
  Sections data_;
  SpareKeys spare_;
  // What close() writes; its room is kept from one write to the next.
  std::string text_;
  // The file's bytes as this store last read or wrote them, and the identity
  // the file had then; no identity while the file is not known so.
  std::string known_;
  std::optional<FileIdentity> known_id_;
};

// Writes a whole file of the save folder the way the store writes its own: a
// staging file of this process, flushed to the disk, renamed over `file`, the
// folder flushed; a crash leaves the old file or the new one. Returns what
// went wrong, or empty.
std::string replace_file_durably(const std::filesystem::path& file, std::string_view text);

}  // namespace rt
