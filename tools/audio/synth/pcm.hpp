#pragma once
// Finished audio and the two file formats the game loads: 16-bit PCM WAV for
// effects and Ogg Vorbis for music.

#include <cstddef>
#include <filesystem>
#include <vector>

namespace audio {

struct Pcm {
  int channels = 1;
  int rate = 44100;
  std::vector<float> samples;  // interleaved, -1..1
  std::size_t frames() const { return samples.size() / static_cast<std::size_t>(channels); }
};

void write_wav(const std::filesystem::path& file, const Pcm& pcm);
Pcm read_wav(const std::filesystem::path& file);

// A looping track is encoded so that its end leads back into its start.
void write_ogg(const std::filesystem::path& file, const Pcm& pcm, float quality, bool loop);
Pcm read_ogg(const std::filesystem::path& file);

}  // namespace audio
