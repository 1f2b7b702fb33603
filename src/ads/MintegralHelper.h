#pragma once
// MintegralHelper: starts the advert service and keeps its one interstitial-video unit. It is
// made on first use (a persistent node of its own) and lives for the whole run; the service is
// started the first time it becomes active, with the account of AdvertSettings.
//
// Every caller asks only while Define::ShowOtherAD is set (it is not in this game): the home
// screen requests an interstitial each time it shows, the world map shows one when a building
// is opened, and the helper itself shows one when the game comes back from the background.

#include <map>
#include <string>
#include <vector>

#include "core/hub/MonoSingleton.h"

namespace qv {

class MintegralHelper : public MonoSingleton<MintegralHelper> {
public:
    static constexpr const char* InterstitialVideoAD = "010631";
    static constexpr const char* RewardVideoAD = "634967";
    static constexpr int GDPR_ON = 1;

    /// Ad type name -> unit ids.
    std::map<std::string, std::vector<std::string>> _adUnitDict{{"InterstitialVideo", {InterstitialVideoAD}},
                                                                {"RewardVideo", {RewardVideoAD}}};
    /// The service was started without error.
    bool initsuccess = false;
    /// An interstitial has been reported loaded at least once (never reset).
    bool interstitialVideo = false;

    void RequestInterstitialVideoAd();
    void ShowInterstitialVideoAd();

    void OnEnable() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

protected:
    void Init() override;

private:
    void StartService();
    std::vector<int> m_listeners;
    bool m_startTried = false;
};

}  // namespace qv
