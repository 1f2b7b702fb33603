// The version score of the loading screen: two decimal digits per part of the version.
#include <gtest/gtest.h>

#include "harness/LogCapture.h"
#include "screens/VersionScore.h"

namespace qv::test {
namespace {

struct VersionCase {
    const char* version;
    int score;
    bool logged;
};

TEST(VersionScoreTest, ScoresEachPartAndKeepsThePartialScoreOfABadVersion) {
    const VersionCase cases[] = {
        {"2.0.11", 20011, false},
        {"3", 3, false},
        {"1.2.3", 10203, false},
        {"0.9", 9, false},
        {"1.x.3", 100, true},   // the bad part's multiply has happened already
        {"2..1", 200, true},
        {"", 0, true},
        {"1.2.3-beta", 10200, true},
        {"99.99.99.99.99.99", 99999999, true},  // stops before the value would overflow
    };
    for (const auto& c : cases) {
        LogCapture log;
        EXPECT_EQ(VersionScore(c.version), c.score) << c.version;
        EXPECT_EQ(log.Count("UILoading.Over: version") > 0, c.logged) << c.version;
    }
}

}  // namespace
}  // namespace qv::test
