/*
 * Turns written music into sound on a track. ParsePhrase splits text into tokens, gets each pitch
 * from NoteFrequency and stores times in beats; only Play, given a tempo, turns beats into seconds
 * and renders the notes.
 */
#include "Score.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>

namespace qv::sound {

double NoteFrequency(const std::string& name) {
    // Indexed by letter from A, yet counted from C, because octave numbers change at C: A4 and B4
    // lie above C4.
    static const int kSemitoneOf[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G')
        throw std::invalid_argument("bad note name '" + name + "'");
    int semitone = kSemitoneOf[name[0] - 'A'];
    size_t at = 1;
    if (name[at] == '#' || name[at] == 'b') semitone += name[at++] == '#' ? 1 : -1;
    // The octave must be one final digit. The size test comes first, so "C#" is refused before a
    // character past its end is examined.
    if (at + 1 != name.size() || name[at] < '0' || name[at] > '8')
        throw std::invalid_argument("bad note name '" + name + "'");
    const int octave = name[at] - '0';
    // Bb3 gives -12 + 10 - 9 = -11 semitones from A4, about 233 Hz.
    const int fromA4 = (octave - 4) * 12 + semitone - 9;
    return 440.0 * std::pow(2.0, fromA4 / 12.0);
}

Phrase ParsePhrase(const std::string& text) {
    Phrase phrase;
    std::istringstream tokens(text);
    std::string token;
    while (tokens >> token) {
        const size_t slash = token.find('/');
        // Without a slash the position is npos, and substr takes the whole token.
        const std::string pitches = token.substr(0, slash);
        double beats = 1.0;
        if (slash != std::string::npos) {
            try {
                beats = std::stod(token.substr(slash + 1));
            } catch (const std::exception&) {
                throw std::invalid_argument("bad length in '" + token + "'");
            }
            if (!(beats > 0)) throw std::invalid_argument("bad length in '" + token + "'");
        }
        if (pitches != "r") {
            std::istringstream chord(pitches);
            std::string pitch;
            while (std::getline(chord, pitch, '+'))
                phrase.notes.push_back({phrase.beats, beats, NoteFrequency(pitch)});
        }
        phrase.beats += beats;
    }
    return phrase;
}

void Play(Track& track, Voice voice, const Phrase& phrase, double bpm, double startBeat,
          float velocity, double ring, double minRing) {
    const double secondsPerBeat = 60.0 / bpm;
    for (const ScoreNote& note : phrase.notes) {
        // At 120 beats a minute a half-beat note lasts 0.25 s, is raised to the default 0.4 s, and
        // renders for 1.0 s.
        const double seconds = std::max(note.beats * secondsPerBeat * ring, minRing) + 0.6;
        track.Add((startBeat + note.beat) * secondsPerBeat,
                  RenderNote(voice, note.frequency, seconds, velocity));
    }
}

}  // namespace qv::sound
