/*
 * Adds one listener to each rewarded-video event in the constructor and takes the same nine away
 * in the destructor. A load report leads straight to showing the video, and a close report with a
 * converted reward leads to the stored callback. The listener ids in m_ids link the two ends: they
 * are kept by position, so both must agree on the order.
 */
#include "ads/RewardedVideo.h"

#include <string>

#include "platform/app/Log.h"
#include "platform/sdk/AdvertSdk.h"

namespace qv {

namespace {

auto DebugLine(const char* name) {
    return [name](const std::string& argument) { Log::Info(std::string("RewardedVideo.") + name + ": " + argument); };
}

}  // namespace

// Ids, in this order: load success, loaded, failed, shown failed, clicked, play completed,
// end card shown, shown, closed.
RewardedVideo::RewardedVideo(std::function<void()> grantReward) : m_grant(std::move(grantReward)) {
    // Listeners added here must be gone before the object is, because the closed handler captures
    // this and reads m_grant.
    auto& events = AdvertSdk::Rewarded();
    m_ids = {events.onLoadSuccess.AddListener(DebugLine("onRewardedVideoLoadSuccessEvent")),
             events.onLoaded.AddListener([](const std::string& unit) {
                 Log::Info("RewardedVideo.onRewardedVideoLoadedEvent: " + unit);
                 // A loaded report alone is not enough to show: the unit is asked again whether it
                 // can play, and if it can't, nothing is retried here.
                 if (AdvertSdk::IsVideoReadyToPlay(unit)) AdvertSdk::ShowRewardedVideo(unit, kRewardId, unit);
             }),
             events.onFailed.AddListener(DebugLine("onRewardedVideoLoadFailedEvent")),
             events.onShownFailed.AddListener(DebugLine("onRewardedVideoShownFailedEvent")),
             events.onClicked.AddListener(DebugLine("onRewardedVideoClickedEvent")),
             events.onPlayCompleted.AddListener(DebugLine("onRewardedVideoPlayCompletedEvent")),
             events.onEndCardShown.AddListener(DebugLine("onRewardedVideoEndCardShowSuccessEvent")),
             events.onShown.AddListener([] { Log::Info("RewardedVideo.onRewardedVideoShownEvent"); }),
             events.onClosed.AddListener([this](const MTGRewardData& reward) {
                 if (!reward.converted) {
                     Log::Info("onRewardedVideoClosedEvent: No Reward");
                     return;
                 }
                 // Calling an empty std::function throws, so a null callback is allowed and the
                 // reward is then only logged.
                 if (m_grant) m_grant();
                 Log::Info("onRewardedVideoClosedEvent: reward " + reward.rewardName + " x" +
                           std::to_string(reward.rewardAmount));
             })};
}

RewardedVideo::~RewardedVideo() {
    auto& e = AdvertSdk::Rewarded();
    UiEvent<const std::string&>* byUnit[] = {&e.onLoadSuccess, &e.onLoaded,        &e.onFailed,      &e.onShownFailed,
                                             &e.onClicked,     &e.onPlayCompleted, &e.onEndCardShown};
    // Slots 0 to 6 are the events that pass a string, so one array can hold them. The shown and
    // closed events have other signatures and are removed by hand from slots 7 and 8.
    for (size_t i = 0; i < std::size(byUnit); ++i) byUnit[i]->RemoveListener(m_ids[i]);
    e.onShown.RemoveListener(m_ids[7]);
    e.onClosed.RemoveListener(m_ids[8]);
}

}  // namespace qv
