#pragma once
// INI file storage for the save file: open, read a number with a default,
// write, delete a key, close, delete the file.
//
// Reading is SimpleIni's; writing is ours. The text is built in memory with
// locale-independent numbers, written to a temporary file in the same folder,
// flushed to disk, renamed over the old file and the folder flushed, so a
// crash, a full disk or a power loss leaves the old file or the new one.
// The last good file is kept beside it (data.ini.bak); if data.ini is empty or
// unreadable while that copy is fine, the copy is what opens. Files of other
// programs ("key = value", quoted numbers, CRLF, a byte-order mark) read too.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "runtime/services/events.hpp"

namespace rt {

class IniStore {
 public:
  // section -> key -> raw text, in sorted order so the file is stable.
  using Keys = std::map<std::string, std::string, std::less<>>;
  using Sections = std::map<std::string, Keys, std::less<>>;

  IniStore(EventLog& events) : events_(events) {}

  // The folder the file lives in and its name. Creating the folder is tried on
  // the first write.
  void set_location(std::filesystem::path dir, std::string filename = "data.ini");
  const std::filesystem::path& path() const { return path_; }

  // Reads the file, or its backup if the file is missing, empty, too large or
  // not INI text. Changes a failed close() kept in memory are not thrown away:
  // open() then keeps them and the next close() tries again.
  void open();
  bool is_open() const { return open_; }
  // The stored number, or `def` for a missing key or a value that is not a number.
  double read(std::string_view section, std::string_view key, double def) const;
  void write(std::string_view section, std::string_view key, double value);
  void remove(std::string_view section, std::string_view key);
  // Writes the file if anything changed since open(). Returns false if the
  // write failed; the old file is then untouched. Never throws.
  bool close();
  // Deletes the file and its backup, and forgets what was read.
  void delete_file();

  // The keys of one section as numbers (what --dump-state shows).
  std::map<std::string, double> numbers(std::string_view section) const;
  // The last write error, empty when the last close() succeeded.
  const std::string& last_error() const { return last_error_; }

  // Parses INI text into this store's contents (used by open()), replacing
  // them. Keys above the first section header are ignored.
  void parse(std::string_view text);
  // The text close() would write.
  std::string serialize() const;

 private:
  std::filesystem::path backup_path() const;
  const std::string* find(std::string_view section, std::string_view key) const;
  // Writes `text` over the file; the error message, or empty on success.
  std::string replace_file(const std::string& text) const;

  EventLog& events_;
  std::filesystem::path path_;
  bool open_ = false;
  bool dirty_ = false;
  // data.ini itself was whole and readable at open(), so it may become the
  // backup; a broken one must never push a good backup out.
  bool file_good_ = false;
  std::string last_error_;
  Sections data_;
};

}  // namespace rt
