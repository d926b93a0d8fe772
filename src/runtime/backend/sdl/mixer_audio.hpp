#pragma once
// The sound device, on SDL_mixer. Every sound, music included, is a fully
// decoded chunk on its own mixer channel, so tracks cross-fade and overlap
// freely; effects are decoded at load, a track when it first plays. The runtime decides what is
// playing; this only makes it heard, and takes any request for a voice it no longer has in its
// stride.
#include <SDL_mixer.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/services/audio.hpp"

namespace rt::sdl {

class MixerAudio final : public AudioDevice {
 public:
  // The opened device, or nullptr after one warning line when there is none.
  static std::unique_ptr<MixerAudio> open();
  ~MixerAudio() override;
  MixerAudio(const MixerAudio&) = delete;
  MixerAudio& operator=(const MixerAudio&) = delete;

  void load(const AssetBank& bank);

  void play(std::uint32_t voice, const Sound& s, bool loop, double gain, int priority) override;
  void stop(std::uint32_t voice) override;
  void set_gain(std::uint32_t voice, double gain) override;
  void pause_all() override;
  void resume_all() override;
  void set_volumes(double music, double effects) override;

 private:
  MixerAudio() = default;
  struct Channel {
    std::uint32_t voice = 0;
    int priority = 0;
    std::uint64_t started = 0;
    bool music = false;
    double gain = 1;  // the voice's own, before the player's level
  };
  int volume_of(const Channel& c) const;
  // The channel still playing this voice, or -1.
  int channel_of(std::uint32_t voice) const;
  Mix_Chunk* chunk_of(int index);
  void free_chunks();

  std::vector<Mix_Chunk*> chunks_;  // by Sound::index; null until decoded, or if it did not load
  std::vector<std::string> files_;  // by Sound::index
  std::vector<bool> tried_;         // by Sound::index: decoding was tried
  std::vector<Channel> channels_;
  std::uint64_t starts_ = 0;
  double music_volume_ = 1, effects_volume_ = 1;
};

}  // namespace rt::sdl
