/*
 * Plays the runtime's voices on SDL_mixer channels. Opening the device fixes the number of
 * channels, loading fills a chunk list indexed by sound, and playing picks a channel and notes
 * there which voice it carries. Later requests find their channel through that note, and only
 * while the mixer still reports it as playing. Before sounds are loaded the chunk list is empty,
 * so play requests do nothing.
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

// Adding 0.5 rounds to nearest: a gain of 0.7 is 89.6 of 128 and becomes 90. Gains outside 0 to 1
// are clamped first.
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
    // No object exists yet whose destructor could undo the subsystem start, so it is undone here.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0)
    std::fprintf(stderr, "coreshard: no OGG decoder (%s); music stays silent\n", Mix_GetError());
  std::unique_ptr<MixerAudio> device(new MixerAudio());
  // Sized by what the mixer really allocated, as channel numbers index this vector directly.
  device->channels_.resize(static_cast<std::size_t>(Mix_AllocateChannels(kChannels)));
  return device;
}

MixerAudio::~MixerAudio() {
  free_chunks();
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudio::free_chunks() {
  // Playback stops on all channels first, so that none is still reading a chunk when it is freed.
  Mix_HaltChannel(-1);
  for (Mix_Chunk* c : chunks_)
    if (c) Mix_FreeChunk(c);
  chunks_.clear();
}

void MixerAudio::load(const AssetBank& bank) {
  free_chunks();
  chunks_.resize(bank.sounds().size(), nullptr);
  for (const auto& s : bank.sounds()) {
    // An index outside the list is skipped; play makes the same check.
    if (s->index < 0 || static_cast<std::size_t>(s->index) >= chunks_.size()) continue;
    std::string file = utf8(bank.dir() / s->file);
    Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
    if (!chunk)
      std::fprintf(stderr, "coreshard: cannot play %s: %s\n", file.c_str(), Mix_GetError());
    chunks_[static_cast<std::size_t>(s->index)] = chunk;
  }
}

// A record outlives its sound, so the voice number alone is not enough: the channel must still be
// playing. The mixer counts paused channels as playing, so voices can be stopped or changed during
// a pause.
int MixerAudio::channel_of(std::uint32_t voice) const {
  for (std::size_t i = 0; i < channels_.size(); ++i)
    if (channels_[i].voice == voice && Mix_Playing(static_cast<int>(i))) return static_cast<int>(i);
  return -1;
}

void MixerAudio::play(std::uint32_t voice, const Sound& s, bool loop, double gain, int priority) {
  if (s.index < 0 || static_cast<std::size_t>(s.index) >= chunks_.size()) return;
  Mix_Chunk* chunk = chunks_[static_cast<std::size_t>(s.index)];
  if (!chunk) return;

  std::vector<ChannelUse> use(channels_.size());
  for (std::size_t i = 0; i < channels_.size(); ++i)
    use[i] = {Mix_Playing(static_cast<int>(i)) != 0, channels_[i].priority, channels_[i].started};
  std::optional<int> ch = choose_channel(use, priority);
  // With no channel to be had for this priority, the new sound is dropped and the others play on.
  if (!ch) return;

  Mix_HaltChannel(*ch);
  Mix_Volume(*ch, mixer_volume(gain));
  if (Mix_PlayChannel(*ch, chunk, loop ? -1 : 0) < 0) return;
  // Recorded only once the sound has started. The rising count tells choose_channel the order in
  // which channels were started.
  channels_[static_cast<std::size_t>(*ch)] = {voice, priority, ++starts_};
}

void MixerAudio::stop(std::uint32_t voice) {
  // The check for -1 matters here and in set_gain: SDL_mixer takes channel -1 to mean all
  // channels.
  if (int ch = channel_of(voice); ch >= 0) Mix_HaltChannel(ch);
}

void MixerAudio::set_gain(std::uint32_t voice, double gain) {
  if (int ch = channel_of(voice); ch >= 0) Mix_Volume(ch, mixer_volume(gain));
}

void MixerAudio::pause_all() { Mix_Pause(-1); }
void MixerAudio::resume_all() { Mix_Resume(-1); }

}  // namespace rt::sdl
