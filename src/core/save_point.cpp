/*
 * A touch on a save point makes it the active one of four. on_player plays the effects, puts the
 * other three kinds back to idle, then sets its own flag in sys to 1 and the rest to 0 and writes
 * all four keys. The kinds share this code and differ only in number(), which picks the entry in
 * both lists below.
 */
#include "core/save_point.hpp"

#include <array>

#include "core/save.hpp"
#include "core/sound.hpp"
#include "core/sys.hpp"
#include "core/O_p.hpp"
#include "runtime/room.hpp"

namespace game {
namespace {

const rt::SpriteAsset spr_save_point{"spr_save_point"};
const rt::SoundAsset sfx_save_point{"sfx_save_point"};

constexpr int kRings = 10;

// Entry n - 1 belongs to the point whose number() is n, here and in point_kinds; reordering one
// list would save the wrong point.
std::array<double*, 4> point_fields(sys& s) {
  return {&s.save_point1, &s.save_point2, &s.save_point3, &s.save_point4};
}

std::array<rt::KindId, 4> point_kinds() {
  return {rt::kind_of<save_point1>(), rt::kind_of<save_point2>(), rt::kind_of<save_point3>(),
          rt::kind_of<save_point4>()};
}

}  // namespace

// Every save point starts ready and idle, the active one too: the frame is not
// kept across visits.
void save_point::on_create() {
  sprite = spr_save_point;
  anim_speed = 0;
  frame = 0;
  a_set = 0;
}

void save_point::on_player(O_p&) {
  // Further touches do nothing until another kind's point clears a_set or on_create runs.
  if (a_set == 1) return;
  a_set = 1;
  play_sfx(ctx(), sfx_save_point);
  const std::array<rt::KindId, 4> kinds = point_kinds();
  for (int n = 1; n <= 4; ++n) {
    if (n == number()) continue;
    room().each_kind(kinds[static_cast<std::size_t>(n - 1)], [](rt::Entity& other) {
      auto& p = static_cast<save_point&>(other);
      p.a_set = 0;
      p.frame = 0;
    });
  }
  // The rings are an effect of the presentation layer, above this one: made by name.
  for (int i = 0; i < kRings; ++i) room().create_named("tring_ty3", x, y);
  frame = 1;
  sys* s = find_sys(room());
  // Without sys the sound, rings and frame change have already happened, but nothing is saved.
  if (!s) return;
  const std::array<double*, 4> fields = point_fields(*s);
  // Touching point 3 gives 0, 0, 1, 0, so the previous point's flag is cleared in the same write.
  for (int n = 1; n <= 4; ++n) *fields[static_cast<std::size_t>(n - 1)] = n == number() ? 1 : 0;
  write_keys(*s, {"point1", "point2", "point3", "point4"});
}

template <class Point>
void declare_point(rt::KindBuilder<Point>& k) {
  k.template collides<O_p>(&save_point::on_player);
}

const rt::Register<save_point1> reg_save_point1{"save_point1", declare_point<save_point1>};
const rt::Register<save_point2> reg_save_point2{"save_point2", declare_point<save_point2>};
const rt::Register<save_point3> reg_save_point3{"save_point3", declare_point<save_point3>};
const rt::Register<save_point4> reg_save_point4{"save_point4", declare_point<save_point4>};

}  // namespace game
