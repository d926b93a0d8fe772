/*
 * Names a screenshot after the local time and writes it under a name not yet taken in the folder.
 * A failure ends in a message on stderr and is not passed on to the caller.
 */
#include "runtime/backend/sdl/screenshot.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace rt::sdl {

std::string screenshot_name(const std::tm& t, int attempt) {
  // One formatted write: string concatenation here trips a false overlap
  // warning of the optimiser.
  char name[64];
  // std::tm counts years from 1900 and months from 0, so tm_year 124 with tm_mon 0 prints as
  // 202401.
  if (attempt > 1)
    std::snprintf(name, sizeof name, "coreshard-%04d%02d%02d-%02d%02d%02d-%d.png",
                  t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec,
                  attempt);
  else
    std::snprintf(name, sizeof name, "coreshard-%04d%02d%02d-%02d%02d%02d.png", t.tm_year + 1900,
                  t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
  return name;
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
  // Read once before the loop, so all attempts share one time stamp and differ only in their
  // number.
  std::tm local = *std::localtime(&now);
  std::filesystem::path file;
  for (int attempt = 1;; ++attempt) {
    file = folder / screenshot_name(local, attempt);
    // A failed check also returns false and ends the loop, leaving the write to report the
    // trouble.
    if (!std::filesystem::exists(file, ec)) break;
  }
  // Cleared so that an older error is not reported as the cause of a failed write.
  errno = 0;
  if (canvas.write_png(file))
    std::fprintf(stderr, "coreshard: screenshot saved to %s\n", file.string().c_str());
  else
    std::fprintf(stderr, "coreshard: could not save the screenshot %s: %s\n", file.string().c_str(),
                 errno ? std::strerror(errno) : "write failed");
}

}  // namespace rt::sdl
