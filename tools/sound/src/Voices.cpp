#include "Voices.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace qv::sound {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
/// Overtones above this (about 6.6 kHz) are left out: up there they only add fizz.
constexpr double kHighestPartial = 0.3 * kRate;

struct Partial {
    double ratio;  ///< of the fundamental
    double amplitude;
    double decayScale;  ///< of the voice's decay time
};

/// Raised-cosine rise over `attack` seconds, then exponential fall with time constant `decay`.
double Envelope(double t, double attack, double decay) {
    if (t < attack) return 0.5 - 0.5 * std::cos(std::numbers::pi * t / attack);
    return std::exp(-(t - attack) / decay);
}

/// Fades the last `seconds` of the buffer to silence.
void FadeTail(std::vector<float>& out, double seconds) {
    const size_t fade = std::min(out.size(), static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < fade; ++i) {
        const double x = static_cast<double>(i) / static_cast<double>(fade);
        out[out.size() - 1 - i] *= static_cast<float>(0.5 - 0.5 * std::cos(std::numbers::pi * x));
    }
}

std::vector<float> Additive(const std::vector<Partial>& partials, double frequency, double seconds,
                            double attack, double decay, float velocity) {
    std::vector<float> out(static_cast<size_t>(seconds * kRate), 0.0f);
    for (const Partial& p : partials) {
        const double f = frequency * p.ratio;
        if (f >= kHighestPartial) continue;
        const double tau = decay * p.decayScale;
        for (size_t i = 0; i < out.size(); ++i) {
            const double t = static_cast<double>(i) / kRate;
            out[i] += static_cast<float>(velocity * p.amplitude * Envelope(t, attack, tau) *
                                         std::sin(kTwoPi * f * t));
        }
    }
    FadeTail(out, 0.01);
    return out;
}

/// Ring time of a bar instrument: low bars ring longer than high ones.
double BarDecay(double frequency, double atA4, double low, double high) {
    return std::clamp(atA4 * std::sqrt(440.0 / frequency), low, high);
}

std::vector<float> Pluck(double frequency, double seconds, float velocity) {
    // A string plucked near its end: harmonics falling off in strength, the higher ones dying
    // sooner, which is what makes it sound soft rather than buzzy.
    std::vector<Partial> partials;
    for (int n = 1; n <= 8; ++n)
        partials.push_back({double(n), 1.0 / std::pow(n, 1.6), 1.0 / (1.0 + 0.7 * (n - 1))});
    return Additive(partials, frequency, seconds, 0.003, BarDecay(frequency, 0.7, 0.3, 1.4),
                    velocity * 0.7f);
}

std::vector<float> Shaker(double seconds, float velocity) {
    std::vector<float> out(static_cast<size_t>(seconds * kRate), 0.0f);
    uint32_t seed = 0x5EED1234u;  // fixed: every build writes the same bytes
    double low = 0, high = 0, last = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        seed = seed * 1664525u + 1013904223u;
        const double noise = static_cast<double>(seed >> 8) / double(1u << 24) * 2.0 - 1.0;
        low += 0.35 * (noise - low);   // takes the edge off the top
        high = 0.8 * (high + low - last);  // and the rumble off the bottom
        last = low;
        const double t = static_cast<double>(i) / kRate;
        out[i] = static_cast<float>(velocity * 0.5 * high * Envelope(t, 0.006, 0.035));
    }
    FadeTail(out, 0.01);
    return out;
}

}  // namespace

std::vector<float> RenderNote(Voice voice, double frequency, double seconds, float velocity) {
    switch (voice) {
        case Voice::Marimba:
            return Additive({{1.0, 1.0, 1.0}, {3.93, 0.22, 0.22}, {9.2, 0.05, 0.08}}, frequency,
                            seconds, 0.004, BarDecay(frequency, 0.55, 0.2, 1.1), velocity);
        case Voice::Xylophone:
            return Additive({{1.0, 1.0, 1.0}, {3.0, 0.18, 0.3}, {6.0, 0.05, 0.12}}, frequency,
                            seconds, 0.003, BarDecay(frequency, 0.35, 0.15, 0.6), velocity);
        case Voice::Bell:
            return Additive({{1.0, 1.0, 1.0}, {2.0, 0.3, 0.6}, {3.0, 0.1, 0.4}, {4.16, 0.05, 0.25}},
                            frequency, seconds, 0.005, 1.1, velocity);
        case Voice::Pluck:
            return Pluck(frequency, seconds, velocity);
        case Voice::Bass:
            return Additive({{1.0, 1.0, 1.0}, {2.0, 0.2, 0.5}}, frequency, seconds, 0.012, 0.55,
                            velocity);
        case Voice::Woodblock:
            return Additive({{1.0, 1.0, 1.0}, {2.71, 0.35, 0.5}}, frequency, seconds, 0.002, 0.035,
                            velocity);
        case Voice::Shaker:
            return Shaker(seconds, velocity);
    }
    return {};
}

std::vector<float> RenderGlide(double from, double to, double glideSeconds, double decay,
                               double seconds, float velocity) {
    std::vector<float> out(static_cast<size_t>(seconds * kRate), 0.0f);
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double along = std::min(t / glideSeconds, 1.0);
        const double f = from * std::pow(to / from, along);
        phase += kTwoPi * f / kRate;
        // A touch of the octave gives the body of a soft rubber mallet.
        const double tone = std::sin(phase) + 0.15 * std::sin(2.0 * phase);
        out[i] = static_cast<float>(velocity * tone * Envelope(t, 0.004, decay));
    }
    FadeTail(out, 0.01);
    return out;
}

}  // namespace qv::sound
