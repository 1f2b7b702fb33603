/*
 * Holds the mix as one float buffer that notes and effects change in place. Loops keep their
 * length and wrap, while one-shots grow as needed. Normalize belongs last, since adding notes,
 * reverb or a fade can each move the loudest sample.
 */
#include "Track.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "Voices.h"

namespace qv::sound {
namespace {

/// A Schroeder room (four damped combs into two all-passes), sized for 22050 Hz.
class Room {
public:
    Room() {
        for (size_t i = 0; i < m_combs.size(); ++i) m_combs[i].line.assign(kCombLengths[i], 0.0f);
        for (size_t i = 0; i < m_allPasses.size(); ++i)
            m_allPasses[i].line.assign(kAllPassLengths[i], 0.0f);
    }

    // Takes one sample through the room and returns only the wet sound. The delay lines carry
    // state between calls, so samples must arrive in playing order.
    float Process(float in) {
        float sum = 0;
        for (Comb& c : m_combs) {
            float& cell = c.line[c.at];
            const float out = cell;
            c.damped = out * 0.7f + c.damped * 0.3f;  // high notes fade faster, as in a room
            // The feedback of 0.78 must stay below 1, or the ring would grow instead of dying
            // away.
            cell = in * 0.25f + c.damped * 0.78f;
            c.at = (c.at + 1) % c.line.size();
            sum += out;
        }
        for (AllPass& a : m_allPasses) {
            float& cell = a.line[a.at];
            const float delayed = cell;
            // Stored before `sum` is overwritten, because both lines need the value that came into
            // this stage.
            cell = sum + delayed * 0.5f;
            sum = delayed - sum * 0.5f;
            a.at = (a.at + 1) % a.line.size();
        }
        return sum;
    }

private:
    // Delays in samples, about 25 to 31 ms. All are prime, so the combs' echoes seldom fall
    // together.
    static constexpr std::array<size_t, 4> kCombLengths{557, 593, 641, 677};
    static constexpr std::array<size_t, 2> kAllPassLengths{113, 277};
    struct Comb {
        std::vector<float> line;
        size_t at = 0;
        float damped = 0;
    };
    struct AllPass {
        std::vector<float> line;
        size_t at = 0;
    };
    std::array<Comb, 4> m_combs;
    std::array<AllPass, 2> m_allPasses;
};

}  // namespace

void Track::Add(double atSeconds, const std::vector<float>& note, float gain) {
    // Clamped before the cast, as a negative time has no unsigned sample index.
    const auto start = static_cast<size_t>(std::lround(std::max(0.0, atSeconds) * kRate));
    if (m_loop) {
        // An empty loop would make the modulo below divide by zero.
        if (m_samples.empty()) return;
        for (size_t i = 0; i < note.size(); ++i)
            m_samples[(start + i) % m_samples.size()] += note[i] * gain;
        return;
    }
    if (m_samples.size() < start + note.size()) m_samples.resize(start + note.size(), 0.0f);
    for (size_t i = 0; i < note.size(); ++i) m_samples[start + i] += note[i] * gain;
}

void Track::Reverb(float wet, double tailSeconds) {
    Room room;
    if (m_loop) {
        // The first pass fills the room with the end of the loop, so the second pass (the one
        // kept) starts with the ring it will have when the loop comes round.
        std::vector<float> out(m_samples.size());
        for (int pass = 0; pass < 2; ++pass)
            for (size_t i = 0; i < m_samples.size(); ++i) out[i] = room.Process(m_samples[i]);
        // Mixed in only after both passes, so the second one reads the dry samples too.
        for (size_t i = 0; i < m_samples.size(); ++i) m_samples[i] += wet * out[i];
        return;
    }
    // The added silence feeds the room zeros, giving its ring somewhere to sound.
    m_samples.resize(m_samples.size() + static_cast<size_t>(tailSeconds * kRate), 0.0f);
    for (float& s : m_samples) s += wet * room.Process(s);
}

void Track::Normalize(float peak) {
    float loudest = 0;
    for (float s : m_samples) loudest = std::max(loudest, std::abs(s));
    // Silence stays as it is; scaling it would divide by zero.
    if (loudest <= 0) return;
    const float scale = peak / loudest;
    for (float& s : m_samples) s *= scale;
}

void Track::FadeOut(double seconds) {
    if (m_loop) return;
    const size_t fade = std::min(m_samples.size(), static_cast<size_t>(seconds * kRate));
    // Counts back from the end: the last sample is multiplied by 0, and one halfway into the fade
    // by a quarter.
    for (size_t i = 0; i < fade; ++i) {
        const float x = static_cast<float>(i) / static_cast<float>(fade);
        m_samples[m_samples.size() - 1 - i] *= x * x;
    }
}

}  // namespace qv::sound
