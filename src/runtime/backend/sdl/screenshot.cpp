#include "runtime/backend/sdl/screenshot.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace rt::sdl {

std::string screenshot_name(const std::tm& t, int attempt) {
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", t.tm_year + 1900, t.tm_mon + 1,
                t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
  std::string name = std::string("coreshard-") + stamp;
  if (attempt > 1) name += "-" + std::to_string(attempt);
  return name + ".png";
}

void save_screenshot(const Canvas& canvas, const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    std::fprintf(stderr, "coreshard: cannot create %s: %s\n", folder.string().c_str(),
                 ec.message().c_str());
    return;
  }
  std::time_t now = std::time(nullptr);
  std::tm local = *std::localtime(&now);
  std::filesystem::path file;
  for (int attempt = 1;; ++attempt) {
    file = folder / screenshot_name(local, attempt);
    if (!std::filesystem::exists(file, ec)) break;
  }
  errno = 0;
  if (canvas.write_png(file))
    std::fprintf(stderr, "coreshard: screenshot saved to %s\n", file.string().c_str());
  else
    std::fprintf(stderr, "coreshard: could not save the screenshot %s: %s\n", file.string().c_str(),
                 errno ? std::strerror(errno) : "write failed");
}

}  // namespace rt::sdl
