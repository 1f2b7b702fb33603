#pragma once
// The game's sounds: the effects named by the Sound_Sfx messages and the two music loops.

#include <string>
#include <vector>

#include "Track.h"

namespace qv::sound {

struct SoundFile {
    std::string name;  ///< the clip name (file name without ".wav")
    Track track;
};

/// The shape of a music loop: a whole number of 4/4 bars.
struct LoopShape {
    std::string name;
    double bpm;
    int bars;
    /// Exact length in samples (the tempo is chosen so that it is a whole number).
    size_t Samples() const;
};

/// "menu_music" (calm) and "game_music" (a little livelier).
const std::vector<LoopShape>& MusicShapes();

std::vector<SoundFile> MakeEffects();
std::vector<SoundFile> MakeMusic();

}  // namespace qv::sound
