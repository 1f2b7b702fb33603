/*
 * Acts out an advert service with countdowns in place of a network. After Init, a prepared unit
 * can be loaded; the load counts down in Step and ends as ready or failed. Showing a ready unit
 * uses that readiness up and starts the single Playing record, which Step advances to completion
 * and CloseCard ends. All of this sits in one SdkState, whose events tell the game what happened.
 * Nothing advances unless Step is called, which AdvertCard does from its Update.
 */
#include "platform/sdk/AdvertSdk.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <set>
#include <stdexcept>

#include "platform/app/Log.h"
#include "platform/sdk/AdvertCard.h"

namespace qv {

namespace {

enum class Kind { Interstitial, Rewarded };

struct PendingLoad {
    Kind kind;
    std::string unit;
    float remaining;
};

struct Playing {
    Kind kind;
    std::string unit;
    std::string rewardId;
    float elapsed = 0;
    bool completed = false;
};

struct SdkState {
    AdvertSdk::InterstitialEvents interstitial;
    AdvertSdk::RewardedEvents rewarded;
    AdvertOptions options;
    int consent = 0;
    bool started = false;
    std::set<std::string> interstitialUnits, rewardedUnits;
    // A unit is in its set from the end of a successful load until it is shown or a new load for
    // it begins.
    std::set<std::string> interstitialReady, rewardedReady;
    std::vector<PendingLoad> loads;
    std::optional<Playing> playing;
    std::vector<std::string> calls;
};

SdkState& State() {
    static SdkState state;
    return state;
}

void Note(std::string call) {
    // Logging comes first because the next line moves the string away.
    Log::Info("AdvertSdk." + call);
    State().calls.push_back(std::move(call));
}

// Takes exactly 32 characters, digits or lower-case a to f; upper case is refused. The cast is
// needed because isdigit is undefined for negative char values.
bool IsAppKey(const std::string& key) {
    return key.size() == 32 &&
           std::all_of(key.begin(), key.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)) || (c >= 'a' && c <= 'f'); });
}

const std::set<std::string>& Units(Kind kind) {
    return kind == Kind::Interstitial ? State().interstitialUnits : State().rewardedUnits;
}

std::set<std::string>& Ready(Kind kind) {
    return kind == Kind::Interstitial ? State().interstitialReady : State().rewardedReady;
}

void Fail(Kind kind, const std::string& message) {
    if (kind == Kind::Interstitial) State().interstitial.onFailed.Invoke(message);
    else State().rewarded.onFailed.Invoke(message);
}

// A load is refused at once when it cannot succeed; otherwise it finishes after `delay`. A unit
// already loading finishes no later than that; one already loaded reports loaded again.
void StartLoad(Kind kind, const std::string& unit, float delay) {
    SdkState& s = State();
    if (!s.started) return Fail(kind, "the advert service has not been started");
    if (!Units(kind).contains(unit)) return Fail(kind, "unit " + unit + " was not prepared");
    for (PendingLoad& load : s.loads) {
        if (load.kind != kind || load.unit != unit) continue;
        // With 5 seconds left and a delay of 2 the load now ends in 2; with 1 second left it stays
        // at 1. A request from the game can thus shorten the rest that follows a closed video.
        load.remaining = std::min(load.remaining, delay);
        return;
    }
    // From here until the new load finishes, showing this unit fails.
    Ready(kind).erase(unit);
    s.loads.push_back({kind, unit, delay});
    // The runner's Update calls Step; without it the countdown would stand still.
    AdvertCard::EnsureRunner();
}

void StartLoad(Kind kind, const std::string& unit) { StartLoad(kind, unit, State().options.loadSeconds); }

