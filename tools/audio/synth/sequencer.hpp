#pragma once
// Plays a score through the synth into stereo samples.

#include <vector>

#include "synth/pcm.hpp"
#include "synth/score.hpp"

namespace audio {

struct NoteEvent {
  long start = 0;    // sample
  long release = 0;  // sample at which the key lets go
  double freq = 440;
  double velocity = 1;
  int instrument = 0;
};

// The notes of `passes` plays of the order list, back to back.
std::vector<NoteEvent> sequence(const Score& score, int passes);
long step_sample(const Score& score, long step);

// A looping score renders as exactly one pass whose end runs into its own
// start: the pass is played twice and the second kept, so the opening notes
// already carry the tails and echoes of the closing ones. A one-shot score
// renders once, with its tail and fades.
Pcm render_score(const Score& score);

}  // namespace audio
