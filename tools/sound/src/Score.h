#pragma once
// Writing music down: note names ("C5", "F#4", "Bb3"; A4 is 440 Hz) and phrases of notes with
// lengths in beats, written as text: "E5/1 G5/.5 r/.5 C4+E4+G4/2" (r is a rest, + stacks a
// chord, a note without a length lasts one beat).

#include <string>
#include <vector>

#include "Track.h"
#include "Voices.h"

namespace qv::sound {

/// The frequency of a note name; throws std::invalid_argument for a bad name.
double NoteFrequency(const std::string& name);

struct ScoreNote {
    double beat;     ///< start, in beats from the phrase's start
    double beats;    ///< written length
    double frequency;
};

struct Phrase {
    std::vector<ScoreNote> notes;
    double beats = 0;  ///< total written length, rests included
};

/// Reads a phrase; throws std::invalid_argument for a bad token.
Phrase ParsePhrase(const std::string& text);

/// Lays a phrase on `track` starting at `startBeat`, at `bpm` beats a minute. Each note rings
/// for its written length times `ring` (at least `minRing` seconds) plus its voice's decay.
void Play(Track& track, Voice voice, const Phrase& phrase, double bpm, double startBeat,
          float velocity, double ring = 1.0, double minRing = 0.4);

}  // namespace qv::sound
