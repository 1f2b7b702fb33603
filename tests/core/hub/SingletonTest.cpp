// The single-instance holders.
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>
#include <vector>

#include "HubTestSupport.h"
#include "core/hub/MonoSingleton.h"
#include "core/hub/Singleton.h"
#include "harness/TestHarness.h"

namespace qv {

// Checks two holders that make their object on first use: Singleton for plain classes and
// MonoSingleton for a component on a scene node. The plain one gives the same object to callers on
// different threads. The component one takes an instance found in the scene or makes a node for
// it, and lets go of it when that scene ends.
class SettingsStore : public Singleton<SettingsStore> {
    // The constructor is private, so the base needs friendship to make the object.
    friend class Singleton<SettingsStore>;
    SettingsStore() { ++made; }

public:
    static inline int made = 0;
};

class PopupMask : public MonoSingleton<PopupMask> {
public:
    void Init() override { initSawItself = Instance() == this; ++initCount; }
    bool initSawItself = false;
    int initCount = 0;
};

}  // namespace qv

namespace qv::test {
namespace {

TEST(Singleton, TwoAccessesReturnTheSameObject) {
    SettingsStore& a = SettingsStore::Current();
    SettingsStore& b = Singleton<SettingsStore>::Current();
    EXPECT_EQ(&a, &b);
    EXPECT_EQ(SettingsStore::made, 1);
}

struct Counted {
    Counted() { ++count; }
    static inline std::atomic<int> count{0};
};

TEST(Singleton, FirstAccessFromManyThreadsMakesOneInstance) {
    std::vector<std::thread> threads;
    // Sized in advance, so each thread writes to its own slot without a lock or a reallocation.
    std::vector<Counted*> seen(8);
    // i is captured by value because the loop goes on changing it.
    for (int i = 0; i < 8; ++i) threads.emplace_back([&, i] { seen[i] = &Singleton<Counted>::Current(); });
    for (auto& t : threads) t.join();
    EXPECT_EQ(std::set<Counted*>(seen.begin(), seen.end()).size(), 1u);
    EXPECT_EQ(Counted::count.load(), 1);
}

class MonoSingletonTest : public HubTest {};

TEST_F(MonoSingletonTest, InstanceAlreadyInTheSceneIsReturnedWithoutANewNode) {
    TestHarness h;
    auto* existing = h.GetScene().CreateNode("Canvas")->AddComponent<PopupMask>();
    // Counted after Canvas is made, so an extra node would show.
    const size_t roots = h.GetScene().Roots().size();
    EXPECT_EQ(PopupMask::Instance(), existing);
    EXPECT_EQ(h.GetScene().Roots().size(), roots);
}

TEST_F(MonoSingletonTest, WithoutOneANodeNamedAfterTheClassIsMade) {
    TestHarness h;
    PopupMask* made = PopupMask::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetNode()->Name(), "PopupMask");
    EXPECT_EQ(PopupMask::Instance(), made);
    EXPECT_EQ(made->initCount, 1);
    EXPECT_TRUE(made->initSawItself);  // stored as the instance before Init
}

TEST_F(MonoSingletonTest, InstanceOfAFinishedSceneIsNotReused) {
    PopupMask* old = nullptr;
    {
        TestHarness first;
        old = PopupMask::Instance();
    }
    // Asks without creating, unlike Instance().
    EXPECT_FALSE(PopupMask::HasInstance());
    TestHarness second;
    PopupMask* fresh = PopupMask::Instance();
    ASSERT_NE(fresh, nullptr);
    // Compares scenes, not pointers, because a new object may get the old one's address.
    EXPECT_EQ(fresh->GetScene(), &second.GetScene());
    (void)old;
}

}  // namespace
}  // namespace qv::test
