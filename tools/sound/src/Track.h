#pragma once
// Track: a mix being built. A one-shot track grows to hold whatever is laid on it; a loop track
// has a fixed length and wraps: a note that rings past the end goes on at the start, so the
// loop plays seamlessly round and round.

#include <cstddef>
#include <vector>

namespace qv::sound {

class Track {
public:
    static Track OneShot() { return Track(0, false); }
    /// A loop of exactly `samples` samples.
    static Track Loop(size_t samples) { return Track(samples, true); }

    /// Mixes `note` in, starting `atSeconds` from the start, scaled by `gain`.
    void Add(double atSeconds, const std::vector<float>& note, float gain = 1.0f);
    /// A small room: a soft reverb mixed in at `wet`. A one-shot track first grows by
    /// `tailSeconds` for the ring; a loop's reverb wraps like its notes.
    void Reverb(float wet, double tailSeconds);
    /// Scales the mix so its loudest sample is `peak` (below 1: there is always headroom).
    void Normalize(float peak);
    /// Fades out the last `seconds` (one-shot tracks only; a loop has no end).
    void FadeOut(double seconds);

    const std::vector<float>& Samples() const { return m_samples; }
    bool IsLoop() const { return m_loop; }

private:
    Track(size_t samples, bool loop) : m_samples(samples, 0.0f), m_loop(loop) {}

    std::vector<float> m_samples;
    bool m_loop;
};

}  // namespace qv::sound
