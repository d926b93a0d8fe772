// scoregen SOURCE.score OUT.ogg|OUT.wav: renders a score. Music goes to stereo
// Ogg Vorbis; a jingle written as a score can go to mono WAV beside the effects.

#include <cstdio>
#include <exception>
#include <filesystem>

#include "synth/pcm.hpp"
#include "synth/sequencer.hpp"

namespace {

// Vorbis quality 0.2, about 80 kbit/s for our stereo tracks: some 600 KB a
// minute, which keeps every track together near 10 MB.
constexpr float kVorbisQuality = 0.2f;

audio::Pcm to_mono(const audio::Pcm& stereo) {
  audio::Pcm mono;
  mono.samples.reserve(stereo.frames());
  for (std::size_t i = 0; i < stereo.frames(); ++i)
    mono.samples.push_back(0.5f * (stereo.samples[2 * i] + stereo.samples[2 * i + 1]));
  return mono;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: scoregen SOURCE.score OUT.ogg|OUT.wav\n");
    return 2;
  }
  const std::filesystem::path out = argv[2];
  try {
    const audio::Score score = audio::parse_score(audio::read_sections(argv[1]));
    const audio::Pcm pcm = audio::render_score(score);
    if (out.has_parent_path()) std::filesystem::create_directories(out.parent_path());
    if (out.extension() == ".wav") {
      audio::write_wav(out, to_mono(pcm));
    } else if (out.extension() == ".ogg") {
      audio::write_ogg(out, pcm, kVorbisQuality, score.loop);
    } else {
      std::fprintf(stderr, "scoregen: %s: want .ogg or .wav\n", argv[2]);
      return 2;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "scoregen: %s\n", e.what());
    std::filesystem::remove(out);
    return 1;
  }
  return 0;
}
