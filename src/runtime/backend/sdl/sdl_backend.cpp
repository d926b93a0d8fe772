#include <stdexcept>

#include "runtime/backend/backend.hpp"

namespace rt {

std::unique_ptr<Backend> make_sdl_backend(const WindowOptions&) {
  throw std::runtime_error("the window backend is not built yet; use --headless");
}

}  // namespace rt
