#pragma once
// Which mixer channel a new sound gets. A free channel if there is one;
// otherwise the sound takes the channel of the least important sound playing,
// but only if it matters more than that one; otherwise it is not heard.
#include <cstdint>
#include <optional>
#include <span>

namespace rt::sdl {

struct ChannelUse {
  bool busy = false;
  int priority = 0;
  std::uint64_t started = 0;  // order of starting: among equals the oldest yields
};

std::optional<int> choose_channel(std::span<const ChannelUse> channels, int priority);

}  // namespace rt::sdl
