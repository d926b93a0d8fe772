// The desert: where the player arrives, runs across it with the real run and
// jump, and the two scenes of its great ship played through the real binary.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "room_walk.hpp"

namespace {

using nlohmann::json;

constexpr const char* kSeen = "samak_ani=1\n";  // the arrival scene has played
constexpr const char* kSaved = "samak_ani=1\npoint2=1\n";
constexpr const char* kAllBeaten = "samak_ani=1\nd1esdi=1\nd2esdi=1\nd3esdi=1\nd4esdi=1\n";

// The landing on the mesa, east of the great ship.
constexpr double kLandX = 664, kLandY = 246;

const json* entity(const json& state, const std::string& kind) {
  for (const json& e : state["entities"])
    if (e["kind"] == kind) return &e;
  return nullptr;
}

const json* sound(const json& state, const std::string& name) {
  for (const json& s : state["sounds"])
    if (s["name"] == name) return &s;
  return nullptr;
}

TEST(DesertStartPoints, EveryArrivalStandsOnAFloor) {
  room_walk::expect_start_points({
      {"room_samak", "", kLandX, kLandY},     // the first visit: the storm leaves the player be
      {"room_samak", kSeen, kLandX, kLandY},  // by ship, by continue, back from an arena
      {"room_samak", kSaved, 1232, 726},      // the save point on the lower desert
  });
}

TEST(DesertRuns, TheDesertIsCrossedWithTheRealRunAndJump) {
  room_walk::expect_room_runs({
      // The terminal, the pit with the third weapon, the tunnel, the save point.
      {"room_samak", kSeen, 760, "room_samak", 1233, 726, {{"wepp3", 1}, {"point2", 1}}},
      // East past the four arena spots to the far wall.
      {"room_samak", kSaved, 380, "room_samak", 2156, 726, {}, "samak_spots"},
      // Back up the mesa's stairs to the landing.
      {"room_samak", kSaved, 400, "room_samak", 666, kLandY, {}, "samak_stairs"},
  });
}

TEST(DesertScenes, TheFirstArrivalsStormWrecksTheShipAndGivesTheControlsBack) {
  const json storm = room_walk::run_replay("room_samak", "", 450, "samak_arrival");
  ASSERT_FALSE(storm.is_null());
  EXPECT_EQ(storm["save"]["samak_ani"], 1);
  EXPECT_EQ(storm["sys"]["key_set"], 4);
  EXPECT_NE(entity(storm, "cutul_fly"), nullptr);
  // The camera holds the creature at the centre, jittered by the strikes.
  EXPECT_NEAR(storm["view"]["x"].get<double>(), 484 - 240, 8);
  EXPECT_NEAR(storm["view"]["y"].get<double>(), 189 - 135, 8);
  EXPECT_EQ(sound(storm, "sound_desert"), nullptr) << "the music waits for the creature to go";

  const json after = room_walk::run_replay("room_samak", "", 720, "samak_arrival");
  ASSERT_FALSE(after.is_null());
  EXPECT_EQ(entity(after, "cutul_fly"), nullptr);
  ASSERT_NE(entity(after, "ship_big"), nullptr);
  EXPECT_EQ((*entity(after, "ship_big"))["sprite"], "spr_ship_big_h");
  EXPECT_EQ(after["sys"]["key_set"], after["sys"]["key_set_fr"]);
  const json* music = sound(after, "sound_desert");
  ASSERT_NE(music, nullptr);
  EXPECT_EQ((*music)["loop"], true);
  EXPECT_EQ((*music)["gain"], 1);
  ASSERT_NE(entity(after, "O_p"), nullptr);
  EXPECT_LT((*entity(after, "O_p"))["x"].get<double>(), kLandX - 90) << "walked west once free";
}

TEST(DesertScenes, WithTheFourDesertBossesBeatenTheGreatShipLeavesForTheNightSky) {
  const json rising = room_walk::run_replay("room_samak", kAllBeaten, 300, "samak_departure");
  ASSERT_FALSE(rising.is_null());
  EXPECT_EQ(rising["save"]["vvv_map"], 4);
  EXPECT_EQ(rising["sys"]["key_set"], 4);
  EXPECT_EQ(entity(rising, "ship_big"), nullptr);
  EXPECT_NE(entity(rising, "ship_big_fly"), nullptr);
  EXPECT_EQ(sound(rising, "sound_desert"), nullptr);
  const json* player = entity(rising, "O_p");
  ASSERT_NE(player, nullptr);
  EXPECT_EQ((*player)["alpha"], 0);
  EXPECT_EQ((*player)["x"], kLandX) << "held left, but the controls are locked";

  const json gone = room_walk::run_replay("room_samak", kAllBeaten, 620, "samak_departure");
  ASSERT_FALSE(gone.is_null());
  EXPECT_EQ(gone["room"], "room_night_sky");
  EXPECT_EQ(gone["save"]["vvv_map"], 4);
}

}  // namespace
