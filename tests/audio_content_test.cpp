// The generated sounds and music: every name the game plays is listed with its
// true length, effects are audible and unclipped, tracks decode and loop
// without a click. Also the synthesizer's own promises: lengths and
// determinism.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "synth/effect.hpp"
#include "synth/pcm.hpp"
#include "synth/sequencer.hpp"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The macro has to be supplied by the build as a string with the path of the generated assets.
const fs::path kAssets = CORESHARD_ASSET_DIR;

// The expected names are written out here and not taken from the manifest, so a sound dropped from
// the manifest is noticed. A new effect has to be added to this list to be tested.
const std::vector<std::string> kEffects = {
    "sfx_big_ship",
    "sfx_boss0_die0",
    "sfx_boss10_s1",
    "sfx_boss10_s2",
    "sfx_boss11_s1",
    "sfx_boss11_s2",
    "sfx_boss13_s1",
    "sfx_boss13_s2",
    "sfx_boss13_s3",
    "sfx_boss14_s1",
    "sfx_boss14_s2",
    "sfx_boss14_s3",
    "sfx_boss14_s4",
    "sfx_boss15_fire",
    "sfx_boss15_shot",
    "sfx_boss15_telball",
    "sfx_boss15_tell",
    "sfx_boss1_point",
    "sfx_boss1_sfx1",
    "sfx_boss1_sfx2",
    "sfx_boss2_0",
    "sfx_boss2_1",
    "sfx_boss2_2",
    "sfx_boss2_3",
    "sfx_boss2_da",
    "sfx_boss2_la",
    "sfx_boss2_wari",
    "sfx_boss31",
    "sfx_boss32",
    "sfx_boss4_ju",
    "sfx_boss4_swing",
    "sfx_boss5_laser",
    "sfx_boss5_leg",
    "sfx_boss5_s1",
    "sfx_boss5_s2",
    "sfx_boss6_fire",
    "sfx_boss6_s1",
    "sfx_boss6_s2",
    "sfx_boss7_s1",
    "sfx_boss7_s2",
    "sfx_boss7_swing",
    "sfx_boss8_ball",
    "sfx_boss8_s1",
    "sfx_boss8_s2",
    "sfx_boss9",
    "sfx_boss9_s1",
    "sfx_boss9_s2",
    "sfx_boss_clear",
    "sfx_boss_hurt",
    "sfx_boss_jump",
    "sfx_boss_last_bigball",
    "sfx_cha_we",
    "sfx_door",
    "sfx_door_in",
    "sfx_en_fi",
    "sfx_last_ani_s1",
    "sfx_last_ani_s2",
    "sfx_lvup",
    "sfx_m1_boss_run",
    "sfx_m2_boss_expl",
    "sfx_m2_boss_point",
    "sfx_m2_boss_ring",
    "sfx_mid2_ef",
    "sfx_mid3_ef",
    "sfx_mini_expl",
    "sfx_player_die",
    "sfx_player_hurt",
    "sfx_player_hurt0",
    "sfx_player_jump0",
    "sfx_redden_s1",
    "sfx_redden_s2",
    "sfx_save_point",
    "sfx_select",
    "sfx_ship_fire",
    "sfx_ship_sr",
    "sfx_stone_expl",
    "sfx_stone_ship_ex",
    "sfx_stones_light",
    "sfx_text",
    "sfx_tuto_portal",
    "sfx_upg",
    "sfx_wc",
    "sfx_wep1",
    "sfx_wep2",
    "sfx_wep3",
    "sfx_wep4",
};

// Looping area and boss tracks; the lab ambience is the one track played once.
const std::vector<std::string> kLoopingTracks = {
    "sound_title",    "sound_tuto",      "sound_stone",  "sound_bridge", "sound_jungle",
    "sound_desert",   "sound_night_sky", "sound_ice",    "sound_sea",    "sound_boss0",
    "sound_boss1",    "sound_boss2",     "sound_boss3",  "sound_boss4",  "sound_boss5",
    "sound_boss6",    "sound_boss7",     "sound_boss8",  "sound_boss9",  "sound_boss10",
    "sound_boss11",   "sound_boss13",    "sound_boss14", "sound_boss15", "sound_redden",
    "sound_redden00", "sound_last",      "sound_ending",
};
// Kept apart because the length and seam limits of the looping tracks do not apply to it; the
// other track checks do.
const std::string kOneShotTrack = "sound_lab_jugle";

const json& manifest() {
  // Parsed once, on first use, and shared by the tests. If the file cannot be opened the result is
  // an empty object, so the manifest test can report the folder instead of the parser throwing.
  static const json m = [] {
    std::ifstream in(kAssets / "sounds.json");
    return in ? json::parse(in) : json::object();
  }();
  return m;
}

