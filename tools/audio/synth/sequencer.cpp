/*
 * Renders a score in stages. sequence() flattens the order list into events with start and release
 * samples, render_note() adds each event to a stereo mix and a mono echo send, and add_echo()
 * turns that send into repeats. render_score() drives them, then keeps the wanted range, fades
 * one-shots and sets the level. The echo has to run after the notes, since it reads the finished
 * send, and before the range is cut, so that repeats from a loop's first pass reach the second.
 */
#include "synth/sequencer.hpp"

#include <algorithm>
#include <cmath>

#include "synth/dsp.hpp"
#include "synth/effect.hpp"

namespace audio {
namespace {

constexpr double kTimeConstants = 4.6;  // e^-4.6 = 1%: "decay" is the time to fall by 40 dB
constexpr double kEnding = 1.5;         // a tail ends at 1.5x its time, 60 dB down
constexpr long kNeverReleased = 1L << 40;

// Note 69 is 440 Hz and 12 semitones double it, so 81 gives 880 Hz.
double midi_freq(double midi) { return 440.0 * std::exp2((midi - 69) / 12); }

struct Channel {
  std::vector<std::size_t> sounding;  // indices into the event list
};

struct StereoMix {
  std::vector<float> left, right, send;
  explicit StereoMix(std::size_t n) : left(n), right(n), send(n) {}
};

// Attack, decay to the sustain level, release: stepped one sample at a time
// with running products instead of an exp() per sample.
class NoteEnvelope {
 public:
  NoteEnvelope(const Instrument& in, long release_after)
      : attack_(static_cast<long>(in.attack * kSampleRate)),
        release_after_(in.sustain > 0 ? release_after : -1),
        sustain_(in.sustain),
        diff_(1 - in.sustain),
        decay_step_(std::exp(-kTimeConstants / (in.decay * kSampleRate))),
        release_step_(in.release > 0 ? std::exp(-kTimeConstants / (in.release * kSampleRate)) : 0) {
  }

  double next() {
    // Release scales whatever level the note had reached, so letting go in mid-attack causes no
    // jump. A release time of 0 gives a factor of 0 and silence at once.
    if (release_after_ >= 0 && n_ >= release_after_) {
      level_ *= release_step_;
    } else if (n_ < attack_) {
      level_ = static_cast<double>(n_) / static_cast<double>(attack_);
    } else {
      level_ = sustain_ + diff_;
      diff_ *= decay_step_;
    }
    ++n_;
    return level_;
  }

