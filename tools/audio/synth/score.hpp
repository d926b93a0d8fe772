#pragma once
// Music as a small tracker score: a header (tempo, steps per beat, loop, echo,
// the order of patterns), synth patches in [instrument NAME] sections, a [kit]
// that names drum hits, and [pattern NAME] sections with one line per channel
// and one token per step:
//
//   c4 f#3 bb2   a note (a '!' after it accents it, a '?' makes it soft)
//   c4+e4+g4     several notes at once;  k+h  several kit hits
//   .            the previous note holds
//   -            the previous note is released
//   |            ignored: it only marks bars for the reader
//
// A channel line named after an instrument plays notes on it; any channel may
// hold kit hits. A channel missing from a pattern rests there. The order list
// may transpose a pattern: "order = a a b+5 b".

#include <map>
#include <string>
#include <vector>

#include "synth/dsp.hpp"
#include "synth/text_sections.hpp"

namespace audio {

struct Instrument {
  std::string name;
  Wave wave = Wave::kSquare;
  double duty = 0.5;
  double detune = 0;     // cents between two oscillators; 0 = one oscillator
  double transpose = 0;  // semitones
  double pitch = 0;      // Hz; non-zero fixes the pitch (drums)
  double attack = 0.002, decay = 0.3, sustain = 0.7, release = 0.1;  // seconds; sustain is a level
  double slide = 0;                                                  // octaves per second
  double vibrato_depth = 0, vibrato_rate = 5, vibrato_delay = 0.2;   // semitones, Hz, seconds
  double lowpass = 0, resonance = 0, lowpass_env = 0, lowpass_decay = 0.2;  // Hz, 0..1, octaves, s
  double highpass = 0;
  double volume = 0.3, pan = 0, echo = 0;  // pan -1..1; echo = send to the song's echo
  std::uint32_t seed = 1;
};

struct StepItem {
  enum Kind { kNote, kHit } kind = kNote;
  int midi = 60;        // kNote
  int instrument = -1;  // kHit: the kit's instrument; kNote: the channel's
  double velocity = 1;
};

struct Step {
  enum Kind { kPlay, kHold, kOff } kind = kHold;
  std::vector<StepItem> items;
};

struct Pattern {
  int steps = 0;
  std::map<std::string, std::vector<Step>> channels;
};

struct OrderEntry {
  std::string pattern;
  int transpose = 0;
};

// Loud enough for a quiet track, yet with room for the encoder's overshoot.
inline constexpr double kLoudnessPeak = 0.85;

struct Score {
  double tempo = 120;
  int steps_per_beat = 4;
  bool loop = true;
  double echo_time = 0.3, echo_feedback = 0;
  double level = 0.7;   // the finished track's peak, or, with loudness set,
  double loudness = 0;  // its RMS level, the peak kept under kLoudnessPeak
  double tail = 1.0, fade_in = 0, fade_out = 0.05;  // one-shot scores only, seconds
  std::vector<Instrument> instruments;
  std::map<std::string, Pattern> patterns;
  std::vector<OrderEntry> order;

  double step_seconds() const { return 60.0 / (tempo * steps_per_beat); }
  int total_steps() const;
};

Score parse_score(const SourceText& src);

}  // namespace audio
