// Pools of node instances and of plain objects.
#include <gtest/gtest.h>

#include "HubTestSupport.h"
#include "core/hub/ClassObjectPool.h"
#include "core/hub/ObjectPoolManager.h"
#include "harness/LogCapture.h"
#include "harness/TestHarness.h"
#include "platform/scene/ComponentRegistry.h"

namespace qv::test {
namespace {

// Drives two kinds of pool: named pools of nodes copied from a template, reached through
// ObjectPoolManager, and ClassObjectPool for plain objects. In both, Get hands out an idle item or
// tries to make one, and Release puts the item back for a later Get. The node tests share a
// fixture that owns the template, which a pool needs whenever it has to grow. The plain pool works
// without the hub or a scene, and can take callbacks for making and releasing objects.
class Spark : public Component {
public:
    int m_Power = 0;
};

class ObjectPoolTest : public HubTest {
protected:
    // Overriding replaces the base set-up, so it has to be called by hand, before the hub is used.
    void SetUp() override {
        HubTest::SetUp();
        ComponentRegistry::Instance().Register<Spark>("Spark", "Component", {Field("m_Power", &Spark::m_Power)});
        spark = std::make_unique<Node>("Spark");
        // Differs from the default of 0, so a copy that lost the field value would be noticed.
        spark->AddComponent<Spark>()->m_Power = 5;
        pools = Hub().AddManager<ObjectPoolManager>();
        // A fatal failure during set-up keeps the test body from running with a null manager.
        ASSERT_NE(pools, nullptr);
    }

