#pragma once
// RewardedVideo: how the in-game screen answers the advert service's rewarded videos. When the
// service reports a rewarded video loaded and ready, it is shown; when it closes after being
// watched to the end, the reward is granted (the screen's callback) and the reward record
// logged; closed early, nothing is granted. Every other event only writes a debug line.
//
//   m_rewarded = std::make_unique<RewardedVideo>([this] { ShowTipBtn(); });
//
// The handlers stay for the object's life and are removed with it.

#include <functional>
#include <vector>

namespace qv {

class RewardedVideo {
public:
    static constexpr const char* kRewardId = "634967";

    explicit RewardedVideo(std::function<void()> grantReward);
    ~RewardedVideo();
    RewardedVideo(const RewardedVideo&) = delete;
    RewardedVideo& operator=(const RewardedVideo&) = delete;

private:
    std::function<void()> m_grant;
    std::vector<int> m_ids;
};

}  // namespace qv