 private:
  long n_ = 0, attack_, release_after_;
  double sustain_, diff_, decay_step_, release_step_, level_ = 0;
};

long note_end(const Instrument& in, const NoteEvent& e) {
  // A sustaining note has no end of its own, so 1e9 seconds lets the release decide. Let go after
  // 0.5 s with a release of 0.1 s, it ends at 0.65 s. A hit with sustain 0 is never released and
  // ends by its decay.
  const double natural = in.sustain > 0 ? 1e9 : in.attack + kEnding * in.decay;
  const double released =
      static_cast<double>(e.release - e.start) / kSampleRate + kEnding * in.release;
  return e.start + static_cast<long>(std::min(natural, released) * kSampleRate) + 1;
}

void render_note(const Instrument& in, const NoteEvent& e, StereoMix& mix) {
  // Notes are clipped to the mix, so a tail that runs past the end is cut there.
  const long end = std::min<long>(note_end(in, e), static_cast<long>(mix.left.size()));
  NoteEnvelope envelope(in, e.release - e.start);
  Oscillator a(in.wave, in.seed), b(in.wave, in.seed * 7919u);
  Filter low, high;
  // Dividing by 2400 rather than 1200 gives each oscillator half the detune: at 10 cents one plays
  // 5 below the pitch and the other 5 above.
  const double spread = std::exp2(in.detune / 2400);
  // Constant-power panning: pan 0 gives both sides a factor of 1, since cos(45 degrees) * sqrt(2)
  // = 1; pan -1 gives left 1.414 and right 0.
  const double angle = (std::clamp(in.pan, -1.0, 1.0) + 1) * kPi / 4;
  const double gain = in.volume * e.velocity;
  const auto to_left = static_cast<float>(std::cos(angle) * std::sqrt(2.0) * gain);
  const auto to_right = static_cast<float>(std::sin(angle) * std::sqrt(2.0) * gain);
  const auto to_echo = static_cast<float>(gain * in.echo);
  const double slide_step = std::exp2(in.slide / kSampleRate);
  if (in.highpass > 0) high.set(in.highpass, 0);
  // This is the sweep's value at time 0. Without a sweep, the loop below never sets the cutoff
  // again.
  if (in.lowpass > 0) low.set(in.lowpass * std::exp2(in.lowpass_env), in.resonance);
  double base = e.freq, bend = 1;
  for (long i = e.start; i < end; ++i) {
    const double t = static_cast<double>(i - e.start) / kSampleRate;
    // Vibrato is far slower than the sample rate: a fresh bend every 16 samples is smooth.
    if (in.vibrato_depth > 0 && t > in.vibrato_delay && (i - e.start) % 16 == 0)
      bend = std::exp2(in.vibrato_depth / 12 *
                       std::sin(2 * kPi * in.vibrato_rate * (t - in.vibrato_delay)));
    const double freq = base * bend;
    // The slide accumulates in base, apart from the vibrato, so the bend does not feed into it.
    // The 20 Hz floor stops a downward slide from sinking towards 0.
    base = std::max(20.0, base * slide_step);
    float s = in.detune != 0
                  ? 0.5f * (a.next(freq / spread, in.duty) + b.next(freq * spread, in.duty))
                  : a.next(freq, in.duty);
    if (in.lowpass > 0) {
      // The cutoff starts lowpass_env octaves away and settles on lowpass: 800 Hz with 2 octaves
      // starts at 3200 Hz. Updating every 16 samples saves most of the exponentials.
      if (in.lowpass_env != 0 && (i - e.start) % 16 == 0)
        low.set(in.lowpass *
                    std::exp2(in.lowpass_env * std::exp(-kTimeConstants * t / in.lowpass_decay)),
                in.resonance);
      s = low.lowpass(s);
    }
    if (in.highpass > 0) s = high.highpass(s);
    s *= static_cast<float>(envelope.next());
    const auto at = static_cast<std::size_t>(i);
    mix.left[at] += s * to_left;
    mix.right[at] += s * to_right;
    mix.send[at] += s * to_echo;
  }
}

// How long the echo keeps a sound audible: until its repeats are 60 dB down.
long echo_tail(const Score& score) {
  if (score.echo_feedback <= 0) return 0;
  // Feedback 0.5 needs 9.97 repeats to reach 0.001, rounded up to 10; at 0.3 s apart that is 3 s.
  const double repeats = std::ceil(std::log(0.001) / std::log(score.echo_feedback));
  return static_cast<long>(repeats * score.echo_time * kSampleRate);
}

// A feedback delay, a little darker on each repeat, with the right side a
// few milliseconds late so the repeats spread across the stereo field.
void add_echo(const Score& score, StereoMix& mix) {
  if (score.echo_feedback <= 0) return;
  const auto delay = static_cast<std::size_t>(score.echo_time * kSampleRate);
  // A seventieth of a second, about 14 ms.
  const std::size_t late = delay + kSampleRate / 70;
  std::vector<float> line(mix.send.size(), 0.0f);
  float damp = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const float back = i >= delay ? line[i - delay] : 0.0f;
    // Moving halfway to the input at each sample is a simple lowpass. It sits inside the feedback
    // path, so every trip round loses more treble.
    damp += 0.5f * (back - damp);
    line[i] = mix.send[i] + static_cast<float>(score.echo_feedback) * damp;
  }
  // Only the delayed line is added, as the dry note is already in the mix. The first repeat comes
  // at the full send level, and feedback reduces those after it.
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (i >= delay) mix.left[i] += line[i - delay];
    if (i >= late) mix.right[i] += line[i - late];
  }
}

void fade(std::vector<float>& interleaved, double in_s, double out_s) {
  const std::size_t frames = interleaved.size() / 2;
  const auto in_n = static_cast<std::size_t>(in_s * kSampleRate);
  // Capping at the track length makes a long fade-out span the whole track. Where the two fades
  // overlap, their gains multiply.
  const auto out_n = std::min(frames, static_cast<std::size_t>(out_s * kSampleRate));
  for (std::size_t i = 0; i < frames; ++i) {
    double g = 1;
    if (i < in_n) g = static_cast<double>(i) / static_cast<double>(in_n);
    if (i + out_n >= frames && out_n > 0)
      g *= static_cast<double>(frames - i) / static_cast<double>(out_n);
    interleaved[2 * i] *= static_cast<float>(g);
    interleaved[2 * i + 1] *= static_cast<float>(g);
  }
}

}  // namespace