    // Declared first and so destroyed last, after the template node.
    TestHarness h;
    std::unique_ptr<Node> spark;  ///< a template: never in the scene
    ObjectPoolManager* pools = nullptr;
};

TEST_F(ObjectPoolTest, CreatePoolMakesIdleCopiesUnderObjectPool) {
    NodePool* pool = pools->CreatePool("Sparks", *spark, 3);
    ASSERT_NE(pool, nullptr);
    Node* root = pools->GetNode()->Find("ObjectPool");
    ASSERT_NE(root, nullptr);
    // The nodes nest as manager node, "ObjectPool", the pool's own root, then the idle copies.
    EXPECT_EQ(pool->Root()->Parent(), root);
    ASSERT_EQ(pool->Root()->ChildCount(), 3u);
    for (auto& child : pool->Root()->Children()) {
        EXPECT_FALSE(child->ActiveSelf());
        ASSERT_NE(child->GetComponent<Spark>(), nullptr);
        EXPECT_EQ(child->GetComponent<Spark>()->m_Power, 5);
    }
    EXPECT_EQ(pools->GetPool("Sparks"), pool);
    EXPECT_EQ(pools->GetPool("Other"), nullptr);
}

TEST_F(ObjectPoolTest, GetActivatesAndReleaseTakesBack) {
    pools->CreatePool("Sparks", *spark, 1);
    Node* taken = pools->Get("Sparks");
    ASSERT_NE(taken, nullptr);
    // Stricter than ActiveSelf: the parents must be active as well.
    EXPECT_TRUE(taken->ActiveInHierarchy());
    EXPECT_EQ(pools->GetPool("Sparks")->AvailableCount(), 0u);

    taken->SetParent(nullptr);  // the user moves it into the world
    pools->Release("Sparks", taken);
    EXPECT_FALSE(taken->ActiveSelf());
    EXPECT_EQ(taken->Parent(), pools->GetPool("Sparks")->Root());
    EXPECT_EQ(pools->Get("Sparks"), taken);  // reused, not copied again
}

// The number is the count of copies made in advance, and the last argument fixes the size.
// "Growing" starts with none and still delivers, while "Fixed" gives out its one node, then null
// with a warning.
TEST_F(ObjectPoolTest, GrowingPoolMakesMoreAndFixedPoolWarns) {
    LogCapture log;
    pools->CreatePool("Growing", *spark, 0);
    pools->CreatePool("Fixed", *spark, 1, true);
    EXPECT_NE(pools->Get("Growing"), nullptr);
    EXPECT_NE(pools->Get("Fixed"), nullptr);
    EXPECT_EQ(pools->Get("Fixed"), nullptr);
    EXPECT_EQ(log.Count("No object available in pool. Consider setting fixedSize to false.: Fixed"), 1);
}

TEST_F(ObjectPoolTest, PoolWhoseTemplateIsGoneCannotGrow) {
    LogCapture log;
    // With no copies made in advance, the first Get has to copy the template, which is gone by
    // then.
    pools->CreatePool("Sparks", *spark, 0);
    spark.reset();
    EXPECT_EQ(pools->Get("Sparks"), nullptr);
    EXPECT_EQ(log.Count("No object available & cannot grow pool: Sparks"), 1);
}

struct BadNameCase {
    const char* name;
    std::function<void(ObjectPoolManager&, Node*)> act;
    std::string expectedLog;
};

// WithParamInterface adds the parameter to a fixture that is already a Test; TestWithParam would
// bring in a second Test base.
class ObjectPoolBadNameTest : public ObjectPoolTest, public ::testing::WithParamInterface<BadNameCase> {};

TEST_P(ObjectPoolBadNameTest, UnknownPoolNameIsLogged) {
    LogCapture log;
    // A real node, so that Release can fail on nothing but the pool name.
    Node* loose = h.GetScene().CreateNode("loose");
    GetParam().act(*pools, loose);
    EXPECT_EQ(log.Count(GetParam().expectedLog), 1);
}

const BadNameCase kBadNames[] = {
    {"Get", [](ObjectPoolManager& p, Node*) { EXPECT_EQ(p.Get("Nope"), nullptr); },
     "Invalid pool name specified: Nope"},
    {"Release", [](ObjectPoolManager& p, Node* n) { p.Release("Nope", n); }, "No pool available with name: Nope"},
    {"ClearPool", [](ObjectPoolManager& p, Node*) { p.ClearPool("Nope"); }, "No pool available with name: Nope"},
};
INSTANTIATE_TEST_SUITE_P(Operations, ObjectPoolBadNameTest, ::testing::ValuesIn(kBadNames),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ObjectPoolTest, ReleasingTwiceKeepsOneEntry) {
    LogCapture log;
    pools->CreatePool("Sparks", *spark, 0);
    Node* taken = pools->Get("Sparks");
    pools->Release("Sparks", taken);
    // Were the node stored twice, two later calls to Get would hand the same node to two users.
    pools->Release("Sparks", taken);
    EXPECT_EQ(pools->GetPool("Sparks")->AvailableCount(), 1u);
    EXPECT_EQ(pools->Get("Sparks"), taken);
    EXPECT_NE(pools->Get("Sparks"), taken);  // a fresh copy, not the same node twice
}

TEST_F(ObjectPoolTest, ClearingDestroysPoolNodes) {
    NodePool* pool = pools->CreatePool("A", *spark, 2);
    pools->CreatePool("B", *spark, 1);
    // Can still be asked about the node after it is destroyed, which a plain pointer could not.
    Ref<Node> rootA = pool->Root();
    pools->ClearPool("A");
    EXPECT_EQ(pools->GetPool("A"), nullptr);
    EXPECT_NE(pools->GetPool("B"), nullptr);
    pools->ClearAllPools();
    EXPECT_EQ(pools->GetPool("B"), nullptr);
    // The pools are gone from lookup at once, but the nodes are checked after a frame has passed.
    h.StepFrames(1);
    EXPECT_TRUE(rootA.IsDestroyed());
    EXPECT_EQ(pools->PoolRoot()->ChildCount(), 0u);
}

// ---- plain objects ---------------------------------------------------------------------------

struct Path {
    int points = 0;
};

TEST(ClassObjectPool, ReusesReleasedObjectsAndCounts) {
    int released = 0;
    // The third callback runs on release and resets the object, which is why points goes from 9
    // back to 0 before reuse.
    ClassObjectPool<Path> pool(nullptr, nullptr, [&](Path& p) {
        p.points = 0;
        ++released;
    });
    Path* a = pool.Get();
    Path* b = pool.Get();
    a->points = 9;
    // CountAll is the active and inactive objects together: 2 + 0 here, 1 + 1 after the release,
    // and still 2 once the object is reused.
    EXPECT_EQ(pool.CountAll(), 2u);
    EXPECT_EQ(pool.CountActive(), 2u);
    EXPECT_EQ(pool.CountInactive(), 0u);

    EXPECT_TRUE(pool.Release(a));
    EXPECT_EQ(released, 1);
    EXPECT_EQ(pool.CountActive(), 1u);
    EXPECT_EQ(pool.CountInactive(), 1u);
    Path* again = pool.Get();
    EXPECT_EQ(again, a);
    EXPECT_EQ(again->points, 0);
    EXPECT_EQ(pool.CountAll(), 2u);
    (void)b;
}

TEST(ClassObjectPool, RefusesForeignAndDoubleReleases) {
    LogCapture log;
    ClassObjectPool<Path> pool;
    Path stranger;
    Path* mine = pool.Get();
    EXPECT_FALSE(pool.Release(&stranger));
    EXPECT_FALSE(pool.Release(nullptr));
    EXPECT_TRUE(pool.Release(mine));
    EXPECT_FALSE(pool.Release(mine));
    EXPECT_EQ(pool.CountInactive(), 1u);
    // One line for the foreign object, one for null and one for the second release.
    EXPECT_EQ(log.Count("ClassObjectPool.Release"), 3);
}

TEST(ClassObjectPool, UsesTheFactoryAndClearFreesIdleOnes) {
    int made = 0;
    ClassObjectPool<Path> pool([&] {
        // Counts up before the object is made, so the first gets 1 and the second 2.
        ++made;
        return std::make_unique<Path>(Path{made});
    });
    Path* a = pool.Get();
    Path* b = pool.Get();
    EXPECT_EQ(b->points, 2);
    pool.Release(a);
    // Frees the idle object and stops counting it, so a must not be used from here on. b is still
    // handed out and remains as the one active object.
    pool.Clear();
    EXPECT_EQ(pool.CountAll(), 1u);
    EXPECT_EQ(pool.CountInactive(), 0u);
    EXPECT_EQ(pool.CountActive(), 1u);
}

}  // namespace
}  // namespace qv::test