const json& entry(const std::string& name) {
  // A null value to return by reference for an unknown name; it must be static to outlive the
  // call. Callers tell the cases apart with is_object(). The contains() checks come first because
  // operator[] on a const json must not be given an absent key.
  static const json missing;
  const json& m = manifest();
  if (!m.contains("sounds") || !m["sounds"].contains(name)) return missing;
  return m["sounds"][name];
}

// Call it only for a listed name, since a null entry has no "file" to read. The manifest's music
// flag, not the file extension, picks the decoder.
audio::Pcm load(const std::string& name) {
  const fs::path file = kAssets / entry(name)["file"].get<std::string>();
  return entry(name)["music"].get<bool>() ? audio::read_ogg(file) : audio::read_wav(file);
}

float peak(const audio::Pcm& pcm) {
  float p = 0;
  for (float s : pcm.samples) p = std::max(p, std::abs(s));
  return p;
}

double rms(const audio::Pcm& pcm) {
  double sum = 0;
  for (float s : pcm.samples) sum += static_cast<double>(s) * s;
  // The divisor is at least 1, so an empty clip gives 0 instead of a division by zero.
  return std::sqrt(sum / static_cast<double>(std::max<std::size_t>(1, pcm.samples.size())));
}

// The jump from the last frame back to the first, against the largest step
// the track itself makes within 1000 samples either side of the seam, worst
// channel. The codec's noise on either side of the seam does not line up, so
// the seam may step a little more than its neighbours; a click is a jump well
// beyond the sharpest edges the music makes nearby: twice them fails.
double seam_ratio(const audio::Pcm& pcm) {
  const auto ch = static_cast<std::size_t>(pcm.channels);
  const std::size_t n = pcm.frames();
  // Half the length is the limit for short clips, which keeps n - i - 1 from going below zero. The
  // clip needs at least one frame, since the first and last are read in any case.
  const std::size_t near = std::min<std::size_t>(1000, n / 2);
  auto at = [&](std::size_t i, std::size_t c) { return pcm.samples[i * ch + c]; };
  double worst = 0;
  for (std::size_t c = 0; c < ch; ++c) {
    float local = 0;
    // Starts at 1 because each step compares a frame with the one before it: i = 1 reads frames 0
    // and 1 at the start and n - 2 and n - 1 at the end. The seam itself is left out, or a click
    // would raise its own limit.
    for (std::size_t i = 1; i <= near; ++i) {
      local = std::max(local, std::abs(at(i, c) - at(i - 1, c)));
      local = std::max(local, std::abs(at(n - i, c) - at(n - i - 1, c)));
    }
    // The small term keeps the division finite when the surroundings are silent. A jump of 0.01
    // between silent ends then gives 100, while complete silence gives 0.
    worst = std::max(worst, std::abs(at(0, c) - at(n - 1, c)) / (local + 1e-4));
  }
  return worst;
}

std::vector<std::string> all_names() {
  std::vector<std::string> names = kEffects;
  names.insert(names.end(), kLoopingTracks.begin(), kLoopingTracks.end());
  names.push_back(kOneShotTrack);
  return names;
}

TEST(AudioContent, ManifestListsEverySoundWithItsFileAndFormat) {
  ASSERT_TRUE(manifest().contains("sounds")) << "no sounds.json in " << kAssets;
  for (const std::string& name : all_names()) {
    SCOPED_TRACE(name);
    const json& e = entry(name);
    ASSERT_TRUE(e.is_object()) << "missing from sounds.json";
    // Searching backwards from position 0 can match only there, so this tests for the prefix. The
    // prefix then fixes the flag, the folder and the extension that the manifest must show.
    const bool music = name.rfind("sound_", 0) == 0;
    EXPECT_EQ(e["music"], music);
    EXPECT_EQ(e["file"], (music ? "music/" : "sounds/") + name + (music ? ".ogg" : ".wav"));
    EXPECT_EQ(e["rate"], 44100);
    EXPECT_GT(e["samples"].get<long>(), 0);
    EXPECT_TRUE(fs::exists(kAssets / e["file"].get<std::string>()));
  }
}

TEST(AudioContent, EffectsMatchTheManifestAndAreAudibleWithoutClipping) {
  for (const std::string& name : kEffects) {
    SCOPED_TRACE(name);
    if (!entry(name).is_object()) continue;  // reported by the manifest test
    const audio::Pcm pcm = load(name);
    EXPECT_EQ(pcm.channels, 1);
    EXPECT_EQ(pcm.rate, entry(name)["rate"]);
    // Compares the decoded length with the manifest, whose sample count is per channel, as frames
    // are.
    EXPECT_EQ(static_cast<long>(pcm.frames()), entry(name)["samples"]);
    EXPECT_LT(pcm.frames(), 4u * 44100) << "an effect should be short";
    // The peak alone would let a single spike in a silent file pass, so the RMS below also asks
    // for sound over the whole length.
    EXPECT_GE(peak(pcm), 0.2f) << "nearly silent";
    EXPECT_LE(peak(pcm), 0.95f) << "touches full scale";
    EXPECT_GE(rms(pcm), 0.03);
  }
}

