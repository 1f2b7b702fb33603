/*
 * Plays clips on numbered tracks and raises Start, Event, Complete and End. SetAnimation and
 * AddAnimation build an entry and Begin puts it in place; Update moves each track's time, lets
 * Advance raise what lies between `processed` and `trackTime`, and hands over to queued entries.
 * Apply poses the nodes and raises nothing. Listeners may change the tracks during a signal, so
 * the code looks up the track again and compares serials before it goes on with an entry.
 */
#include "platform/anim/AnimationState.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/app/Log.h"

namespace qv {

namespace {

/// Sums of frame times drift by a hair; a time this close to a moment has reached it.
constexpr double kEpsilon = 1e-5;
/// A looping clip far shorter than a frame raises at most this many passes per update.
constexpr int kMaxPassesPerUpdate = 64;

/// Which pass of a looping clip `time` (>= 0) falls in; a time a hair before a pass counts as
/// in it. Truncation rather than floor(): times here are never negative.
long long PassOf(double time, const AnimClip& clip) {
    // With a 0.5 s clip, perSecond is 2 and time 0.999995 gives 2.00001, so pass 2. An empty clip
    // has perSecond 0 and stays in pass 0.
    return static_cast<long long>((time + kEpsilon) * clip.perSecond);
}

}  // namespace

float TrackEntry::AnimationTime() const {
    const double duration = clip ? clip->duration : 0;
    if (trackTime <= 0 || duration <= 0) return 0;
    // A looping 1.2 s clip at 2.7 is in pass 2 and shows 2.7 - 2.4 = 0.3. The clamp catches a time
    // a hair before a pass, where the difference would be negative.
    if (loop) return static_cast<float>(std::max(0.0, trackTime - duration * PassOf(trackTime, *clip)));
    return static_cast<float>(std::min(trackTime, duration));
}

bool AnimationState::MakeEntry(int track, std::string_view name, bool loop, TrackEntry& out) {
    if (track < 0 || track >= kMaxTracks) {
        Log::Warning("Animation '" + std::string(name) + "': no track " + std::to_string(track));
        return false;
    }
    const int index = m_clips.IndexOf(name);
    if (index < 0) {
        Log::Warning("Animation '" + std::string(name) + "' not found; the track keeps what it plays");
        return false;
    }
    out = TrackEntry{};
    out.trackIndex = track;
    out.clip = &m_clips.At(static_cast<size_t>(index));
    out.clipIndex = index;
    out.loop = loop;
    out.serial = m_nextSerial++;
    // Grown here so that callers can index the track at once. Growing may move the tracks, so a
    // reference to one must not be used after a signal.
    if (m_tracks.size() <= static_cast<size_t>(track)) m_tracks.resize(static_cast<size_t>(track) + 1);
    return true;
}

bool AnimationState::SetAnimation(int track, std::string_view name, bool loop) {
    TrackEntry entry;
    if (!MakeEntry(track, name, loop, entry)) return false;
    m_tracks[static_cast<size_t>(track)].queue.clear();
    Begin(track, entry);
    return true;
}

bool AnimationState::AddAnimation(int track, std::string_view name, bool loop, float delay) {
    TrackEntry entry;
    if (!MakeEntry(track, name, loop, entry)) return false;
    Track& t = m_tracks[static_cast<size_t>(track)];
    if (!t.playing) {
        // A negative time counts the delay down: with a delay of 0.5 the entry starts at -0.5, and
        // Apply leaves the nodes alone until it reaches 0.
        entry.trackTime = -std::max(0.0f, delay);
        Begin(track, entry);
        return true;
    }
    const TrackEntry& last = t.queue.empty() ? t.current : t.queue.back();
    if (delay <= 0) {
        const double duration = last.clip->duration;
        double end = std::max(duration, std::max(0.0, last.trackTime));
        // A loop ends with the pass under way: a 1.2 s clip at 2.7 gives 1.2 * 3 = 3.6, and a
        // delay of -0.2 then sets the start to 3.4.
        if (last.loop && duration > 0) end = duration * static_cast<double>(1 + PassOf(std::max(0.0, last.trackTime), *last.clip));
        entry.startAt = std::max(0.0, end + delay);
    } else {
        // A positive delay counts from the start of the entry before, not from its end.
        entry.startAt = delay;
    }
    t.queue.push_back(entry);
    return true;
}

void AnimationState::ClearTrack(int track) {
    if (track < 0 || static_cast<size_t>(track) >= m_tracks.size()) return;
    Track& t = m_tracks[static_cast<size_t>(track)];
    t.queue.clear();
    if (!t.playing) return;
    // Stopped before End goes out, so a listener finds the track empty and may start another clip
    // on it.
    t.playing = false;
    const TrackEntry ended = t.current;
    End.Emit(ended);
}

void AnimationState::ClearTracks() {
    for (size_t i = 0; i < m_tracks.size(); ++i) ClearTrack(static_cast<int>(i));
}

const TrackEntry* AnimationState::GetCurrent(int track) const {
    if (track < 0 || static_cast<size_t>(track) >= m_tracks.size()) return nullptr;
    const Track& t = m_tracks[static_cast<size_t>(track)];
    return t.playing ? &t.current : nullptr;
}

void AnimationState::SetTrackTime(int track, double time) {
    if (track < 0 || static_cast<size_t>(track) >= m_tracks.size() || !m_tracks[static_cast<size_t>(track)].playing)
        return;
    TrackEntry& e = m_tracks[static_cast<size_t>(track)].current;
    e.trackTime = time;
    // Moments before `time` are passed over without signals. For 0.5, processed becomes 0.49998,
    // which is still below an event at 0.5 after kEpsilon is added once.
    e.processed = time - 2 * kEpsilon;  // an event right at `time` still comes
}

void AnimationState::Begin(int track, TrackEntry entry) {
    Track& t = m_tracks[static_cast<size_t>(track)];
    const bool hadOne = t.playing;
    const TrackEntry ended = t.current;
    // The new entry is in place before End goes out. If a listener of End replaces it, the check
    // below keeps its Start from being raised.
    t.current = entry;
    t.playing = true;
    if (hadOne) End.Emit(ended);
    if (StillCurrent(track, entry.serial)) Start.Emit(entry);
}

bool AnimationState::StillCurrent(int track, unsigned serial) const {
    const TrackEntry* e = GetCurrent(track);
    // Compares serials rather than clips, because a listener may start the same clip again.
    return e && e->serial == serial;
}

// Returns false once a listener has replaced or cleared the entry; the caller must then leave it
// alone. The quick paths here emit nothing, so `live` stays valid through them.
bool AnimationState::Advance(int track, unsigned serial) {
    TrackEntry& live = m_tracks[static_cast<size_t>(track)].current;
    const AnimClip& clip = *live.clip;
    const double from = live.processed, to = live.trackTime;
    const double duration = clip.duration;
    // Most updates raise nothing: the time stays within one pass, away from every event.
    if (to + kEpsilon < 0) {
        live.processed = to;
        return true;
    }
    if (from >= 0 && m_tracks[static_cast<size_t>(track)].queue.empty()) {
        const bool looping = live.loop && duration > 0;
        if (!looping && from + kEpsilon >= duration) {
            live.processed = to;  // a finished clip holding its pose
            return true;
        }
        const long long pass = looping ? PassOf(from, clip) : 0;
        if (!looping || pass == PassOf(to, clip)) {
            const double base = static_cast<double>(pass) * duration;
            const double end = looping ? base + duration : duration;
            // Reaching the end is not quiet, since Complete is due. In a 1.2 s loop going from
            // 2.70 to 2.72, base is 2.4 and end 3.6; an event at 0.31 falls at 2.71 and sends the
            // update to AdvanceRaising.
            bool quiet = to + kEpsilon < end;
            for (const auto& ev : clip.events)
                if (from + kEpsilon < base + ev.time && to + kEpsilon >= base + ev.time) quiet = false;
            if (quiet) {
                live.processed = to;
                return true;
            }
        }
    }
    return AdvanceRaising(track, serial);
}

bool AnimationState::AdvanceRaising(int track, unsigned serial) {
    // Copies: listeners may replace the entry (and grow the track list) while being called.
    const TrackEntry entry = m_tracks[static_cast<size_t>(track)].current;
    const AnimClip& clip = *entry.clip;
    const double from = entry.processed, to = entry.trackTime;
    const double duration = clip.duration;
    // A queued entry takes over at its start: nothing of this one happens after that moment.
    const auto& queue = m_tracks[static_cast<size_t>(track)].queue;
    const double limit = queue.empty() ? std::numeric_limits<double>::infinity() : queue.front().startAt;
    auto crossed = [&](double moment) {
        // Takes moments after `from` and up to `to`, both shifted by kEpsilon. As `to` becomes the
        // next `from`, a moment on the border is not raised twice.
        return from + kEpsilon < moment && to + kEpsilon >= moment && moment <= limit + kEpsilon;
    };
    auto raiseEvents = [&](double base, double lastTime) {
        for (const auto& ev : clip.events) {
            if (ev.time > lastTime) break;
            if (!crossed(base + ev.time)) continue;
            Event.Emit(entry, ev);
            if (!StillCurrent(track, serial)) return false;
        }
        return true;
    };
    auto complete = [&](int count) {
        m_tracks[static_cast<size_t>(track)].current.completions = count;
        TrackEntry done = entry;
        done.completions = count;
        Complete.Emit(done);
        return StillCurrent(track, serial);
    };

    if (entry.loop && duration > 0) {
        const long long last = PassOf(std::max(0.0, to), clip);
        long long pass = from < 0 ? 0 : PassOf(from, clip);
        // After a very long step the oldest passes are dropped with their signals, while the
        // completion count still follows the pass number.
        pass = std::max(pass, last - kMaxPassesPerUpdate);
        // Going from 1.0 to 1.3 in a 1.2 s loop, pass 0 raises the events up to 1.2 and completion
        // 1, then pass 1 those up to 0.1 into it.
        for (; pass <= last; ++pass) {
            const double base = static_cast<double>(pass) * duration;
            // With an entry queued at 2.4 behind a 1.2 s loop, completion 2 at 2.4 is still
            // raised, but not the events at the start of pass 2.
            if (pass > 0 && base + kEpsilon >= limit) break;  // this pass never plays
            if (!raiseEvents(base, duration)) return false;
            if (crossed(base + duration) && !complete(static_cast<int>(pass + 1))) return false;
        }
    } else {
        if (!raiseEvents(0, duration)) return false;
        if (crossed(duration) && !complete(1)) return false;
    }
    m_tracks[static_cast<size_t>(track)].current.processed = to;
    return true;
}

void AnimationState::Update(float delta) {
    const double scaled = static_cast<double>(delta) * m_timeScale;
    for (size_t i = 0; i < m_tracks.size(); ++i) {
        const int track = static_cast<int>(i);
        if (!m_tracks[i].playing) continue;
        TrackEntry* current = &m_tracks[i].current;
        current->trackTime += scaled * current->timeScale;
        if (!Advance(track, current->serial)) continue;
        // Queued entries take over once the entry before them reaches their start.
        while (m_tracks[i].playing && !m_tracks[i].queue.empty()) {
            const TrackEntry& playing = m_tracks[i].current;
            TrackEntry next = m_tracks[i].queue.front();
            if (playing.trackTime + kEpsilon < next.startAt) break;
            // The overshoot carries over: with a start at 1.2 and a time of 1.25, the next entry
            // begins at 0.05.
            next.trackTime = std::max(0.0, playing.trackTime - next.startAt);
            m_tracks[i].queue.erase(m_tracks[i].queue.begin());
            Begin(track, next);
            if (!StillCurrent(track, next.serial) || !Advance(track, next.serial)) break;
        }
    }
}

void AnimationState::Apply(Node& root, AnimTargets& targets) const {
    for (const Track& t : m_tracks) {
        // Tracks apply in order, so a higher one wins where two animate the same property of a
        // node. A finished clip still counts as playing and holds its last pose.
        if (!t.playing || t.current.trackTime < 0) continue;
        AnimTarget* nodes = targets.For(m_clips, static_cast<size_t>(t.current.clipIndex), root);
        ApplyPose(*t.current.clip, nodes, t.current.AnimationTime());
    }
}

}  // namespace qv
