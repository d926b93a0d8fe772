/*
 * Plays sounds through SDL_mixer on a fixed set of channels, each voice found again by the id its
 * caller gave. open sets up the device, load must run before play finds anything, and play writes
 * a record into channels_ that stop, set_gain and set_volumes work from. Records are not cleared
 * when a sound ends, so whether a channel is in use is asked of the mixer.
 */
#include "runtime/backend/sdl/mixer_audio.hpp"

#include <SDL.h>

#include <algorithm>
#include <cstdio>

#include "runtime/backend/sdl/channel_choice.hpp"
#include "runtime/backend/sdl/utf8_path.hpp"

namespace rt::sdl {
namespace {

constexpr int kRate = 44100;
constexpr int kChannels = 32;
constexpr int kBufferSamples = 1024;

// Rounds to the nearest step: with a maximum of 128, 0.7 gives 89.6 and so 90. The clamp also
// keeps out negative values, which Mix_Volume takes as a query.
int mixer_volume(double gain) {
  return static_cast<int>(std::clamp(gain, 0.0, 1.0) * MIX_MAX_VOLUME + 0.5);
}

}  // namespace

std::unique_ptr<MixerAudio> MixerAudio::open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::fprintf(stderr, "coreshard: no sound device (%s); running silent\n", SDL_GetError());
    return nullptr;
  }
  if (Mix_OpenAudio(kRate, MIX_DEFAULT_FORMAT, 2, kBufferSamples) != 0) {
    std::fprintf(stderr, "coreshard: no sound device (%s); running silent\n", Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0)
    std::fprintf(stderr, "coreshard: no OGG decoder (%s); music stays silent\n", Mix_GetError());
  std::unique_ptr<MixerAudio> device(new MixerAudio());
  // Sized by what the mixer granted, so an index here is a mixer channel number.
  device->channels_.resize(static_cast<std::size_t>(Mix_AllocateChannels(kChannels)));
  return device;
}

MixerAudio::~MixerAudio() {
  // Chunks must go while the mixer is still open.
  free_chunks();
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudio::free_chunks() {
  // Halted first, so that no channel is still reading a chunk as it is freed.
  Mix_HaltChannel(-1);
  for (Mix_Chunk* c : chunks_)
    if (c) Mix_FreeChunk(c);
  chunks_.clear();
}

// Effects are short and wanted at once, so they are decoded here. A music
// track is decoded the first time it plays: decoding every track before the
// first frame kept the window blank for seconds and held tracks in memory that
// a session may never reach.
void MixerAudio::load(const AssetBank& bank) {
  free_chunks();
  // The three tables share Sound::index, so the one range check in play covers them all.
  chunks_.assign(bank.sounds().size(), nullptr);
  files_.assign(bank.sounds().size(), std::string());
  tried_.assign(bank.sounds().size(), false);
  for (const auto& s : bank.sounds()) {
    if (s->index < 0 || static_cast<std::size_t>(s->index) >= chunks_.size()) continue;
    files_[static_cast<std::size_t>(s->index)] = utf8(bank.dir() / s->file);
    if (!s->music) chunk_of(s->index);
  }
}

// The decoded sound, decoding it on first use; null for a file that does not
// load, which is said once.
Mix_Chunk* MixerAudio::chunk_of(int index) {
  const auto i = static_cast<std::size_t>(index);
  if (!tried_[i]) {
    // Set before decoding, so a file that failed stays null and is not read again at each play.
    tried_[i] = true;
    chunks_[i] = Mix_LoadWAV(files_[i].c_str());
    if (!chunks_[i])
      std::fprintf(stderr, "coreshard: cannot play %s: %s\n", files_[i].c_str(), Mix_GetError());
  }
  return chunks_[i];
}

// A paused channel still counts as playing. A voice that ended or lost its channel gives -1, which
// makes stop and set_gain do nothing.
int MixerAudio::channel_of(std::uint32_t voice) const {
  for (std::size_t i = 0; i < channels_.size(); ++i)
    if (channels_[i].voice == voice && Mix_Playing(static_cast<int>(i))) return static_cast<int>(i);
  return -1;
}

void MixerAudio::play(std::uint32_t voice, const Sound& s, bool loop, double gain, int priority) {
  if (s.index < 0 || static_cast<std::size_t>(s.index) >= chunks_.size()) return;
  // Decoded before a channel is chosen, so a file that does not load silences no other sound.
  Mix_Chunk* chunk = chunk_of(s.index);
  if (!chunk) return;

  std::vector<ChannelUse> use(channels_.size());
  for (std::size_t i = 0; i < channels_.size(); ++i)
    use[i] = {Mix_Playing(static_cast<int>(i)) != 0, channels_[i].priority, channels_[i].started};
  std::optional<int> ch = choose_channel(use, priority);
  if (!ch) return;

  Mix_HaltChannel(*ch);
  const Channel c{voice, priority, ++starts_, s.music, gain};
  // Set before the start, so the sound does not open at the channel's previous volume.
  Mix_Volume(*ch, volume_of(c));
  if (Mix_PlayChannel(*ch, chunk, loop ? -1 : 0) < 0) return;
  channels_[static_cast<std::size_t>(*ch)] = c;
}

int MixerAudio::volume_of(const Channel& c) const {
  return mixer_volume(c.gain * (c.music ? music_volume_ : effects_volume_));
}

void MixerAudio::stop(std::uint32_t voice) {
  if (int ch = channel_of(voice); ch >= 0) Mix_HaltChannel(ch);
}

void MixerAudio::set_gain(std::uint32_t voice, double gain) {
  const int ch = channel_of(voice);
  if (ch < 0) return;
  Channel& c = channels_[static_cast<std::size_t>(ch)];
  c.gain = gain;
  Mix_Volume(ch, volume_of(c));
}

void MixerAudio::set_volumes(double music, double effects) {
  music_volume_ = music;
  effects_volume_ = effects;
  // Gains are stored without the player's volumes, so turning music to 0 and back restores each
  // track's level.
  for (std::size_t i = 0; i < channels_.size(); ++i)
    Mix_Volume(static_cast<int>(i), volume_of(channels_[i]));
}

void MixerAudio::pause_all() { Mix_Pause(-1); }
void MixerAudio::resume_all() { Mix_Resume(-1); }

}  // namespace rt::sdl
