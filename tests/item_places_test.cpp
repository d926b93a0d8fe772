// The items of the first regions that lie off the way through, walked to the
// way a player finds them: the shield in the jungle's cloud, the second can on
// the side ledge over the departing ship, the home ship flying home with it,
// the first shield in the sky landing's hangar, and the fourth terminal in the
// jungle lab.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "room_walk.hpp"

namespace {

TEST(ItemPlaces, EachItemOffTheWayIsReachedWithTheRealRunAndJump) {
  room_walk::expect_room_runs({
      // Two platforms and a second jump up to the ledge under the cloud; a
      // mine dropped at the top of a jump breaks it, and the shield falls onto
      // the ledge.
      {"room_jungle",
       "wepp2=1\n",
       420,
       "room_jungle",
       256,
       406,
       {{"s_ach4", 1}, {"shil1", 1}, {"player_hp", 2}},
       "jungle_cloud"},
      // The can on the side ledge, then back down into the hollow: the home
      // ship takes off with it and lands in the sky landing's hangar.
      {"room_jungle",
       "",
       1200,
       "room_sky",
       147,
       246,
       {{"idcard", 1}, {"oil02", 1}},
       "jungle_oil02"},
      // Landed in the hangar, the first shield is a few steps away; its notice
      // ends the trip home beside the home ship in the jungle's hollow.
      {"room_sky",
       "oil02=1\n",
       240,
       "room_jungle",
       768,
       742,
       {{"shil0", 1}, {"s_ach3", 1}, {"ev01", 1}, {"ev02", 1}},
       "sky_hangar"},
      // The hangar has its own door home.
      {"room_sky",
       "oil02=1\n",
       80,
       "start_room",
       254,
       182,
       {{"rm_stone_x", 122}},
       "sky_hangar_door"},
  });
}

TEST(ItemPlaces, TheFourthTerminalOfTheJungleLabClearsTheSecondsBoxForItsOwn) {
  // The second terminal is pressed first; the fourth's box and portrait then
  // take the screen alone.
  const nlohmann::json state = room_walk::run_replay("room_lab", "", 240, "lab_terminals");
  ASSERT_FALSE(state.is_null());
  int boxes = 0, fourth = 0;
  for (const nlohmann::json& e : state["entities"]) {
    if (e["kind"] != "boxtt") continue;
    ++boxes;
    fourth += e["x"] == 190 && e["y"] == 47;
  }
  EXPECT_GT(boxes, 0);
  EXPECT_EQ(fourth, boxes) << "a box of the second terminal is still open";
}

}  // namespace