void FinishLoad(const PendingLoad& load) {
    SdkState& s = State();
    // The fill option is read when the load ends, not when it was requested.
    if (!s.options.fill) return Fail(load.kind, "no advert to fill unit " + load.unit);
    // Marked ready before the events fire, so a listener can show the unit straight away.
    Ready(load.kind).insert(load.unit);
    if (load.kind == Kind::Interstitial) {
        s.interstitial.onLoadSuccess.Invoke(load.unit);
        s.interstitial.onLoaded.Invoke(load.unit);
    } else {
        s.rewarded.onLoadSuccess.Invoke(load.unit);
        s.rewarded.onLoaded.Invoke(load.unit);
    }
}

void StartShow(Kind kind, const std::string& unit, const std::string& rewardId) {
    SdkState& s = State();
    // Only one advert plays at a time, and a refused show leaves the unit's readiness as it was.
    if (s.playing || !Ready(kind).contains(unit)) {
        if (kind == Kind::Interstitial) s.interstitial.onShownFailed.Invoke(unit);
        else s.rewarded.onShownFailed.Invoke(unit);
        return;
    }
    Ready(kind).erase(unit);
    // Set before the card opens, because building the card ends in Animate, which reads the played
    // fraction and the close button state from this record.
    s.playing = Playing{kind, unit, rewardId};
    AdvertCard::Open();
    if (kind == Kind::Interstitial) s.interstitial.onShown.Invoke(unit);
    else s.rewarded.onShown.Invoke();
}

void Complete(Playing& p) {
    // This stops the clock in Step and makes the close button available, even if closeSeconds is
    // longer than the video.
    p.completed = true;
    if (p.kind == Kind::Interstitial) {
        State().interstitial.onPlayCompleted.Invoke(p.unit);
        State().interstitial.onEndCardShown.Invoke(p.unit);
    } else {
        State().rewarded.onPlayCompleted.Invoke(p.unit);
        State().rewarded.onEndCardShown.Invoke(p.unit);
    }
}

}  // namespace

AdvertSdk::InterstitialEvents& AdvertSdk::Interstitial() { return State().interstitial; }
AdvertSdk::RewardedEvents& AdvertSdk::Rewarded() { return State().rewarded; }

void AdvertSdk::SetConsentStatus(int status) {
    Note("SetConsentStatus " + std::to_string(status));
    State().consent = status;
}

// Only status 1 counts as consent; the initial 0 and other values read as false.
bool AdvertSdk::GetConsentStatus() { return State().consent == 1; }

// The call is noted before the checks, so a refused attempt is recorded too. A throw leaves the
// started flag as it was.
void AdvertSdk::Init(const std::string& appId, const std::string& appKey) {
    Note("Init " + appId);  // the key is a credential: never logged
    if (appId.empty()) throw std::invalid_argument("appId");
    if (!IsAppKey(appKey)) throw std::invalid_argument("appKey");
    State().started = true;
}

bool AdvertSdk::Started() { return State().started; }

void AdvertSdk::LoadRewardedVideoPluginsForAdUnits(const std::vector<std::string>& units) {
    for (const auto& unit : units) {
        Note("PrepareRewarded " + unit);
        // Must come before the load, which refuses units that are not in this set. If the service
        // has not been started, the load fails at once but the unit stays prepared for a later
        // request.
        State().rewardedUnits.insert(unit);
        if (State().options.preloadRewarded) StartLoad(Kind::Rewarded, unit);
    }
}

// These units are only prepared here; loading waits for RequestInterstitialVideoAd, whatever
// preloadRewarded says.
void AdvertSdk::LoadInterstitialVideoPluginsForAdUnits(const std::vector<InterstitialVideoUnit>& units) {
    for (const auto& unit : units) {
        Note("PrepareInterstitial " + unit.adUnitId);
        State().interstitialUnits.insert(unit.adUnitId);
    }
}

void AdvertSdk::RequestInterstitialVideoAd(const std::string& unit) {
    Note("RequestInterstitial " + unit);
    StartLoad(Kind::Interstitial, unit);
}

void AdvertSdk::ShowInterstitialVideoAd(const std::string& unit) {
    Note("ShowInterstitial " + unit);
    StartShow(Kind::Interstitial, unit, {});
}

