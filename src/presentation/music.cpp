/*
 * Starts the track that belongs to a room and keeps it from doubling. Region entities wait out
 * their delay, then start their track only if it is not already running, which lets it carry on
 * across rooms. Boss entities check a defeat flag in `sys`, stop the region's track and start
 * their own, all in Create. The concrete kinds only hand their base a track with a delay, or a
 * flag with two tracks; the laboratory's entity stands apart and repeats a single sound by timer.
 */
#include "presentation/music.hpp"

#include "core/assets.hpp"
#include "core/sound.hpp"
#include "core/sys.hpp"
#include "runtime/kind.hpp"
#include "runtime/services/audio.hpp"

namespace game {
namespace {

const rt::SoundAsset sound_lab_jugle{"sound_lab_jugle"};

constexpr int kInCreate = 0;
// The product comes first: 7 / 10 on its own would be the integer 0.
constexpr int kNightDelay = rt::F * 7 / 10;
constexpr int kIceDelay = rt::F * 7 / 10;
constexpr int kSeaDelay = 1;
constexpr int kTutoDelay = rt::F;
constexpr int kStoneDelay = rt::F;
constexpr int kBridgeDelay = 30;
constexpr int kLabAmbienceEvery = rt::F * 5 / 2;

}  // namespace

// --- Region tracks ---

void area_music::on_create() {
  // The one attempt to start happens here or on the timer, which this entity does not arm again.
  if (delay_ == kInCreate)
    start_track();
  else
    timer[kStartTimer] = delay_;
}

void area_music::on_timer(int n) {
  if (n == kStartTimer) start_track();
}

void area_music::start_track() {
  // If music is off at this moment the entity does not try again, so switching it on later in the
  // room does not start the track from here.
  if (!music_on(ctx()) || ctx().audio.is_playing(*track_)) return;
  play_music(ctx(), *track_);
}

// The base keeps only the address of the asset, so a temporary must not be passed.
bgm_jungle::bgm_jungle() : area_music(sound_jungle, kInCreate) {}
bgm_samak::bgm_samak() : area_music(sound_desert, kInCreate) {}
bgm_night::bgm_night() : area_music(sound_night_sky, kNightDelay) {}
bgm_ice::bgm_ice() : area_music(sound_ice, kIceDelay) {}
bgm_sea::bgm_sea() : area_music(sound_sea, kSeaDelay) {}
bgm_tuto::bgm_tuto() : area_music(sound_tuto, kTutoDelay) {}
bgm_stone::bgm_stone() : area_music(sound_stone, kStoneDelay) {}
bgm_bri::bgm_bri() : area_music(sound_bridge, kBridgeDelay) {}

// --- Boss tracks ---

void boss_music::on_create() {
  // A room without the game state reads the defaults: nobody beaten yet.
  const sys* s = find_sys(room());
  // Leaving before the first stop is what lets the region's track play on in a beaten boss's
  // arena.
  if (s && s->*defeat_flag_ != 0) return;
  ctx().audio.stop(*region_track_);
  if (!music_on(ctx())) return;
  // From its beginning, never a second copy over one still running.
  ctx().audio.stop(*boss_track_);
  play_music(ctx(), *boss_track_);
}

// Only the region track named here is stopped. With the wrong one, the track still running from
// the rooms before would play along with the boss's.
bgm_boss1::bgm_boss1() : boss_music(&sys::j1esdi, sound_boss1, sound_jungle) {}
bgm_boss2::bgm_boss2() : boss_music(&sys::j2esdi, sound_boss2, sound_jungle) {}
bgm_boss3::bgm_boss3() : boss_music(&sys::j3esdi, sound_boss3, sound_jungle) {}
bgm_boss4::bgm_boss4() : boss_music(&sys::j4esdi, sound_boss4, sound_jungle) {}
bgm_boss5::bgm_boss5() : boss_music(&sys::d1esdi, sound_boss5, sound_desert) {}
bgm_boss6::bgm_boss6() : boss_music(&sys::d2esdi, sound_boss6, sound_desert) {}
bgm_boss7::bgm_boss7() : boss_music(&sys::d3esdi, sound_boss7, sound_desert) {}
bgm_boss8::bgm_boss8() : boss_music(&sys::d4esdi, sound_boss8, sound_desert) {}
bgm_boss9::bgm_boss9() : boss_music(&sys::i1esdi, sound_boss9, sound_ice) {}
bgm_boss10::bgm_boss10() : boss_music(&sys::i2esdi, sound_boss10, sound_ice) {}
bgm_boss11::bgm_boss11() : boss_music(&sys::i3esdi, sound_boss11, sound_ice) {}
bgm_boss13::bgm_boss13() : boss_music(&sys::la1, sound_boss13, sound_sea) {}
bgm_boss14::bgm_boss14() : boss_music(&sys::la2, sound_boss14, sound_sea) {}
bgm_boss15::bgm_boss15() : boss_music(&sys::la3, sound_boss15, sound_sea) {}
// The flag names do not match the kinds: bgm_redden watches mini2, and the flag called redden
// belongs to bgm_redden00.
bgm_redden::bgm_redden() : boss_music(&sys::mini2, sound_redden, sound_ice) {}
bgm_redden00::bgm_redden00() : boss_music(&sys::redden, sound_redden00, sound_ice) {}

// --- The laboratory's ambience ---

void bgm_lab_jungle::on_create() { on_timer(kAmbienceTimer); }

// Create calls this directly, so the first play is immediate and the same code arms the timer for
// the next.
void bgm_lab_jungle::on_timer(int n) {
  if (n != kAmbienceTimer) return;
  // Not looped, since the timer does the repeating.
  play_music(ctx(), sound_lab_jugle, /*loop=*/false);
  // Setting the timer again on each run keeps the repetition going; without this line the sound
  // would play once.
  timer[kAmbienceTimer] = kLabAmbienceEvery;
}

// The two bases have protected constructors and are not listed; each kind here can be built
// without arguments.
const rt::Register<bgm_jungle> reg_bgm_jungle{"bgm_jungle"};
const rt::Register<bgm_samak> reg_bgm_samak{"bgm_samak"};
const rt::Register<bgm_night> reg_bgm_night{"bgm_night"};
const rt::Register<bgm_ice> reg_bgm_ice{"bgm_ice"};
const rt::Register<bgm_sea> reg_bgm_sea{"bgm_sea"};
const rt::Register<bgm_tuto> reg_bgm_tuto{"bgm_tuto"};
const rt::Register<bgm_stone> reg_bgm_stone{"bgm_stone"};
const rt::Register<bgm_bri> reg_bgm_bri{"bgm_bri"};
const rt::Register<bgm_boss1> reg_bgm_boss1{"bgm_boss1"};
const rt::Register<bgm_boss2> reg_bgm_boss2{"bgm_boss2"};
const rt::Register<bgm_boss3> reg_bgm_boss3{"bgm_boss3"};
const rt::Register<bgm_boss4> reg_bgm_boss4{"bgm_boss4"};
const rt::Register<bgm_boss5> reg_bgm_boss5{"bgm_boss5"};
const rt::Register<bgm_boss6> reg_bgm_boss6{"bgm_boss6"};
const rt::Register<bgm_boss7> reg_bgm_boss7{"bgm_boss7"};
const rt::Register<bgm_boss8> reg_bgm_boss8{"bgm_boss8"};
const rt::Register<bgm_boss9> reg_bgm_boss9{"bgm_boss9"};
const rt::Register<bgm_boss10> reg_bgm_boss10{"bgm_boss10"};
const rt::Register<bgm_boss11> reg_bgm_boss11{"bgm_boss11"};
const rt::Register<bgm_boss13> reg_bgm_boss13{"bgm_boss13"};
const rt::Register<bgm_boss14> reg_bgm_boss14{"bgm_boss14"};
const rt::Register<bgm_boss15> reg_bgm_boss15{"bgm_boss15"};
const rt::Register<bgm_redden> reg_bgm_redden{"bgm_redden"};
const rt::Register<bgm_redden00> reg_bgm_redden00{"bgm_redden00"};
const rt::Register<bgm_lab_jungle> reg_bgm_lab_jungle{"bgm_lab_jungle"};

}  // namespace game
