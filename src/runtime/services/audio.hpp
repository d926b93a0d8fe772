#pragma once
// Sound playback. The play state ("is it playing") is the runtime's own, kept
// by frame count from each sound's length, so it is the same with a sound
// device, without one, and headless. The device only makes it audible.
#include <cstdint>
#include <vector>

#include "runtime/assets.hpp"
#include "runtime/services/events.hpp"

namespace rt {

// What a backend provides to make sounds audible. Voice ids are the runtime's.
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  virtual void play(std::uint32_t voice, const Sound& s, bool loop, double gain, int priority) = 0;
  virtual void stop(std::uint32_t voice) = 0;
  virtual void set_gain(std::uint32_t voice, double gain) = 0;
  virtual void pause_all() = 0;
  virtual void resume_all() = 0;
  // The player's levels, 0 to 1, over every voice's own gain: music tracks
  // take the first, effects the second. At once for the voices playing.
  virtual void set_volumes(double music, double effects) = 0;
};

// Headless: nothing is heard; the levels asked for are kept for tests to see.
class NullAudioDevice final : public AudioDevice {
 public:
  void play(std::uint32_t, const Sound&, bool, double, int) override {}
  void stop(std::uint32_t) override {}
  void set_gain(std::uint32_t, double) override {}
  void pause_all() override {}
  void resume_all() override {}
  void set_volumes(double music, double effects) override {
    music_volume = music;
    effects_volume = effects;
  }
  double music_volume = 1, effects_volume = 1;
};

struct Voice {
  std::uint32_t id = 0;
  const Sound* sound = nullptr;
  bool loop = false;
  int priority = 0;
  double gain = 1;
  int frames_left = 0;
};

class Audio {
 public:
  static constexpr std::size_t kVoicesAtOnce = 256;
  static constexpr std::size_t kSoundsWithGains = 1024;

  Audio(AudioDevice& device, EventLog& events) : device_(&device), events_(events) {
    // Sized once, so that starting a sound or setting a gain mid-game never
    // reallocates them.
    voices_.reserve(kVoicesAtOnce);
    gains_.reserve(kSoundsWithGains);
  }
  void set_device(AudioDevice& d) { device_ = &d; }

  // Starts a sound; returns the voice id.
  std::uint32_t play(const Sound* s, int priority, bool loop);
  // Stops every voice of this sound.
  void stop(const Sound* s);
  void stop_voice(std::uint32_t voice);
  void stop_all();
  void pause_all();
  void resume_all();
  bool paused() const { return paused_; }
  bool is_playing(const Sound* s) const;
  // Sets the gain of this sound at once: its playing voices and the ones started later.
  void set_gain(const Sound* s, double gain);
  double gain(const Sound* s) const;
  // The player's levels (0 to 1) for music and for effects, passed to the device.
  void set_volumes(double music, double effects);
  double music_volume() const { return music_volume_; }
  double effects_volume() const { return effects_volume_; }

  // Called once at the end of every frame: voices that ran their length end.
  void end_frame();
  const std::vector<Voice>& voices() const { return voices_; }

 private:
  AudioDevice* device_;
  EventLog& events_;
  std::vector<Voice> voices_;
  std::vector<double> gains_;  // by Sound::index; absent = 1
  std::uint32_t next_id_ = 1;
  bool paused_ = false;
  double music_volume_ = 1, effects_volume_ = 1;
};

}  // namespace rt
