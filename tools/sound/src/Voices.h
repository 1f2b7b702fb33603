#pragma once
// The instruments: each renders one note as a buffer of samples (about -1..1 at velocity 1),
// starting with a soft attack (never an instant step) and ending at silence, so a note can be
// laid anywhere in a mix without a click. Deterministic: the only noise comes from a fixed seed.

#include <vector>

namespace qv::sound {

constexpr int kRate = 22050;

enum class Voice {
    Marimba,    ///< warm wooden bar: strong fundamental, quickly fading overtones
    Xylophone,  ///< brighter, shorter bar
    Bell,       ///< soft celesta-like bell with a long ring
    Pluck,      ///< harp-like plucked string
    Bass,       ///< round sine bass
    Woodblock,  ///< short hollow tick
    Shaker,     ///< very soft filtered noise for the beat
};

/// One note of `voice` at `frequency` Hz, `seconds` long in all (the ring is cut with a short
/// fade when it is longer), scaled by `velocity`.
std::vector<float> RenderNote(Voice voice, double frequency, double seconds, float velocity);

/// A sine whose pitch glides exponentially from `from` to `to` Hz over `glideSeconds`, with a
/// soft attack and a fast decay (time constant `decay`): the soft "bonk" and the button's "pop".
std::vector<float> RenderGlide(double from, double to, double glideSeconds, double decay,
                               double seconds, float velocity);

}  // namespace qv::sound
