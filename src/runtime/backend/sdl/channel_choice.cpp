/*
 * Scans the channels once, returning the first idle one at once and otherwise remembering the
 * weakest busy one.
 */
#include "runtime/backend/sdl/channel_choice.hpp"

namespace rt::sdl {

std::optional<int> choose_channel(std::span<const ChannelUse> channels, int priority) {
  std::optional<int> weakest;
  for (std::size_t i = 0; i < channels.size(); ++i) {
    const ChannelUse& c = channels[i];
    if (!c.busy) return static_cast<int>(i);
    if (!weakest) {
      weakest = static_cast<int>(i);
      continue;
    }
    const ChannelUse& w = channels[static_cast<std::size_t>(*weakest)];
    if (c.priority < w.priority || (c.priority == w.priority && c.started < w.started))
      weakest = static_cast<int>(i);
  }
  // Strictly less, so an equal priority never interrupts a playing sound. With no channels,
  // nothing is chosen.
  if (weakest && channels[static_cast<std::size_t>(*weakest)].priority < priority) return weakest;
  return std::nullopt;
}

}  // namespace rt::sdl
