/*
 * Forwards the runtime's sound calls to the page's cs_audio functions, with each voice's gain
 * already multiplied by the music or effects volume. Loading registers the sounds by index and
 * keeps their paths in a list shared with cs_decode_vorbis, which gets only an index. Until load
 * has run, that list is empty and decoding returns 0.
 */
#include "runtime/backend/web/web_audio.hpp"

#include <emscripten.h>
#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

extern "C" {
void cs_audio_add(int index, const char* path, int music);
void cs_audio_pcm(int index, int channels, int rate, const short* samples, int frames);
void cs_audio_play(std::uint32_t voice, int index, int loop, double gain);
void cs_audio_stop(std::uint32_t voice);
void cs_audio_gain(std::uint32_t voice, double gain);
void cs_audio_pause();
void cs_audio_resume();
}

namespace rt::web {
namespace {

std::vector<std::string>& files() {
  static std::vector<std::string> by_index;
  return by_index;
}

}  // namespace

void WebAudio::load(const AssetBank& bank) {
  files().assign(bank.sounds().size(), {});
  for (const auto& s : bank.sounds()) {
    const std::string path = (bank.dir() / s->file).string();
    files()[static_cast<std::size_t>(s->index)] = path;
    cs_audio_add(s->index, path.c_str(), s->music ? 1 : 0);
  }
}

void WebAudio::play(std::uint32_t voice, const Sound& s, bool loop, double gain, int) {
  constexpr std::size_t kKeptVoices = 256;
  const Voice& v = voices_[voice] = {gain, s.music};
  cs_audio_play(voice, s.index, loop ? 1 : 0, level(v));
  // The map is ordered by id, so the lowest-numbered effects go first: at 257 entries one is
  // dropped. Music is skipped, so the map can stay above 256. Erasing can invalidate v, hence the
  // play call before this loop.
  for (auto it = voices_.begin(); voices_.size() > kKeptVoices && it != voices_.end();)
    it = it->second.music ? std::next(it) : voices_.erase(it);
}
void WebAudio::stop(std::uint32_t voice) {
  voices_.erase(voice);
  cs_audio_stop(voice);
}
void WebAudio::set_gain(std::uint32_t voice, double gain) {
  Voice& v = voices_[voice];
  v.gain = gain;
  cs_audio_gain(voice, level(v));
}
void WebAudio::set_volumes(double music, double effects) {
  music_ = music;
  effects_ = effects;
  // level() reads the volumes just stored: a music voice of gain 0.5 is sent 0.2 when music is
  // 0.4.
  for (const auto& [voice, v] : voices_) cs_audio_gain(voice, level(v));
}
void WebAudio::pause_all() { cs_audio_pause(); }
void WebAudio::resume_all() { cs_audio_resume(); }

}  // namespace rt::web

// Called from the page when the browser cannot decode a track itself; hands
// the samples back through cs_audio_pcm. False if the file does not decode.
extern "C" EMSCRIPTEN_KEEPALIVE int cs_decode_vorbis(int index) {
  const std::vector<std::string>& by_index = rt::web::files();
  if (index < 0 || static_cast<std::size_t>(index) >= by_index.size()) return 0;
  int channels = 0, rate = 0;
  short* samples = nullptr;
  const int frames = stb_vorbis_decode_filename(by_index[static_cast<std::size_t>(index)].c_str(),
                                                &channels, &rate, &samples);
  if (frames <= 0 || !samples) return 0;
  // The samples are freed right after this call, so cs_audio_pcm must be done with the pointer
  // when it returns.
  cs_audio_pcm(index, channels, rate, samples, frames);
  std::free(samples);
  return 1;
}