// Looks at rewarded units only; a ready interstitial gives false.
bool AdvertSdk::IsVideoReadyToPlay(const std::string& unit) { return State().rewardedReady.contains(unit); }

void AdvertSdk::RequestRewardedVideo(const std::string& unit) {
    Note("RequestRewarded " + unit);
    StartLoad(Kind::Rewarded, unit);
}

void AdvertSdk::ShowRewardedVideo(const std::string& unit, const std::string& rewardId, const std::string& userId) {
    Note("ShowRewarded " + unit + " reward " + rewardId + " user " + userId);
    StartShow(Kind::Rewarded, unit, rewardId);
}

void AdvertSdk::SetOptions(AdvertOptions options) { State().options = std::move(options); }
const AdvertOptions& AdvertSdk::Options() { return State().options; }

bool AdvertSdk::CardShowing() { return State().playing.has_value(); }

bool AdvertSdk::CloseButtonShowing() {
    const auto& p = State().playing;
    return p && (p->completed || p->elapsed >= State().options.closeSeconds);
}

bool AdvertSdk::CloseCard() {
    if (!CloseButtonShowing()) return false;
    SdkState& s = State();
    // Copied because the reset destroys the record while the events below still need its values.
    // Clearing it before they fire lets a listener start another show.
    const Playing p = *s.playing;
    s.playing.reset();
    AdvertCard::Close();
    Note("Close " + p.unit + (p.completed ? " watched" : " early"));
    if (p.kind == Kind::Interstitial) {
        s.interstitial.onDismissed.Invoke(p.unit);
        return true;
    }
    // An early close raises this event too, with 0 and false where a watched video passes 1 and
    // true.
    s.rewarded.onClosed.Invoke(MTGRewardData{p.rewardId, p.completed ? 1.0f : 0.0f, p.completed});
    // Like a real SDK, the next rewarded video loads once one is closed, after a rest.
    if (s.options.preloadRewarded) StartLoad(Kind::Rewarded, p.unit, s.options.reloadSeconds);
    return true;
}

// A click neither closes the card nor stops the video's clock.
void AdvertSdk::ClickCard() {
    const auto& p = State().playing;
    if (!p) return;
    Note("Click " + p->unit);
    if (p->kind == Kind::Interstitial) State().interstitial.onClicked.Invoke(p->unit);
    else State().rewarded.onClicked.Invoke(p->unit);
}

void AdvertSdk::Step(float seconds) {
    SdkState& s = State();
    // Due loads are taken out of the list before any event fires. A listener may start another
    // load, and that push into s.loads would invalidate the iterator of a loop still running over
    // it.
    std::vector<PendingLoad> due;
    for (auto& load : s.loads) load.remaining -= seconds;
    for (auto it = s.loads.begin(); it != s.loads.end();) {
        if (it->remaining > 0) {
            ++it;
            continue;
        }
        due.push_back(*it);
        it = s.loads.erase(it);
    }
    for (const auto& load : due) FinishLoad(load);
    // Comes after the loads, so a show started by a load listener already counts this step's
    // seconds.
    if (s.playing && !s.playing->completed) {
        s.playing->elapsed += seconds;
        if (s.playing->elapsed >= s.options.videoSeconds) Complete(*s.playing);
    }
}

float AdvertSdk::PlayedFraction() {
    const auto& p = State().playing;
    if (!p) return 0;
    if (p->completed) return 1;
    // 3 seconds of a 15-second video give 0.2. The floor of 0.01 avoids dividing by zero when
    // videoSeconds is 0.
    return std::clamp(p->elapsed / std::max(State().options.videoSeconds, 0.01f), 0.0f, 1.0f);
}

void AdvertSdk::Reset() {
    AdvertCard::Close();
    // Assigns into the same object, so references handed out by Interstitial, Rewarded, Options
    // and Calls stay valid, but their listeners and contents are replaced by fresh ones.
    State() = SdkState{};
}

const std::vector<std::string>& AdvertSdk::Calls() { return State().calls; }

}  // namespace qv
