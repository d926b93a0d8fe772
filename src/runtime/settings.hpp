#pragma once
// The player's own settings. They live in settings.ini beside the save file,
// survive a reset of progress, and are read once at start and written at once
// when the settings page changes one.
namespace rt {

struct Settings {
  // Sound, 0 to 10 each, on top of the game's own music and effects switches.
  int master_volume = 10;
  int music_volume = 10;
  int effects_volume = 10;
  // The window: a whole-number scale of the canvas (0 = the largest that fits).
  int window_scale = 0;
  bool fullscreen = false;
  bool vsync = false;
  // Comfort.
  int shake_percent = 100;       // 0 to 100: how far the drawn view shakes
  bool reduce_flashes = false;   // full-screen flashes capped per frame
  bool pause_on_focus_loss = true;
  int game_speed_percent = 100;  // 50 to 100: the fixed step made longer
  // The speedrun timer.
  bool show_timer = false;
  bool timer_excludes_fades = false;  // room fades not counted when on
};

}  // namespace rt
