/*
 * Keeps the list of playing voices and mirrors each change to the device. play() adds a voice with
 * a frame budget, end_frame() counts it down, and the stop calls remove it early. Gains are stored
 * per sound, so later voices start with them.
 */
#include "runtime/services/audio.hpp"

#include <algorithm>

namespace rt {

double Audio::gain(const Sound* s) const {
  if (!s || s->index < 0 || static_cast<std::size_t>(s->index) >= gains_.size()) return 1.0;
  return gains_[static_cast<std::size_t>(s->index)];
}

std::uint32_t Audio::play(const Sound* s, int priority, bool loop) {
  // Voice ids start at 1, so 0 tells the caller that nothing was started.
  if (!s) return 0;
  const std::uint32_t id = next_id_++;
  // At least one frame, so even a sound of length 0 counts as playing until the next end_frame().
  Voice v{id, s, loop, priority, gain(s), std::max(1, s->length_frames)};
  voices_.push_back(v);
  device_->play(id, *s, loop, v.gain, priority);
  // A sound started while everything is paused waits with the rest.
  if (paused_) device_->pause_all();
  events_.sound(s->name);
  return id;
}

void Audio::stop(const Sound* s) {
  // The predicate also silences the device voice, once for each entry it removes.
  std::erase_if(voices_, [&](const Voice& v) {
    if (v.sound != s) return false;
    device_->stop(v.id);
    return true;
  });
}

void Audio::stop_voice(std::uint32_t voice) {
  std::erase_if(voices_, [&](const Voice& v) {
    if (v.id != voice) return false;
    device_->stop(v.id);
    return true;
  });
}

void Audio::stop_all() {
  for (const Voice& v : voices_) device_->stop(v.id);
  voices_.clear();
}

void Audio::pause_all() {
  paused_ = true;
  device_->pause_all();
}

void Audio::resume_all() {
  paused_ = false;
  device_->resume_all();
}

bool Audio::is_playing(const Sound* s) const {
  return std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.sound == s; });
}

void Audio::set_gain(const Sound* s, double g) {
  if (!s || s->index < 0) return;
  const auto i = static_cast<std::size_t>(s->index);
  // New entries in between get 1.0, the same gain an absent entry reads as.
  if (gains_.size() <= i) gains_.resize(i + 1, 1.0);
  gains_[i] = g;
  for (Voice& v : voices_)
    if (v.sound == s) {
      v.gain = g;
      device_->set_gain(v.id, g);
    }
}

void Audio::end_frame() {
  // Paused voices keep their remaining frames, so is_playing() stays true for them.
  if (paused_) return;
  std::erase_if(voices_, [&](Voice& v) {
    // A looping voice is never counted down; one with 3 frames left ends on the third call.
    if (v.loop || --v.frames_left > 0) return false;
    device_->stop(v.id);
    return true;
  });
}

void Audio::set_volumes(double music, double effects) {
  music_volume_ = music;
  effects_volume_ = effects;
  device_->set_volumes(music, effects);
}

}  // namespace rt
