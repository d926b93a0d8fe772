#pragma once
// Sound effects in the manner of the old one-knob-per-idea effect generators:
// each voice is one oscillator with an envelope, a pitch that slides, and a
// filter; a file may stack a few voices (a crack over a thump) that start at
// their own delay. Units are the ones a person thinks in: seconds, Hz,
// octaves per second, semitones.

#include <cstdint>
#include <vector>

#include "synth/dsp.hpp"
#include "synth/text_sections.hpp"

namespace audio {

struct EffectVoice {
  Wave wave = Wave::kSquare;
  double duty = 0.5, duty_slide = 0;  // duty_slide: change per second
  double delay = 0;                   // seconds before this voice starts
  double attack = 0, sustain = 0.1, punch = 0, decay = 0.2, decay_curve = 1;
  double freq = 440, freq_min = 20;            // Hz; the slide never goes below freq_min
  double slide = 0, slide_accel = 0;           // octaves per second, and per second squared
  double vibrato_depth = 0, vibrato_rate = 0;  // semitones, Hz
  double arp_semitones = 0, arp_time = 0;      // one pitch jump, arp_time seconds in
  double repeat = 0;  // restarts pitch, slide and arpeggio every `repeat` seconds
  double pulse = 0;   // with repeat: each restart strikes anew and fades over `pulse` seconds
  double lowpass = 0, lowpass_sweep = 0, resonance = 0;  // Hz (0 = open), octaves/s
  double highpass = 0, highpass_sweep = 0;
  double volume = 0.5;
  std::uint32_t seed = 1;
};

struct Effect {
  double level = 0.8;  // the peak the finished effect is scaled to
  std::vector<EffectVoice> voices;
};

Effect parse_effect(const SourceText& src);

int voice_length(const EffectVoice& v);  // in samples, delay included
std::vector<float> render_voice(const EffectVoice& v);
// Mixes the voices and scales the result so its peak is exactly `level`.
std::vector<float> render_effect(const Effect& e);

void scale_to_peak(std::vector<float>& samples, double peak);
// Scales to an RMS level, unless that would push the peak past `max_peak`.
void scale_to_loudness(std::vector<float>& samples, double rms, double max_peak);

}  // namespace audio
