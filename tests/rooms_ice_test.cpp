// The ice field and its lab as a player meets them: where the game puts the
// player, scripted runs along the field and through the lab with the real run
// and jump, the two terminals' boxes where a player standing at them sees
// them, and the vehicle that leaves the ice once its bosses are beaten.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "room_walk.hpp"

namespace {

using nlohmann::json;

// Every boss of the ice and its mini-boss beaten, and a save point of an
// earlier area still marked.
constexpr const char* kIceBeaten = "i1esdi=1\ni2esdi=1\ni3esdi=1\nmini2=1\npoint1=1\n";

TEST(IceStartPoints, EveryArrivalPointStandsOnAFloor) {
  room_walk::expect_start_points({
      {"room_ice", "", 300, 550},                      // every way in: doors, notices, continues
      {"room_ice", "point3=1\n", 1504, 550},           // the lab's save point
      {"room_ice", "point1=1\npoint2=1\n", 300, 550},  // marks of other areas find no point here
      {"room_lab_ice", "", 72, 214},                   // by the door from the field
  });
}

TEST(IceRoomRuns, TheFieldAndTheLabAreCrossedWithTheRealRunAndJump) {
  room_walk::expect_room_runs({
      // Landing, hollow, steps, save point, the lab and its console, and back:
      // the field takes the player in at the save point touched on the way.
      {"room_ice", "", 740, "room_ice", 1504, 550, {{"point3", 1}, {"point1", 0}}},
      // Without a save point the lab's door leads back to the landing.
      {"room_lab_ice", "", 230, "room_ice", 300, 550, {}},
      // Third and fourth arena spots, the crevasse, the steps, the cliff's end.
      {"room_ice", "point3=1\n", 330, "room_ice", 2380, 534, {}, "ice_east"},
  });
}

const json* entity_of(const json& state, const std::string& kind) {
  for (const json& e : state["entities"])
    if (e["kind"] == kind) return &e;
  return nullptr;
}

bool in_view(const json& state, double x, double y) {
  const json& v = state["view"];
  const double vx = v["x"], vy = v["y"], vw = v["w"], vh = v["h"];
  return x >= vx && x < vx + vw && y >= vy && y < vy + vh;
}

// The terminals' boxes stand at fixed room points; the rooms put the
// terminals where a player reading one has its box on screen.
TEST(IceTerminals, EachBoxOpensInTheViewOfThePlayerAtItsTerminal) {
  struct Case {
    int frames;  // of the field's run: a while after the press, the box still showing
    double box_x, box_y;
  };
  // The field's unstable terminal in its hollow, then the lab's on its console.
  for (const Case& c : {Case{290, 742, 611}, Case{640, 170, 26}}) {
    SCOPED_TRACE(c.frames);
    const json state = room_walk::run_replay("room_ice", "", c.frames);
    if (state.is_null()) continue;
    const json* box = entity_of(state, "boxtt");
    ASSERT_NE(box, nullptr) << "no terminal box open in " << state["room"];
    EXPECT_EQ((*box)["x"].get<double>(), c.box_x);
    EXPECT_EQ((*box)["y"].get<double>(), c.box_y);
    EXPECT_TRUE(in_view(state, c.box_x, c.box_y)) << state["view"];
    const json* player = entity_of(state, "O_p");
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(in_view(state, (*player)["x"], (*player)["y"]));
  }
}

TEST(IceDeparture, WithTheIceBeatenTheVehicleCarriesThePlayerToTheSea) {
  const json state = room_walk::run_replay("room_ice", kIceBeaten, 310, "ice_departure");
  if (state.is_null()) return;
  EXPECT_EQ(state["room"], "room_sea");
  EXPECT_EQ(state["save"]["vvv_map"].get<double>(), 6);
  for (const char* key : {"point1", "point2", "point3", "point4"})
    EXPECT_FALSE(state["save"].contains(key)) << key;
  EXPECT_EQ(state["achievements"], json::array({"NEW_ACHIEVEMENT_1_17"}));
}

TEST(IceDeparture, MidRideTheVehicleHasLeftTheCliffWithTheCameraOnIt) {
  const json state = room_walk::run_replay("room_ice", kIceBeaten, 150, "ice_departure");
  if (state.is_null()) return;
  EXPECT_EQ(state["room"], "room_ice");
  const json* vehicle = entity_of(state, "ice_next");
  ASSERT_NE(vehicle, nullptr);
  EXPECT_GT((*vehicle)["x"].get<double>(), 2400) << "still over the room";
  EXPECT_TRUE(in_view(state, (*vehicle)["x"], (*vehicle)["y"]));
  const json* player = entity_of(state, "O_p");
  ASSERT_NE(player, nullptr);
  EXPECT_EQ((*player)["alpha"].get<double>(), 0);
}

}  // namespace