TEST(AudioContent, TracksDecodeToTheirListedLengthAndLoopWithoutAClick) {
  std::vector<std::string> tracks = kLoopingTracks;
  tracks.push_back(kOneShotTrack);
  for (const std::string& name : tracks) {
    SCOPED_TRACE(name);
    if (!entry(name).is_object()) continue;
    const audio::Pcm pcm = load(name);
    EXPECT_EQ(pcm.rate, entry(name)["rate"]);
    EXPECT_EQ(static_cast<long>(pcm.frames()), entry(name)["samples"]);
    EXPECT_GE(peak(pcm), 0.3f);
    EXPECT_LE(peak(pcm), 1.0f);
    EXPECT_GE(rms(pcm), 0.05);
    // The track played once has been checked for length and level by now; duration and seam matter
    // only for loops.
    if (name == kOneShotTrack) continue;
    const double seconds = static_cast<double>(pcm.frames()) / pcm.rate;
    EXPECT_GE(seconds, 30.0);
    EXPECT_LE(seconds, 90.0);
    EXPECT_LE(seam_ratio(pcm), 2.0);
  }
}

// A second opinion from the reference decoder, where it is installed.
TEST(AudioContent, TracksPassOgginfoWithTheListedLength) {
  if (std::system("command -v ogginfo > /dev/null 2>&1") != 0) GTEST_SKIP() << "no ogginfo";
  for (const std::string& name : kLoopingTracks) {
    SCOPED_TRACE(name);
    if (!entry(name).is_object()) continue;
    // The quotes keep a path with spaces in one piece, and the redirection brings warnings into
    // the text that is searched below.
    const std::string cmd =
        "ogginfo '" + (kAssets / entry(name)["file"].get<std::string>()).string() + "' 2>&1";
    std::FILE* pipe = popen(cmd.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    for (char buf[512]; std::fgets(buf, sizeof buf, pipe);) out += buf;
    // The pipe is closed before the output is parsed, because the assertions below leave the
    // function on failure. The result is the command's exit status, so anything but 0 fails.
    EXPECT_EQ(pclose(pipe), 0) << out;
    int minutes = 0;
    double seconds = -1;
    const auto at = out.find("Playback length:");
    ASSERT_NE(at, std::string::npos) << out;
    // Both numbers must be found: "1m:12.500s" gives 1 and 12.5, thus 72.5 seconds. The tool
    // prints milliseconds, which is why the comparison allows 0.002.
    ASSERT_EQ(std::sscanf(out.c_str() + at, "Playback length: %dm:%lfs", &minutes, &seconds), 2);
    EXPECT_NEAR(minutes * 60 + seconds, entry(name)["samples"].get<double>() / 44100, 0.002);
    EXPECT_EQ(out.find("WARNING"), std::string::npos) << out;
  }
}

// Proves that the limit of 2 separates a good loop from a bad one. With 100 cycles the jump at the
// seam is an ordinary step of about 0.007, a ratio near 1. With 100.25 the wave ends near 0.5 and
// restarts at 0, a ratio of about 69.
TEST(AudioContent, SeamCheckCatchesAClick) {
  auto tone = [](double cycles) {  // one second of 100 Hz sine
    audio::Pcm pcm;
    for (int i = 0; i < 44100; ++i)
      pcm.samples.push_back(
          static_cast<float>(0.5 * std::sin(2 * 3.14159265 * cycles * i / 44100)));
    return pcm;
  };
  EXPECT_LE(seam_ratio(tone(100)), 2.0) << "whole cycles run smoothly into the start";
  EXPECT_GT(seam_ratio(tone(100.25)), 2.0) << "a quarter cycle over jumps from the peak to zero";
}

// The synthesizer itself.

audio::Effect effect(const std::string& text) {
  // The second argument is the name that error messages use for the source; no such file is read.
  return audio::parse_effect(audio::parse_sections(text, "test.sfx"));
}

TEST(Synth, EffectLengthIsDelayPlusEnvelopeOfTheLongestVoice) {
  struct Case {
    const char* text;
    double seconds;
  };
  // In the last case the first voice lasts 0.1 s, while the second ends at 0.3 + 0.1 + 0.1 = 0.5 s
  // and sets the length. The first case adds up to 0.31 s, or 13671 samples.
  const Case cases[] = {
      {"attack = 0.01\nsustain = 0.1\ndecay = 0.2\n", 0.31},
      {"sustain = 0\ndecay = 0.05\n", 0.05},
      {"[voice]\ndecay = 0.1\nsustain = 0\n[voice]\ndelay = 0.3\nsustain = 0.1\ndecay = 0.1\n",
       0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Rounded, not cut off, since a product such as 0.31 * 44100 may land just below the whole
    // number.
    EXPECT_EQ(audio::render_effect(effect(c.text)).size(),
              static_cast<std::size_t>(std::lround(c.seconds * 44100)));
  }
}

TEST(Synth, RenderingIsDeterministicAndSeedsChangeNoise) {
  const char* noise = "wave = noise\nfreq = 2000\nsustain = 0.05\ndecay = 0.05\nlevel = 0.5\n";
  const auto first = audio::render_effect(effect(noise));
  // Parses and renders afresh, so noise that carried a random state from one call to the next
  // would differ here.
  EXPECT_EQ(first, audio::render_effect(effect(noise)));
  EXPECT_NE(first, audio::render_effect(effect(std::string(noise) + "seed = 99\n")));
  // Finds the sample farthest from zero on either side; it must equal the level of 0.5 in the
  // text, so the level sets the peak of the noise.
  const float max_abs = std::abs(*std::max_element(
      first.begin(), first.end(), [](float a, float b) { return std::abs(a) < std::abs(b); }));
  EXPECT_FLOAT_EQ(max_abs, 0.5f);
}

TEST(Synth, LoudnessScalingMeetsTheRmsUnlessThePeakWouldPassItsCap) {
  auto rms_of = [](const std::vector<float>& v) {
    double sum = 0;
    for (float s : v) sum += static_cast<double>(s) * s;
    return std::sqrt(sum / static_cast<double>(v.size()));
  };
  std::vector<float> square(1000);
  // Alternating values of one size have an RMS equal to that size, 0.01. Reaching 0.12 takes a
  // gain of 12 and brings the peak to only 0.12, well under the cap, so the target is met.
  for (std::size_t i = 0; i < square.size(); ++i) square[i] = i % 2 ? 0.01f : -0.01f;
  audio::scale_to_loudness(square, 0.12, 0.85);
  EXPECT_NEAR(rms_of(square), 0.12, 1e-6);

  std::vector<float> spike(1000, 0.001f);
  // The RMS here is about 0.0158, so 0.12 would take a gain near 7.6 and lift the spike to about
  // 3.8. The cap wins: the gain stops at 1.7, where 0.5 becomes 0.85.
  spike[500] = 0.5f;  // this RMS target would need a peak far above the cap
  audio::scale_to_loudness(spike, 0.12, 0.85);
  EXPECT_FLOAT_EQ(*std::max_element(spike.begin(), spike.end()), 0.85f);
}

TEST(Synth, LoopingScoreIsExactlyOnePassAndJoinsItsStart) {
  // A pad released at the loop point, and its echo: both tails must wrap
  // around into the opening samples.
  const char* text =
      "tempo = 120\nsteps_per_beat = 4\necho = 0.25 0.5\norder = a\n"
      "[instrument pad]\nwave = saw\nattack = 0.05\nrelease = 0.5\necho = 0.5\n"
      "[pattern a]\npad = c4 . . . e4 . . . g4 . . . . . . .\n";
  const audio::Pcm pcm = audio::render_score(audio::parse_score(audio::parse_sections(text, "t")));
  // A tail added after the last step would make the result longer than this, so the exact count
  // also shows that nothing is appended.
  EXPECT_EQ(pcm.frames(), 88200u);  // 16 sixteenths at 120 bpm: 4 beats, 2 s
  EXPECT_EQ(pcm.channels, 2);
  // The two channels are added so that a tail heard on one side only still counts.
  EXPECT_GT(std::abs(pcm.samples[0]) + std::abs(pcm.samples[1]), 0.0f)
      << "the start should carry the release and echo of the end";
}

TEST(Synth, SourceErrorsNameTheFileAndLine) {
  struct Case {
    const char* text;
    bool score;
    const char* where;
  };
  const Case cases[] = {
      {"wave = square\nfreqq = 3\n", false, "test:2:"},
      {"wave = organ\n", false, "test:1:"},
      {"level = 0.5\n", false, "silent"},
      {"order = a\n[instrument x]\n[instrument y]\n[pattern a]\nx = c4 . .\ny = c4\n", true,
       "steps"},
      {"order = b\n[instrument x]\n[pattern a]\nx = c4\n", true, "unknown pattern"},
      {"order = a\n[instrument x]\n[pattern a]\nx = h4\n", true, "test:4:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      const auto src = audio::parse_sections(c.text, "test");
      if (c.score)
        audio::parse_score(src);
      else
        audio::parse_effect(src);
      // Records the failure without leaving the test, so the remaining cases still run.
      ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.where), std::string::npos) << e.what();
    }
  }
}

}  // namespace
