/*
 * Connects a scene component to the advert service. Init subscribes to the interstitial events,
 * the first OnEnable starts the service and loads the ad units, and OnDestroy removes the
 * subscriptions. Two flags link the steps: initsuccess says that the start ran to its end, and
 * interstitialVideo that a load was reported. A return from pause shows an advert only after a
 * successful start, and ShowInterstitialVideoAd then checks the second flag.
 */
#include "ads/MintegralHelper.h"

#include <exception>
#include <functional>

#include "ads/AdvertSettings.h"
#include "core/hub/Define.h"
#include "platform/app/Log.h"
#include "platform/scene/Node.h"
#include "platform/sdk/AdvertSdk.h"

namespace qv {

void MintegralHelper::Init() {
    try {
        // Only a node without a parent is marked persistent; a child is left alone.
        if (Node* node = GetNode(); node && !node->Parent()) node->SetPersistent(true);
        auto& events = AdvertSdk::Interstitial();
        auto debug = [](const char* name) {
            return [name](const std::string& argument) { Log::Info(std::string("MintegralHelper.") + name + ": " + argument); };
        };
        // Used for the two load events: it raises the flag that ShowInterstitialVideoAd tests,
        // then logs like the others. The listener holds `this`, so it must be removed before the
        // component goes away.
        auto loaded = [this, debug](const char* name) {
            return [this, line = debug(name)](const std::string& unit) {
                interstitialVideo = true;
                line(unit);
            };
        };
        // The order here must match the list in OnDestroy, which pairs ids with events by
        // position.
        m_listeners = {events.onLoadSuccess.AddListener(loaded("onInterstitialLoadSuccessEvent")),
                       events.onLoaded.AddListener(loaded("onInterstitialVideoLoadedEvent")),
                       events.onFailed.AddListener(debug("onInterstitialVideoFailedEvent")),
                       events.onShown.AddListener(debug("onInterstitialVideoShownEvent")),
                       events.onShownFailed.AddListener(debug("onInterstitialVideoShownFailedEvent")),
                       events.onClicked.AddListener(debug("onInterstitialVideoClickedEvent")),
                       events.onDismissed.AddListener(debug("onInterstitialVideoDismissedEvent")),
                       events.onPlayCompleted.AddListener(debug("onInterstitialVideoPlayCompletedEvent")),
                       events.onEndCardShown.AddListener(debug("onInterstitialVideoEndCardShowSuccessEvent"))};
    } catch (const std::exception& e) {
        Log::Error(std::string("MintegralHelper.Init() ") + e.what());
    }
}

void MintegralHelper::OnDestroy() {
    auto& events = AdvertSdk::Interstitial();
    // Listener ids are unique per event, so each is removed from the event it came from.
    UiEvent<const std::string&>* lists[] = {&events.onLoadSuccess, &events.onLoaded,      &events.onFailed,
                                            &events.onShown,       &events.onShownFailed, &events.onClicked,
                                            &events.onDismissed,   &events.onPlayCompleted, &events.onEndCardShown};
    // Bounded by the ids actually held, so nothing is removed when Init stored none.
    for (size_t i = 0; i < m_listeners.size() && i < std::size(lists); ++i) lists[i]->RemoveListener(m_listeners[i]);
    m_listeners.clear();
}

// The flag is set before the attempt, so a failed start is not repeated when the component is
// enabled again.
void MintegralHelper::OnEnable() {
    if (m_startTried) return;
    m_startTried = true;
    StartService();
}

// Consent and options are set before Init, and ad units are loaded after it. An exception at any
// step is logged and leaves initsuccess false, which keeps OnApplicationPause from showing
// adverts.
void MintegralHelper::StartService() {
    try {
        AdvertSdk::SetConsentStatus(GDPR_ON);
        Log::Info(std::string("userPrivateInfo ConsentStatus : ") + (AdvertSdk::GetConsentStatus() ? "True" : "False"));
        const AdvertSettings settings = AdvertSettings::Current();
        AdvertSdk::SetOptions(settings.sdk);
        AdvertSdk::Init(settings.appId, settings.appKey);
        const auto rewarded = _adUnitDict.find("RewardVideo");
        // Without a "RewardVideo" entry the call still runs, with an empty list.
        AdvertSdk::LoadRewardedVideoPluginsForAdUnits(rewarded == _adUnitDict.end() ? std::vector<std::string>{}
                                                                                      : rewarded->second);
        std::vector<InterstitialVideoUnit> units;
        if (const auto it = _adUnitDict.find("InterstitialVideo"); it != _adUnitDict.end())
            for (const auto& id : it->second) units.push_back({id});
        AdvertSdk::LoadInterstitialVideoPluginsForAdUnits(units);
        initsuccess = true;
        Log::Info("MintegralHelper.Start: the advert service has started");
    } catch (const std::exception& e) {
        Log::Error(std::string("MintegralHelper.Start() ") + e.what());
    }
}

void MintegralHelper::RequestInterstitialVideoAd() { AdvertSdk::RequestInterstitialVideoAd(InterstitialVideoAD); }

// Ends with a request whether or not an advert was shown: before the first load this call only
// asks for one, and later it asks for the next.
void MintegralHelper::ShowInterstitialVideoAd() {
    Log::Info("MintegralHelper.ShowInterstitialVideoAd");
    if (interstitialVideo) AdvertSdk::ShowInterstitialVideoAd(InterstitialVideoAD);
    AdvertSdk::RequestInterstitialVideoAd(InterstitialVideoAD);
}

// Acts on the return from a pause, not on its start.
void MintegralHelper::OnApplicationPause(bool paused) {
    if (!paused && initsuccess && Define::ShowOtherAD) ShowInterstitialVideoAd();
}

}  // namespace qv
