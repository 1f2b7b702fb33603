// The two music loops. Each is a whole number of 4/4 bars over a chord cycle whose last chord
// leads back to the first, so the wrap sounds like the next bar rather than a restart; notes
// ringing over the end continue at the start (Track::Loop).
#include <cmath>
#include <stdexcept>

#include "Score.h"
#include "Sounds.h"
#include "Voices.h"

namespace qv::sound {
namespace {

constexpr double kBeatsPerBar = 4;

struct Chord {
    const char* root;   ///< bass
    const char* fifth;  ///< bass
    const char* triad[3];
};

/// The same note an octave higher ("E4" -> "E5").
std::string OctaveUp(const std::string& note) {
    std::string up = note;
    up.back() = static_cast<char>(up.back() + 1);
    return up;
}

Phrase Bar(const std::string& text) {
    Phrase bar = ParsePhrase(text);
    if (std::abs(bar.beats - kBeatsPerBar) > 1e-9)
        throw std::logic_error("a bar of " + std::to_string(bar.beats) + " beats: " + text);
    return bar;
}

void Melody(Track& track, Voice voice, const std::vector<std::string>& bars, double bpm, float velocity) {
    for (size_t i = 0; i < bars.size(); ++i)
        Play(track, voice, Bar(bars[i]), bpm, kBeatsPerBar * static_cast<double>(i), velocity);
}

/// Calm and cheerful, in C major at 96 beats a minute: marimba tune, plucked broken chords, a
/// round bass and a soft bell every other bar.
Track MenuMusic(const LoopShape& shape) {
    const std::vector<Chord> chords = {
        {"C3", "G2", {"C4", "E4", "G4"}}, {"A2", "E3", {"C4", "E4", "A4"}},
        {"F2", "C3", {"C4", "F4", "A4"}}, {"G2", "D3", {"B3", "D4", "G4"}},
        {"C3", "G2", {"C4", "E4", "G4"}}, {"E3", "B2", {"B3", "E4", "G4"}},
        {"F2", "C3", {"C4", "F4", "A4"}}, {"G2", "D3", {"B3", "D4", "G4"}},
        {"A2", "E3", {"C4", "E4", "A4"}}, {"F2", "C3", {"C4", "F4", "A4"}},
        {"D3", "A2", {"D4", "F4", "A4"}}, {"G2", "D3", {"B3", "D4", "G4"}},
    };
    const std::vector<std::string> tune = {
        "E5 G5 A5/.5 G5/.5 E5",  "A4 C5 E5/2",          "F5 E5/.5 D5/.5 C5 A4", "G4 B4 D5/2",
        "E5 G5 C6 G5",           "B5 G5 E5/2",          "A5 G5/.5 F5/.5 E5 C5", "D5/3 r",
        "C5 E5 A5 G5",           "F5 A5 C6/2",          "D6 C6/.5 A5/.5 F5 D5", "B4 D5 G5 F5",
    };
    Track track = Track::Loop(shape.Samples());
    const double bpm = shape.bpm;
    Melody(track, Voice::Marimba, tune, bpm, 0.8f);
    for (size_t bar = 0; bar < chords.size(); ++bar) {
        const Chord& c = chords[bar];
        const double at = kBeatsPerBar * static_cast<double>(bar);
        const std::string broken = std::string(c.triad[0]) + " " + c.triad[1] + " " + c.triad[2] +
                                   " " + c.triad[1];
        Play(track, Voice::Pluck, ParsePhrase(broken), bpm, at, 0.28f);
        Play(track, Voice::Bass, ParsePhrase(std::string(c.root) + "/2 " + c.fifth + "/2"), bpm, at, 0.5f);
        if (bar % 2 == 0) Play(track, Voice::Bell, ParsePhrase(OctaveUp(c.triad[2]) + "/4"), bpm, at, 0.2f);
    }
    track.Reverb(0.16f, 0);
    track.Normalize(0.6f);
    return track;
}

/// Gentle but livelier, in G major at 120 beats a minute: xylophone tune, bouncing marimba
/// bass, plucked chords on the off-beats and a very soft shaker.
Track GameMusic(const LoopShape& shape) {
    const std::vector<Chord> chords = {
        {"G2", "D3", {"B3", "D4", "G4"}}, {"C3", "G2", {"C4", "E4", "G4"}},
        {"E3", "B2", {"B3", "E4", "G4"}}, {"D3", "A2", {"A3", "D4", "F#4"}},
        {"G2", "D3", {"B3", "D4", "G4"}}, {"C3", "G2", {"C4", "E4", "G4"}},
        {"D3", "A2", {"A3", "D4", "F#4"}}, {"G2", "D3", {"B3", "D4", "G4"}},
        {"E3", "B2", {"B3", "E4", "G4"}}, {"C3", "G2", {"C4", "E4", "G4"}},
        {"A2", "E3", {"A3", "C4", "E4"}}, {"D3", "A2", {"A3", "D4", "F#4"}},
    };
    const std::vector<std::string> tune = {
        "G5/.5 A5/.5 B5 D6 B5",          "C6/.5 B5/.5 A5 G5 E5",   "E5/.5 G5/.5 B5 A5/.5 G5/.5 E5",
        "F#5 A5 D5/2",                   "B5/.5 A5/.5 G5 B5 D6",   "E6 D6/.5 C6/.5 A5 G5",
        "F#5/.5 G5/.5 A5 D6 C6",         "B5/2 G5 r",              "G5/.5 A5/.5 B5 E6 B5",
        "C6/.5 D6/.5 E6 G5 C6",          "A5 C6 E6/.5 D6/.5 C6",   "A5 F#5 D5 F#5/.5 A5/.5",
    };
    Track track = Track::Loop(shape.Samples());
    const double bpm = shape.bpm;
    Melody(track, Voice::Xylophone, tune, bpm, 0.75f);
    for (size_t bar = 0; bar < chords.size(); ++bar) {
        const Chord& c = chords[bar];
        const double at = kBeatsPerBar * static_cast<double>(bar);
        const std::string root = c.root, fifth = c.fifth;
        Play(track, Voice::Marimba, ParsePhrase(root + " " + fifth + " " + OctaveUp(root) + " " + fifth),
             bpm, at, 0.55f);
        Play(track, Voice::Bass, ParsePhrase(root + "/4"), bpm, at, 0.3f);
        const std::string triad = std::string(c.triad[0]) + "+" + c.triad[1] + "+" + c.triad[2];
        Play(track, Voice::Pluck, ParsePhrase("r/.5 " + triad + " " + triad + " " + triad + " " + triad + "/.5"),
             bpm, at, 0.16f, 0.3, 0.15);
        for (int eighth = 0; eighth < 8; ++eighth)
            track.Add((at + 0.5 * eighth) * 60.0 / bpm,
                      RenderNote(Voice::Shaker, 0, 0.12, eighth % 2 ? 0.2f : 0.11f));
        if (bar % 4 == 0) Play(track, Voice::Bell, ParsePhrase(OctaveUp(c.triad[2]) + "/4"), bpm, at, 0.2f);
    }
    track.Reverb(0.14f, 0);
    track.Normalize(0.6f);
    return track;
}

}  // namespace

size_t LoopShape::Samples() const {
    return static_cast<size_t>(std::lround(bars * kBeatsPerBar * 60.0 / bpm * kRate));
}

const std::vector<LoopShape>& MusicShapes() {
    static const std::vector<LoopShape> shapes = {{"menu_music", 96, 12}, {"game_music", 120, 12}};
    return shapes;
}

std::vector<SoundFile> MakeMusic() {
    const auto& shapes = MusicShapes();
    return {{shapes[0].name, MenuMusic(shapes[0])}, {shapes[1].name, GameMusic(shapes[1])}};
}

}  // namespace qv::sound
