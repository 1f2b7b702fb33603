// The sound effects: short, soft and friendly. Every one starts softly and fades to silence,
// and each is brought to its own modest loudness (frequent sounds quieter, rewards fuller).
#include <functional>

#include "Score.h"
#include "Sounds.h"
#include "Voices.h"

namespace qv::sound {
namespace {

/// Notes of one voice, each `gap` seconds after the last, ringing `ring` seconds.
void Run(Track& track, Voice voice, const std::vector<const char*>& notes, double start, double gap,
         double ring, float velocity) {
    for (size_t i = 0; i < notes.size(); ++i)
        track.Add(start + gap * static_cast<double>(i),
                  RenderNote(voice, NoteFrequency(notes[i]), ring, velocity));
}

SoundFile Finish(std::string name, Track track, float peak, float wet = 0.12f) {
    track.Reverb(wet, 0.35);
    track.FadeOut(0.05);
    track.Normalize(peak);
    return {std::move(name), std::move(track)};
}

}  // namespace

std::vector<SoundFile> MakeEffects() {
    std::vector<SoundFile> out;
    auto make = [&](const char* name, float peak, const std::function<void(Track&)>& compose) {
        Track track = Track::OneShot();
        compose(track);
        out.push_back(Finish(name, std::move(track), peak));
    };

    // A bubbly "pop": a short sine gliding up.
    make("button", 0.5f, [](Track& t) { t.Add(0, RenderGlide(520, 880, 0.05, 0.04, 0.16, 1.0f)); });
    // Blocks touching: a soft wooden "tok", heard often, so short and quiet.
    make("block_collision", 0.35f, [](Track& t) {
        t.Add(0, RenderNote(Voice::Woodblock, NoteFrequency("E5"), 0.14, 1.0f));
        t.Add(0, RenderNote(Voice::Marimba, NoteFrequency("E4"), 0.2, 0.4f));
    });
    // A block let go into the field: two falling marimba notes, "plip-plop".
    make("block_drop", 0.5f, [](Track& t) { Run(t, Voice::Marimba, {"G5", "D5"}, 0, 0.075, 0.45, 1.0f); });
    // A move that is not allowed: a soft low rubber "bonk", no buzz.
    make("block_error", 0.55f, [](Track& t) { t.Add(0, RenderGlide(220, 140, 0.09, 0.11, 0.4, 1.0f)); });
    // New blocks in the tray: a quick rising xylophone sparkle.
    make("block_refresh", 0.45f,
         [](Track& t) { Run(t, Voice::Xylophone, {"C6", "E6", "G6"}, 0, 0.055, 0.45, 0.8f); });
    // A quarter turn: "tick-tock" of two woodblocks.
    make("block_turn", 0.45f, [](Track& t) {
        t.Add(0, RenderNote(Voice::Woodblock, NoteFrequency("A5"), 0.12, 1.0f));
        t.Add(0.07, RenderNote(Voice::Woodblock, NoteFrequency("E5"), 0.12, 0.9f));
    });
    // The ruler growing: soft bells climbing a pentatonic scale.
    make("ruler_grow", 0.45f, [](Track& t) {
        Run(t, Voice::Bell, {"C5", "D5", "E5", "G5", "A5", "C6"}, 0, 0.06, 0.6, 0.7f);
    });
    // Choosing a mode: a two-note bell chime.
    make("pattern_select", 0.5f,
         [](Track& t) { Run(t, Voice::Bell, {"G5", "D6"}, 0, 0.08, 0.8, 0.8f); });
    // Choosing a level: a quick marimba arpeggio up to the octave.
    make("level_select", 0.55f,
         [](Track& t) { Run(t, Voice::Marimba, {"C5", "E5", "G5", "C6"}, 0, 0.06, 0.6, 0.9f); });
    // A star earned: a rising bell sparkle over a soft xylophone note.
    make("get_star", 0.6f, [](Track& t) {
        Run(t, Voice::Bell, {"G5", "C6", "E6", "G6"}, 0, 0.07, 0.9, 0.6f);
        t.Add(0, RenderNote(Voice::Xylophone, NoteFrequency("C6"), 0.6, 0.5f));
    });
    // A level won: a happy rising arpeggio that lands on a ringing C major chord.
    make("win", 0.7f, [](Track& t) {
        Run(t, Voice::Marimba, {"C5", "E5", "G5", "C6", "E6"}, 0, 0.11, 0.7, 0.9f);
        for (const char* n : {"C5", "E5", "G5", "C6"})
            t.Add(0.58, RenderNote(Voice::Bell, NoteFrequency(n), 1.5, 0.45f));
        t.Add(0.58, RenderNote(Voice::Bass, NoteFrequency("C3"), 1.2, 0.6f));
    });
    // A level lost: a gentle phrase stepping down, resting on a soft low chord ("aww, again!").
    make("lose", 0.55f, [](Track& t) {
        Run(t, Voice::Marimba, {"G4", "E4", "D4"}, 0, 0.26, 0.6, 0.8f);
        t.Add(0.78, RenderNote(Voice::Marimba, NoteFrequency("C4"), 1.1, 0.6f));
        t.Add(0.78, RenderNote(Voice::Bell, NoteFrequency("E4"), 1.1, 0.15f));
        t.Add(0.78, RenderNote(Voice::Bass, NoteFrequency("C3"), 1.0, 0.25f));
    });
    return out;
}

}  // namespace qv::sound
