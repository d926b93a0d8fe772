#pragma once
// The two social pages the phone title screen links to. They are kept here,
// and only here, so that a new address is a one-line change.
namespace game::links {

inline constexpr const char* kProjectPage = "https://github.com/coreshard-game/coreshard";
inline constexpr const char* kTeamPage = "https://github.com/coreshard-game";

}  // namespace game::links
