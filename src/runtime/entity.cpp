#include "runtime/entity.hpp"

#include <cmath>

#include "runtime/room.hpp"
#include "runtime/services/draw.hpp"

namespace rt {

const KindInfo& Entity::kind_info() const { return KindRegistry::global().info(kind_); }
bool Entity::is_kind(KindId k) const { return KindRegistry::global().is_a(kind_, k); }

double Entity::speed() const { return std::hypot(vel_x, vel_y); }

double Entity::direction() const {
  if (vel_x == 0 && vel_y == 0)
    return heading_from_motion_ ? point_direction(0, 0, last_vel_x_, last_vel_y_) : last_direction_;
  return point_direction(0, 0, vel_x, vel_y);
}

void Entity::set_motion(double s, double degrees) {
  // Keep the direction even at speed 0, so that setting a speed later moves
  // the way the entity was last pointed.
  degrees = std::fmod(degrees, 360.0);
  if (degrees < 0) degrees += 360.0;
  last_direction_ = degrees;
  heading_from_motion_ = false;
  vel_x = lengthdir_x(s, degrees);
  vel_y = lengthdir_y(s, degrees);
  // Cardinal directions land exactly on an axis instead of a rounding error.
  if (std::fabs(vel_x) < 1e-12) vel_x = 0;
  if (std::fabs(vel_y) < 1e-12) vel_y = 0;
}

void Entity::set_speed(double s) {
  const double dir = direction();
  // A negative speed runs backwards: the direction turns round.
  if (s < 0) return set_motion(-s, dir + 180.0);
  set_motion(s, dir);
}

void Entity::set_direction(double degrees) { set_motion(speed(), degrees); }

void Entity::add_motion(double s, double degrees) {
  vel_x += lengthdir_x(s, degrees);
  vel_y += lengthdir_y(s, degrees);
  if (vel_x != 0 || vel_y != 0) remember_heading();
}

void Entity::destroy() {
  if (room_) room_->destroy(*this);
}

void Entity::on_draw(Draw& d) { draw_self(d); }

void Entity::draw_self(Draw& d) const {
  if (sprite) d.sprite(sprite, frame, x, y, scale_x, scale_y, angle, tint, alpha);
}

bool Entity::place_free(double px, double py) const { return room_->place_free(*this, px, py); }

Entity* Entity::place_meeting_kind(double px, double py, KindId k) const {
  return room_->at_position(*this, px, py, k);
}

}  // namespace rt
