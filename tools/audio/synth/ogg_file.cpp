/*
 * Writes interleaved float samples as Ogg Vorbis and reads such files back. On the way out,
 * write_ogg hands the encoder short blocks, drain moves each finished packet into the Ogg stream,
 * and write_pages puts completed pages on disk. The setup order matters: the settings go into the
 * info before the analysis state is built from them, and the three header packets go out before
 * audio. A loop is fed past its end with its own opening, and drain then cuts the stream back to
 * the true length.
 */
#include <vorbis/codec.h>
#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>

#include "synth/pcm.hpp"

namespace audio {
namespace {

// A fixed stream serial keeps the encoded bytes identical from build to build.
constexpr int kStreamSerial = 0x436f7265;
constexpr int kBlockFrames = 1024;
// Beyond a loop's end the encoder is shown this much of its start, twice
// Vorbis' longest block: the last block then sees the music go on, not a cut
// to silence, whose smeared coding noise would click at every loop.
constexpr std::size_t kLoopContextFrames = 4096;

// The members start zeroed because write_ogg can throw before the later ones are set up, and the
// destructor still clears them all. It runs in reverse order of setup, with info last because the
// analysis state refers to it.
struct Encoder {
  vorbis_info info{};
  vorbis_comment comment{};
  vorbis_dsp_state dsp{};
  vorbis_block block{};
  ogg_stream_state stream{};
  Encoder() {
    vorbis_info_init(&info);
    vorbis_comment_init(&comment);
  }
  ~Encoder() {
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
  }
  // A copy would hold the same library allocations and clear them a second time.
  Encoder(const Encoder&) = delete;
  Encoder& operator=(const Encoder&) = delete;
};

void write_pages(ogg_stream_state& stream, std::FILE* out, bool flush) {
  ogg_page page;
  // Pageout yields a page only once enough data has gathered; flush forces out a partly filled
  // one.
  while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
    std::fwrite(page.header, 1, static_cast<std::size_t>(page.header_len), out);
    std::fwrite(page.body, 1, static_cast<std::size_t>(page.body_len), out);
  }
}

// Hands finished packets to the stream. With `cut_at` set, the packet that
// reaches that sample ends the stream there: its granule position says how
// many of its samples to keep, and later packets are dropped.
void drain(Encoder& e, std::FILE* out, ogg_int64_t cut_at, bool& ended) {
  while (vorbis_analysis_blockout(&e.dsp, &e.block) == 1) {
    // The null packet argument leaves the result with the bitrate manager, which hands packets out
    // in the loop below.
    vorbis_analysis(&e.block, nullptr);
    vorbis_bitrate_addblock(&e.block);
    ogg_packet packet;
    while (vorbis_bitrate_flushpacket(&e.dsp, &packet)) {
      // Packets past the cut are still pulled out and discarded, so the encoder's queue empties.
      if (ended) continue;
      // For a loop of 100000 frames, a packet ending at 100352 is relabelled 100000 and the
      // decoder discards the last 352 frames. A cut_at of 0 means no cut.
      if (cut_at > 0 && packet.granulepos >= cut_at) {
        packet.granulepos = cut_at;
        packet.e_o_s = 1;
        ended = true;
      }
      ogg_stream_packetin(&e.stream, &packet);
      write_pages(e.stream, out, false);
    }
  }
}

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

void write_ogg(const std::filesystem::path& file, const Pcm& pcm, float quality, bool loop) {
  Encoder e;
  if (vorbis_encode_init_vbr(&e.info, pcm.channels, pcm.rate, quality) != 0)
    throw std::runtime_error("vorbis encoder refused the settings for " + file.string());
  vorbis_comment_add_tag(&e.comment, "ENCODER", "coreshard scoregen");
  vorbis_analysis_init(&e.dsp, &e.info);
  vorbis_block_init(&e.dsp, &e.block);
  ogg_stream_init(&e.stream, kStreamSerial);

  std::unique_ptr<std::FILE, FileCloser> out(std::fopen(file.string().c_str(), "wb"));
  if (!out) throw std::runtime_error("cannot write " + file.string());
  ogg_packet id, comments, codebooks;
  vorbis_analysis_headerout(&e.dsp, &e.comment, &id, &comments, &codebooks);
  ogg_stream_packetin(&e.stream, &id);
  ogg_stream_packetin(&e.stream, &comments);
  ogg_stream_packetin(&e.stream, &codebooks);
  // Flushing here makes the first audio packet start on a fresh page, as the Vorbis mapping for
  // Ogg requires.
  write_pages(e.stream, out.get(), true);

  const std::size_t frames = pcm.frames();
  // A loop of 100000 frames feeds 104096; one of 3000 frames feeds 6000.
  const std::size_t fed = loop ? frames + std::min(frames, kLoopContextFrames) : frames;
  const auto channels = static_cast<std::size_t>(pcm.channels);
  bool ended = false;
  const ogg_int64_t cut_at = loop ? static_cast<ogg_int64_t>(frames) : 0;
  for (std::size_t done = 0; done < fed;) {
    const std::size_t n = std::min<std::size_t>(kBlockFrames, fed - done);
    float** buffer = vorbis_analysis_buffer(&e.dsp, static_cast<int>(n));
    // The encoder wants one array per channel, so the samples are deinterleaved here. The modulo
    // wraps the loop context: with 100000 frames, position 100005 reads frame 5.
    for (std::size_t i = 0; i < n; ++i)
      for (std::size_t c = 0; c < channels; ++c)
        buffer[c][i] = pcm.samples[((done + i) % frames) * channels + c];
    vorbis_analysis_wrote(&e.dsp, static_cast<int>(n));
    drain(e, out.get(), cut_at, ended);
    done += n;
  }
  // Writing zero frames tells the encoder that the input has ended, which releases the blocks it
  // still holds back.
  vorbis_analysis_wrote(&e.dsp, 0);
  drain(e, out.get(), cut_at, ended);
  write_pages(e.stream, out.get(), true);
  if (std::ferror(out.get())) throw std::runtime_error("failed writing " + file.string());
}

Pcm read_ogg(const std::filesystem::path& file) {
  OggVorbis_File vf;
  if (ov_fopen(file.string().c_str(), &vf) != 0)
    throw std::runtime_error(file.string() + ": not an Ogg Vorbis file");
  // The guard is made only after a successful open; from then on ov_clear also runs when a read
  // throws.
  std::unique_ptr<OggVorbis_File, int (*)(OggVorbis_File*)> guard(&vf, ov_clear);
  const vorbis_info* info = ov_info(&vf, -1);
  Pcm pcm;
  pcm.channels = info->channels;
  pcm.rate = static_cast<int>(info->rate);
  const ogg_int64_t total = ov_pcm_total(&vf, -1);
  // The total is negative when the length cannot be known, so it only serves as a reservation
  // hint.
  if (total > 0) pcm.samples.reserve(static_cast<std::size_t>(total) * pcm.channels);
  for (;;) {
    float** chunk = nullptr;
    int section = 0;
    // One call may return fewer frames than asked for; only 0 means the end.
    const long n = ov_read_float(&vf, &chunk, kBlockFrames, &section);
    if (n == 0) break;
    if (n < 0) throw std::runtime_error(file.string() + ": damaged Vorbis stream");
    for (long i = 0; i < n; ++i)
      for (int c = 0; c < pcm.channels; ++c) pcm.samples.push_back(chunk[c][i]);
  }
  return pcm;
}

}  // namespace audio
