/*
 * Turns the text of an effect into voices and renders them to one mono buffer. Parsing fills one
 * voice per section through a table of key names and checks it before it is kept. Rendering gives
 * each voice its own oscillator and filters, while pitch and envelope are computed afresh from the
 * time since the voice began. The voices are then summed and scaled to the effect's level.
 */
#include "synth/effect.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

namespace audio {
namespace {

using NumberField = double EffectVoice::*;

// Maps each key to a member pointer, so one assignment serves all numeric settings and a new one
// needs only a line here. Wave and seed are handled apart because they are not doubles.
const std::map<std::string, NumberField>& number_fields() {
  static const std::map<std::string, NumberField> fields = {
      {"duty", &EffectVoice::duty},
      {"duty_slide", &EffectVoice::duty_slide},
      {"delay", &EffectVoice::delay},
      {"attack", &EffectVoice::attack},
      {"sustain", &EffectVoice::sustain},
      {"punch", &EffectVoice::punch},
      {"decay", &EffectVoice::decay},
      {"decay_curve", &EffectVoice::decay_curve},
      {"freq", &EffectVoice::freq},
      {"freq_min", &EffectVoice::freq_min},
      {"slide", &EffectVoice::slide},
      {"slide_accel", &EffectVoice::slide_accel},
      {"vibrato_depth", &EffectVoice::vibrato_depth},
      {"vibrato_rate", &EffectVoice::vibrato_rate},
      {"arp_semitones", &EffectVoice::arp_semitones},
      {"arp_time", &EffectVoice::arp_time},
      {"repeat", &EffectVoice::repeat},
      {"pulse", &EffectVoice::pulse},
      {"lowpass", &EffectVoice::lowpass},
      {"lowpass_sweep", &EffectVoice::lowpass_sweep},
      {"resonance", &EffectVoice::resonance},
      {"highpass", &EffectVoice::highpass},
      {"highpass_sweep", &EffectVoice::highpass_sweep},
      {"volume", &EffectVoice::volume},
  };
  return fields;
}

void set_voice_key(const std::string& origin, const Entry& e, EffectVoice& v) {
  if (e.key == "wave") {
    auto w = wave_from_name(e.value);
    if (!w) fail_at(origin, e.line, "unknown wave '" + e.value + "'");
    v.wave = *w;
  } else if (e.key == "seed") {
    v.seed = static_cast<std::uint32_t>(to_number(origin, e));
  } else {
    auto it = number_fields().find(e.key);
    if (it == number_fields().end()) fail_at(origin, e.line, "unknown key '" + e.key + "'");
    v.*(it->second) = to_number(origin, e);
  }
}

void check_voice(const std::string& origin, int line, const EffectVoice& v) {
  if (v.attack < 0 || v.sustain < 0 || v.decay < 0 || v.delay < 0)
    fail_at(origin, line, "envelope times must not be negative");
  // Delay does not count as length, since it only adds silence in front.
  if (v.attack + v.sustain + v.decay <= 0) fail_at(origin, line, "the voice has no length");
  if (v.freq <= 0) fail_at(origin, line, "freq must be above 0");
}

// Time runs from the end of the delay. With punch 0.5 the level jumps to 1.5 when the attack ends
// and falls back to 1 over the sustain; halfway through the decay a curve of 2 gives 0.25. A zero
// attack or sustain skips its branch, so nothing divides by zero.
double envelope(const EffectVoice& v, double t) {
  if (t < v.attack) return t / v.attack;
  t -= v.attack;
  if (t < v.sustain) return 1 + v.punch * (1 - t / v.sustain);
  t -= v.sustain;
  if (v.decay <= 0 || t >= v.decay) return 0;
  return std::pow(1 - t / v.decay, v.decay_curve);
}

// Pitch changes add up in octaves: 440 Hz with a slide of 2 reaches 880 Hz after half a second.
// Repeat restarts the slide and the arpeggio, but the vibrato runs on with the unwrapped time.
double pitch_at(const EffectVoice& v, double t) {
  const double tp = v.repeat > 0 ? std::fmod(t, v.repeat) : t;
  double octaves = v.slide * tp + 0.5 * v.slide_accel * tp * tp;
  if (v.arp_time > 0 && tp >= v.arp_time) octaves += v.arp_semitones / 12;
  if (v.vibrato_depth > 0) octaves += v.vibrato_depth / 12 * std::sin(2 * kPi * v.vibrato_rate * t);
  return std::clamp(v.freq * std::exp2(octaves), v.freq_min, 20000.0);
}

}  // namespace

Effect parse_effect(const SourceText& src) {
  Effect effect;
  for (const Section& s : src.sections) {
    if (!s.kind.empty() && s.kind != "voice")
      fail_at(src.origin, s.line, "unknown section [" + s.kind + "]");
    EffectVoice voice;
    // Voices get seeds 1, 2, 3 and so on by default, so two noise voices do not play identical
    // noise. A seed key overrides this.
    voice.seed = static_cast<std::uint32_t>(effect.voices.size() + 1);
    bool has_voice_keys = false;
    for (const Entry& e : s.entries) {
      if (s.kind.empty() && e.key == "level") {
        effect.level = to_number(src.origin, e);
        continue;
      }
      set_voice_key(src.origin, e, voice);
      has_voice_keys = true;
    }
    // An unnamed section holding just the level, or nothing, makes no voice, while an empty
    // [voice] section still becomes one with default settings.
    if (!has_voice_keys && s.kind.empty()) continue;
    check_voice(src.origin, s.line, voice);
    effect.voices.push_back(voice);
  }
  if (effect.voices.empty()) fail_at(src.origin, 1, "no voice: the effect would be silent");
  if (effect.level <= 0 || effect.level > 1) fail_at(src.origin, 1, "level must be in (0, 1]");
  return effect;
}

int voice_length(const EffectVoice& v) {
  return static_cast<int>(std::lround((v.delay + v.attack + v.sustain + v.decay) * kSampleRate));
}

std::vector<float> render_voice(const EffectVoice& v) {
  std::vector<float> out(static_cast<std::size_t>(voice_length(v)), 0.0f);
  const auto start = static_cast<std::size_t>(std::lround(v.delay * kSampleRate));
  Oscillator osc(v.wave, v.seed);
  Filter low, high;
  double last_repeat = 0;
  for (std::size_t i = start; i < out.size(); ++i) {
    const double t = static_cast<double>(i - start) / kSampleRate;
    // Counting whole repeats finds the first sample of each new one. The count starts at 0, so the
    // opening sample triggers no reset.
    if (v.repeat > 0 && std::floor(t / v.repeat) != last_repeat) {
      last_repeat = std::floor(t / v.repeat);
      osc.reset_phase();
    }
    // Filter coefficients cost a tan(); every 8 samples is far finer than a sweep can be heard.
    if ((i - start) % 8 == 0) {
      // Sweeps are in octaves per second: 2000 Hz with a sweep of -1 is 1000 Hz after one second.
      // The first sample always lands here, so the filters are set before they are used.
      if (v.lowpass > 0) low.set(v.lowpass * std::exp2(v.lowpass_sweep * t), v.resonance);
      if (v.highpass > 0) high.set(v.highpass * std::exp2(v.highpass_sweep * t), 0);
    }
    float s = osc.next(pitch_at(v, t), v.duty + v.duty_slide * t);
    if (v.lowpass > 0) s = low.lowpass(s);
    if (v.highpass > 0) s = high.highpass(s);
    double level = envelope(v, t) * v.volume;
    // exp(-4.6) is about 0.01, so each repeat fades to roughly one percent after `pulse` seconds
    // and then starts again at full level.
    if (v.repeat > 0 && v.pulse > 0) level *= std::exp(-4.6 * std::fmod(t, v.repeat) / v.pulse);
    out[i] = static_cast<float>(s * level);
  }
  return out;
}

void scale_to_peak(std::vector<float>& samples, double peak) {
  float max_abs = 0;
  for (float s : samples) max_abs = std::max(max_abs, std::abs(s));
  // Silent or empty input is left alone, as there is no peak to divide by.
  if (max_abs <= 0) return;
  const auto k = static_cast<float>(peak / max_abs);
  for (float& s : samples) s *= k;
}

void scale_to_loudness(std::vector<float>& samples, double rms, double max_peak) {
  double sum = 0;
  float max_abs = 0;
  for (float s : samples) {
    sum += static_cast<double>(s) * s;
    max_abs = std::max(max_abs, std::abs(s));
  }
  if (max_abs <= 0) return;
  const double now = std::sqrt(sum / static_cast<double>(samples.size()));
  // The smaller gain wins, so the peak limit comes before the loudness. Going from rms 0.05 to 0.1
  // asks for 2, but a peak of 0.5 with a limit of 0.8 allows 1.6, and the rms ends at 0.08.
  const auto k = static_cast<float>(std::min(rms / now, max_peak / max_abs));
  for (float& s : samples) s *= k;
}

std::vector<float> render_effect(const Effect& e) {
  std::vector<float> mix;
  for (const EffectVoice& v : e.voices) {
    std::vector<float> voice = render_voice(v);
    if (voice.size() > mix.size()) mix.resize(voice.size(), 0.0f);
    for (std::size_t i = 0; i < voice.size(); ++i) mix[i] += voice[i];
  }
  // The sum may exceed 1 until this step. Because the final peak is set here, a voice's volume
  // only matters relative to the other voices.
  scale_to_peak(mix, e.level);
  return mix;
}

}  // namespace audio
