/*
 * Looks up room, frame and globals through the game on every call, caching none.
 */
#include "runtime/context.hpp"

#include "runtime/game.hpp"

namespace rt {

Room& Context::room() const { return game.room(); }
std::uint64_t Context::frame() const { return game.frame(); }
GlobalsBase& Context::globals_base() const { return game.globals(); }

}  // namespace rt
