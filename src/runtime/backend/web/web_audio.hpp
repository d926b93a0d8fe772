#pragma once
// The sound device in the browser, on Web Audio. Effects are decoded when
// they load and tracks when they first play, by the browser's own decoder,
// or by stb_vorbis where the browser has no Ogg Vorbis. The runtime decides
// what is playing; this only makes it heard.
#include <cstdint>
#include <map>

#include "runtime/services/audio.hpp"

namespace rt::web {

class WebAudio final : public AudioDevice {
 public:
  void load(const AssetBank& bank);

  void play(std::uint32_t voice, const Sound& s, bool loop, double gain, int priority) override;
  void stop(std::uint32_t voice) override;
  void set_gain(std::uint32_t voice, double gain) override;
  void pause_all() override;
  void resume_all() override;
  void set_volumes(double music, double effects) override;

 private:
  struct Voice {
    double gain = 1;
    bool music = false;
  };
  double level(const Voice& v) const { return v.gain * (v.music ? music_ : effects_); }
  // The voices a level change must reach, by id; an effect's entry goes once
  // newer ones have pushed it out, long after it has ended.
  std::map<std::uint32_t, Voice> voices_;
  double music_ = 1, effects_ = 1;
};

}  // namespace rt::web
