#pragma once
// Floating-point std::to_chars and std::from_chars, which the C++ library of
// Debian's emscripten does not have yet. The save file and the logs write
// numbers with them, so the browser must write exactly what the desktop
// writes: the shortest text that reads back as the same double, in plain or
// exponent form, whichever is shorter (plain on a tie), and read exactly what
// the desktop reads. The browser build includes this header in every file;
// the functions themselves are the same on every platform, so the desktop
// tests check them against the real ones.
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace rt::web {

// The shortest round-trip text of `v`, as std::to_chars(first, last, v) writes it.
inline std::to_chars_result shortest_to_chars(char* first, char* last, double v) {
  std::string out;
  if (std::signbit(v)) out += '-';
  const double a = std::fabs(v);
  if (std::isnan(v)) {
    out += "nan";
  } else if (std::isinf(v)) {
    out += "inf";
  } else if (a == 0) {
    out += '0';
  } else {
    // The fewest significant digits that read back as the same number.
    char buf[64];
    for (int precision = 1; precision <= 17; ++precision) {
      std::snprintf(buf, sizeof buf, "%.*e", precision - 1, a);
      if (std::strtod(buf, nullptr) == a) break;
    }
    std::string digits;
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
      if (*p != '.') digits += *p;
    const int exponent = std::atoi(p + 1);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    const int n = static_cast<int>(digits.size());

    std::string fixed;
    if (exponent >= n - 1) {
      // A whole number is as long either way; the exact one is nearest.
      char whole[400];
      std::snprintf(whole, sizeof whole, "%.0f", a);
      fixed = whole;
    } else if (exponent >= 0) {
      fixed = digits.substr(0, static_cast<std::size_t>(exponent + 1)) + "." +
              digits.substr(static_cast<std::size_t>(exponent + 1));
    } else {
      fixed = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }
    std::string sci = digits.substr(0, 1);
    if (n > 1) sci += "." + digits.substr(1);
    char e[16];
    std::snprintf(e, sizeof e, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    sci += e;
    out += fixed.size() <= sci.size() ? fixed : sci;
  }
  if (static_cast<std::size_t>(last - first) < out.size())
    return {last, std::errc::value_too_large};
  std::memcpy(first, out.data(), out.size());
  return {first + out.size(), std::errc{}};
}

// Reads a double as std::from_chars(first, last, v) does (general format):
// an optional '-', no spaces, no '+', no "0x"; inf and nan in any case.
inline std::from_chars_result double_from_chars(const char* first, const char* last, double& v) {
  const char* p = first;
  if (p < last && *p == '-') ++p;
  const bool number = p < last && ((*p >= '0' && *p <= '9') || *p == '.');
  const bool word = p < last && (*p == 'i' || *p == 'I' || *p == 'n' || *p == 'N');
  if (!number && !word) return {first, std::errc::invalid_argument};
  // strtod reads hex after "0x"; from_chars stops at the 'x' and keeps the 0.
  std::string text(first, last);
  const std::size_t at = static_cast<std::size_t>(p - first);
  if (text.size() > at + 1 && text[at] == '0' && (text[at + 1] == 'x' || text[at + 1] == 'X'))
    text.resize(at + 1);
  char* end = nullptr;
  errno = 0;
  const double parsed = std::strtod(text.c_str(), &end);
  if (end == text.c_str()) return {first, std::errc::invalid_argument};
  const char* stop = first + (end - text.c_str());
  if (errno == ERANGE && (std::isinf(parsed) || parsed == 0))
    return {stop, std::errc::result_out_of_range};
  v = parsed;
  return {stop, std::errc{}};
}

}  // namespace rt::web

#if defined(__EMSCRIPTEN__) && defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 15000
namespace std {
inline to_chars_result to_chars(char* first, char* last, double v) {
  return rt::web::shortest_to_chars(first, last, v);
}
inline from_chars_result from_chars(const char* first, const char* last, double& v,
                                    chars_format = chars_format::general) {
  return rt::web::double_from_chars(first, last, v);
}
}  // namespace std
#endif
