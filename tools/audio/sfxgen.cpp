// sfxgen SOURCE.sfx OUT.wav: renders one sound effect to 16-bit mono WAV.

#include <cstdio>
#include <exception>
#include <filesystem>

#include "synth/effect.hpp"
#include "synth/pcm.hpp"

// Exit code 2 means wrong usage and 1 a failed render.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: sfxgen SOURCE.sfx OUT.wav\n");
    return 2;
  }
  const std::filesystem::path out = argv[2];
  try {
    audio::Pcm pcm;
    pcm.samples = audio::render_effect(audio::parse_effect(audio::read_sections(argv[1])));
    if (out.has_parent_path()) std::filesystem::create_directories(out.parent_path());
    audio::write_wav(out, pcm);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "sfxgen: %s\n", e.what());
    // A partly written WAV must not pass for a finished one. This also deletes an older output
    // when the source fails to parse.
    std::filesystem::remove(out);
    return 1;
  }
  return 0;
}
