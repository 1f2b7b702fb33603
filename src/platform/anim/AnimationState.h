#pragma once
// AnimationState: which clips of a widget play, on numbered tracks. Each track plays one clip
// at a time and may hold a queue of clips to play next; higher tracks are applied after lower
// ones, so they win where both animate the same property.
//
//   state.SetAnimation(0, "animation", false);    // replaces what track 0 plays
//   state.AddAnimation(0, "rand1", true);         // after it, looping
//   state.Event.Add([](const TrackEntry& e, const AnimEvent& ev) { ... });
//
// Notifications, in the order they happen within one update:
//   Start     an entry begins (inside SetAnimation, or when a queued entry takes over)
//   Event     a clip event's time is reached
//   Complete  the clip reaches its end (once, or at the end of every pass when looping)
//   End       an entry is replaced or cleared
// A listener may set or clear animations; the entry it replaced stops being processed at once
// and the new one starts advancing on the next update. A clip that does not loop holds its last
// pose until something replaces it.
//
// Main thread only.

#include <string_view>
#include <vector>

#include "platform/anim/AnimClip.h"
#include "platform/anim/AnimPose.h"
#include "platform/anim/AnimSignal.h"

namespace qv {

class Node;

struct TrackEntry {
    int trackIndex = 0;
    const AnimClip* clip = nullptr;  ///< lives as long as the state's clips
    int clipIndex = -1;
    bool loop = false;
    float timeScale = 1;
    double trackTime = 0;    ///< seconds since the entry began (negative while a delay runs)
    double processed = -1e30;  ///< events and completions are handled up to this track time
    double startAt = 0;      ///< queued: begins when the entry before it reaches this time
    int completions = 0;
    unsigned serial = 0;

    const std::string& Name() const { return clip->name; }
    /// Seconds into the clip (wrapped when looping, held at the end otherwise).
    float AnimationTime() const;
};

class AnimationState {
public:
    static constexpr int kMaxTracks = 16;

    /// Replaces the clips; every track is emptied (without notifications).
    void SetClips(AnimClipSet clips) {
        m_tracks.clear();
        m_clips = std::move(clips);
    }
    const AnimClipSet& Clips() const { return m_clips; }
    bool HasAnimation(std::string_view name) const { return m_clips.IndexOf(name) >= 0; }

    /// Plays `name` on `track` at once, dropping the track's queue. False (logged) when there
    /// is no clip of that name or the track number is out of range; the track is unchanged then.
    bool SetAnimation(int track, std::string_view name, bool loop);
    /// Queues `name` after the last entry of `track`: when `delay` <= 0 it begins when that
    /// entry ends (a looping one at the end of its current pass), plus `delay`; otherwise
    /// `delay` seconds after that entry began. On an empty track it begins after `delay`.
    bool AddAnimation(int track, std::string_view name, bool loop, float delay = 0);
    void ClearTrack(int track);
    void ClearTracks();
    /// The entry playing on `track`, or null. Valid until the state next changes.
    const TrackEntry* GetCurrent(int track) const;
    /// Moves the current entry of `track` to `time` seconds; events before it are skipped.
    void SetTrackTime(int track, double time);

    float TimeScale() const { return m_timeScale; }
    void SetTimeScale(float scale) { m_timeScale = scale; }

    /// Advances every track by `delta` seconds (times the state's time scale), raising the
    /// notifications that fall in that time.
    void Update(float delta);
    /// Poses the nodes below `root` as the current entries say.
    void Apply(Node& root, AnimTargets& targets) const;

    AnimSignal<const TrackEntry&> Start;
    AnimSignal<const TrackEntry&, const AnimEvent&> Event;
    AnimSignal<const TrackEntry&> Complete;
    AnimSignal<const TrackEntry&> End;

private:
    struct Track {
        bool playing = false;
        TrackEntry current;
        std::vector<TrackEntry> queue;
    };

    bool MakeEntry(int track, std::string_view name, bool loop, TrackEntry& out);
    /// Replaces the current entry of `track` (ending the old one) and starts `entry`.
    void Begin(int track, TrackEntry entry);
    /// Raises the events and completions of the current entry up to its track time; false when
    /// a listener replaced the entry meanwhile.
    bool Advance(int track, unsigned serial);
    /// The same, when something may be raised.
    bool AdvanceRaising(int track, unsigned serial);
    bool StillCurrent(int track, unsigned serial) const;

    AnimClipSet m_clips;
    std::vector<Track> m_tracks;
    float m_timeScale = 1;
    unsigned m_nextSerial = 1;
};

}  // namespace qv
