/*
 * Stores Pcm samples as a 16-bit integer WAV and loads such files back into floats. Writing emits
 * a fixed 44-byte header and then the samples in their stored order, while reading walks the RIFF
 * chunks until it meets the sample data. Both directions go through small helpers that place bytes
 * by shifting, so the little-endian layout doesn't depend on the host. Failures they detect are
 * thrown as std::runtime_error with the file path in the message.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include "synth/pcm.hpp"

namespace audio {
namespace {

void put_u32(std::ofstream& out, std::uint32_t v) {
  const unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                              static_cast<unsigned char>(v >> 16),
                              static_cast<unsigned char>(v >> 24)};
  out.write(reinterpret_cast<const char*>(b), 4);
}

void put_u16(std::ofstream& out, std::uint16_t v) {
  const unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
  out.write(reinterpret_cast<const char*>(b), 2);
}

// The top byte is widened before its shift because a promoted int would overflow for values of
// 0x80 and up.
std::uint32_t get_u32(const unsigned char* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t get_u16(const unsigned char* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

}  // namespace

void write_wav(const std::filesystem::path& file, const Pcm& pcm) {
  std::ofstream out(file, std::ios::binary);
  if (!out) throw std::runtime_error("cannot write " + file.string());
  const auto data_bytes = static_cast<std::uint32_t>(pcm.samples.size() * 2);
  const auto channels = static_cast<std::uint16_t>(pcm.channels);
  out.write("RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the fmt chunk and 8 for
  // the data header make 36.
  put_u32(out, 36 + data_bytes);
  out.write("WAVEfmt ", 8);
  put_u32(out, 16);
  put_u16(out, 1);  // integer PCM
  put_u16(out, channels);
  put_u32(out, static_cast<std::uint32_t>(pcm.rate));
  put_u32(out, static_cast<std::uint32_t>(pcm.rate) * channels * 2);
  put_u16(out, static_cast<std::uint16_t>(channels * 2));
  put_u16(out, 16);
  out.write("data", 4);
  put_u32(out, data_bytes);
  for (float s : pcm.samples) {
    // Clamping keeps loud samples from wrapping to the opposite sign: 1.5 becomes 32767, and 0.5
    // gives 16383.5, which rounds to 16384.
    const long q = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
    put_u16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(q)));
  }
  if (!out) throw std::runtime_error("failed writing " + file.string());
}

Pcm read_wav(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
  auto bad = [&](const char* why) { return std::runtime_error(file.string() + ": " + why); };
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
      std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
    throw bad("not a RIFF WAVE file");
  Pcm pcm;
  int bits = 0;
  bool have_format = false;
  for (std::size_t pos = 12; pos + 8 <= bytes.size();) {
    const std::uint32_t size = get_u32(&bytes[pos + 4]);
    const unsigned char* body = &bytes[pos + 8];
    if (pos + 8 + size > bytes.size()) throw bad("truncated chunk");
    // A shorter fmt chunk is skipped like an unknown one, so the data chunk after it is refused.
    if (std::memcmp(&bytes[pos], "fmt ", 4) == 0 && size >= 16) {
      if (get_u16(body) != 1) throw bad("not integer PCM");
      pcm.channels = get_u16(body + 2);
      pcm.rate = static_cast<int>(get_u32(body + 4));
      bits = get_u16(body + 14);
      have_format = true;
    } else if (std::memcmp(&bytes[pos], "data", 4) == 0) {
      if (!have_format || bits != 16 || pcm.channels < 1) throw bad("want 16-bit PCM before data");
      // An odd last byte is dropped.
      pcm.samples.resize(size / 2);
      for (std::size_t i = 0; i < pcm.samples.size(); ++i)
        pcm.samples[i] = static_cast<std::int16_t>(get_u16(body + 2 * i)) / 32768.0f;
      return pcm;
    }
    // Chunks are padded to even length, so a 5-byte body advances 14 bytes.
    pos += 8 + size + (size & 1);
  }
  throw bad("no data chunk");
}

}  // namespace audio
