// Every test process gets a temporary folder of its own: several fixtures keep
// their save folders under fixed names, and two runs of the suite at once (a
// developer's and CI's, or two work trees) would otherwise share and delete
// each other's files. The binary the tests start inherits it.
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace {

struct PrivateTmp {
  std::filesystem::path dir;

  PrivateTmp() {
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) return;
    dir = base / ("coreshard-tests-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir, ec);
    if (!ec) ::setenv("TMPDIR", dir.c_str(), 1);
  }
  ~PrivateTmp() {
    std::error_code ec;
    if (!dir.empty()) std::filesystem::remove_all(dir, ec);
  }
};

const PrivateTmp private_tmp;

}  // namespace
