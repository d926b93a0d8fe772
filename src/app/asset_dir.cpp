#include "app/asset_dir.hpp"

#include <system_error>

namespace app {

namespace fs = std::filesystem;

// An installed binary finds its own content first, even while the build tree
// it came from still exists; a binary inside the build tree has no share/
// beside it and takes the build's content.
std::vector<fs::path> asset_dir_candidates(const fs::path& exe_dir) {
  return {exe_dir / ".." / "share" / "coreshard", CORESHARD_BUILD_ASSET_DIR,
          CORESHARD_INSTALL_ASSET_DIR, exe_dir / "assets"};
}

std::optional<fs::path> find_asset_dir(const std::vector<fs::path>& candidates) {
  for (const fs::path& dir : candidates) {
    std::error_code ec;
    if (fs::is_directory(dir, ec)) return dir.lexically_normal();
  }
  return std::nullopt;
}

fs::path executable_dir(const char* argv0) {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec || exe.empty()) exe = fs::absolute(argv0 ? argv0 : "", ec);
  return exe.parent_path();
}

}  // namespace app