long step_sample(const Score& score, long step) {
  // Rounding the absolute position keeps errors from adding up. At 44100 Hz a 0.125 s step is
  // 5512.5 samples: step 1 lands on 5513 and step 2 on exactly 11025, where summed rounded steps
  // would give 11026.
  return std::lround(static_cast<double>(step) * score.step_seconds() * kSampleRate);
}

std::vector<NoteEvent> sequence(const Score& score, int passes) {
  std::vector<NoteEvent> events;
  std::map<std::string, Channel> channels;
  // Every channel of every pattern is listed up front, so one that is missing from the current
  // pattern still gets a rest there and lets go of its notes.
  for (const auto& [name, pattern] : score.patterns)
    for (const auto& [channel, steps] : pattern.channels) channels[channel];
  long step = 0;
  auto release_all = [&](Channel& c, long at) {
    // Sounding notes are kept as indices because events may reallocate as it grows, which would
    // break pointers.
    for (std::size_t i : c.sounding) events[i].release = at;
    c.sounding.clear();
  };
  for (int pass = 0; pass < passes; ++pass) {
    for (const OrderEntry& o : score.order) {
      const Pattern& p = score.patterns.at(o.pattern);
      // step is not reset between patterns or passes, so it counts from the start of the whole
      // performance.
      for (int s = 0; s < p.steps; ++s, ++step) {
        const long at = step_sample(score, step);
        for (auto& [name, channel] : channels) {
          auto line = p.channels.find(name);
          const Step rest{Step::kOff, {}};
          const Step& st =
              line == p.channels.end() ? rest : line->second[static_cast<std::size_t>(s)];
          // A hold on a pattern's first step carries the note over from the pattern before, or
          // from the previous pass.
          if (st.kind == Step::kHold) continue;
          release_all(channel, at);
          for (const StepItem& it : st.items) {
            const Instrument& in = score.instruments[static_cast<std::size_t>(it.instrument)];
            NoteEvent e{at, kNeverReleased, 440, it.velocity, it.instrument};
            // A fixed pitch ignores both transpositions; a hit without one plays at 440 Hz.
            if (in.pitch > 0)
              e.freq = in.pitch;
            else if (it.kind == StepItem::kNote)
              e.freq = midi_freq(it.midi + o.transpose + in.transpose);
            // Only notes are tracked for release. A hit keeps kNeverReleased and rings past later
            // steps, so an instrument with sustain above 0 would sound as a hit until the mix
            // ends.
            if (it.kind == StepItem::kNote) channel.sounding.push_back(events.size());
            events.push_back(e);
          }
        }
      }
    }
  }
  // By now step is the total over all passes, so held notes let go exactly at the end of the last
  // one.
  for (auto& [name, channel] : channels) release_all(channel, step_sample(score, step));
  return events;
}

Pcm render_score(const Score& score) {
  const long pass = step_sample(score, score.total_steps());
  const int passes = score.loop ? 2 : 1;
  const long length = score.loop ? 2 * pass : pass + static_cast<long>(score.tail * kSampleRate);
  StereoMix mix(static_cast<std::size_t>(length));
  // Of the first pass only the notes still sounding (or echoing) into the
  // second matter; skipping the rest halves the work.
  const long needed_from = score.loop ? pass - echo_tail(score) : 0;
  for (const NoteEvent& e : sequence(score, passes)) {
    const Instrument& in = score.instruments[static_cast<std::size_t>(e.instrument)];
    if (note_end(in, e) >= needed_from) render_note(in, e, mix);
  }
  add_echo(score, mix);

  const long first = score.loop ? pass : 0;
  Pcm pcm;
  pcm.channels = 2;
  pcm.samples.reserve(static_cast<std::size_t>(length - first) * 2);
  for (long i = first; i < length; ++i) {
    pcm.samples.push_back(mix.left[static_cast<std::size_t>(i)]);
    pcm.samples.push_back(mix.right[static_cast<std::size_t>(i)]);
  }
  // A loop gets no fades, since they would break its seam. They come before scaling, so the level
  // is measured on the audio that is kept.
  if (!score.loop) fade(pcm.samples, score.fade_in, score.fade_out);
  if (score.loudness > 0)
    scale_to_loudness(pcm.samples, score.loudness, kLoudnessPeak);
  else
    scale_to_peak(pcm.samples, score.level);
  return pcm;
}

}  // namespace audio
