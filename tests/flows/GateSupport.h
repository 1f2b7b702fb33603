#pragma once
// Passing the child lock's gate as a grown-up does, for the flows that meet it.

#include <gtest/gtest.h>

#include <string>

#include "data/LocalizationManager.h"
#include "harness/GameHarness.h"
#include "screens/LockTask.h"

namespace qv::test {

/// Reads each word of the showing gate, finds the key that shows its number and taps it; with
/// `wrongAt`, taps a wrong key at that place instead and stops.
inline void AnswerAsAGrownUp(GameHarness& game, const std::string& language, int wrongAt = -1) {
    constexpr const char* kGate = "UILock";
    auto& texts = LocalizationManager::Current();
    for (int i = 0; i < LockTask::kLength; ++i) {
        const std::string word = game.TextOf(kGate, "Words/word" + std::to_string(i) + "/Text");
        int digit = 0;
        for (int d = 1; d <= 9; ++d)
            if (texts.Get(language, LockNumberKey(d)) == word) digit = d;
        ASSERT_NE(digit, 0) << "the word \"" << word << "\" is a number in " << language;
        if (i == wrongAt) digit = digit % 9 + 1;
        int slot = -1;
        for (int s = 0; s < LockTask::kKeys; ++s)
            if (game.TextOf(kGate, "Keys/key" + std::to_string(s) + "/Text") == std::to_string(digit)) slot = s;
        ASSERT_GE(slot, 0) << "a key shows " << digit;
        ASSERT_TRUE(game.TapWidget(kGate, "Keys/key" + std::to_string(slot)));
        game.Frames().StepFrames(3);
        if (i == wrongAt) return;
    }
}

}  // namespace qv::test
