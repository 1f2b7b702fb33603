#pragma once
// AdvertSdk: the game's advert service, an offline stand-in of our own. It keeps the calls and
// callbacks a video-advert SDK has (consent, start with an app id and key, interstitial and
// rewarded units) but nothing leaves the machine: a "video" is an in-house card of the game's
// own art (AdvertCard.h), never a third-party advert.
//
//   AdvertSdk::SetConsentStatus(1);
//   AdvertSdk::Init(appId, appKey);
//   AdvertSdk::LoadInterstitialVideoPluginsForAdUnits({{"010631"}});
//   AdvertSdk::Interstitial().onLoaded.AddListener([](const std::string& unit) { ... });
//   AdvertSdk::RequestInterstitialVideoAd("010631");   // ... a moment later: loaded
//
// Callbacks come in the order a real SDK sends them:
//   load:  load success (unit), loaded (unit)                     | failed (message)
//   show:  shown, [play completed (unit), end card shown (unit)], [clicked (unit)],
//          then dismissed (interstitial) or closed (rewarded; converted = watched to the end)
//   show of a unit with nothing loaded: shown failed (unit)
// Loads finish after AdvertOptions::loadSeconds of real time, stepped by a runner component the
// SDK adds to the running scene. Main thread only.

#include <string>
#include <vector>

#include "platform/ui/UiEvent.h"

namespace qv {

/// What a rewarded video's close reports.
struct MTGRewardData {
    std::string rewardName;
    float rewardAmount = 0;
    bool converted = false;  ///< watched to the end: the reward is due
};

struct InterstitialVideoUnit {
    std::string adUnitId;
};

/// How the offline SDK behaves (tests and the advert settings change it).
struct AdvertOptions {
    float loadSeconds = 1.0f;    ///< from a request to its loaded callback
    float videoSeconds = 6.0f;   ///< how long a card "plays" before it counts as watched
    float closeSeconds = 3.0f;   ///< when the card's close button appears
    bool fill = true;            ///< false: every load fails as "no fill"
    /// Sprites of the game's own art the card shows in turn (missing ones are skipped).
    std::vector<std::string> cardArt;
    /// Rewarded units load by themselves once prepared and again after each close, as a real
    /// SDK preloads them; false: only RequestRewardedVideo loads one.
    bool preloadRewarded = true;
    /// How long after a rewarded video's close the next one has loaded by itself.
    float reloadSeconds = 120.0f;
};

class AdvertSdk {
public:
    struct InterstitialEvents {
        UiEvent<const std::string&> onLoadSuccess, onLoaded, onFailed, onShown, onShownFailed, onClicked,
            onDismissed, onPlayCompleted, onEndCardShown;
    };
    struct RewardedEvents {
        UiEvent<const std::string&> onLoadSuccess, onLoaded, onFailed, onShownFailed, onClicked,
            onPlayCompleted, onEndCardShown;
        UiEvent<> onShown;
        UiEvent<const MTGRewardData&> onClosed;
    };
    static InterstitialEvents& Interstitial();
    static RewardedEvents& Rewarded();

    static void SetConsentStatus(int status);
    static bool GetConsentStatus();
    /// Throws std::invalid_argument for an empty app id or a key that is not 32 lower-case
    /// hexadecimal digits; the SDK then stays unstarted.
    static void Init(const std::string& appId, const std::string& appKey);
    static bool Started();

    static void LoadRewardedVideoPluginsForAdUnits(const std::vector<std::string>& units);
    static void LoadInterstitialVideoPluginsForAdUnits(const std::vector<InterstitialVideoUnit>& units);

    static void RequestInterstitialVideoAd(const std::string& unit);
    static void ShowInterstitialVideoAd(const std::string& unit);
    /// A rewarded video of that unit has loaded and not been shown yet.
    static bool IsVideoReadyToPlay(const std::string& unit);
    /// The SDK's own loading of a rewarded video (it preloads by itself, see AdvertOptions). A
    /// unit that has loaded already reports loaded again after the load time.
    static void RequestRewardedVideo(const std::string& unit);
    static void ShowRewardedVideo(const std::string& unit, const std::string& rewardId, const std::string& userId);

    static void SetOptions(AdvertOptions options);
    static const AdvertOptions& Options();

    // ---- the card (the runner and tests use these) ----------------------------------------------
    /// A card is on the screen.
    static bool CardShowing();
    /// The card's close button shows.
    static bool CloseButtonShowing();
    /// As the player's tap on the close button (refused, false, before it shows).
    static bool CloseCard();
    /// How much of the card's video has played, 0 to 1.
    static float PlayedFraction();
    /// As the player's tap on the card's picture.
    static void ClickCard();
    /// Steps pending loads and the card by `seconds` of real time (the runner calls it).
    static void Step(float seconds);

    /// Forgets everything: listeners, units, loads, the card (tests).
    static void Reset();
    /// Calls made so far, one short line each ("Init 789120", "RequestInterstitial 010631" ...).
    static const std::vector<std::string>& Calls();
};

}  // namespace qv
