// Listener lists: invocation order, callback identity and removal.
#include <gtest/gtest.h>

#include "HubTestSupport.h"
#include "core/hub/DelMessageDelivery.h"
#include "harness/TestHarness.h"
#include "platform/scene/Scene.h"

namespace qv::test {
namespace {

// Checks a listener list as a value: callbacks are added, compared, removed and copied, and
// invoking the list calls them in the order they were added. Equality rests on the receiver plus
// the operation or key, and never on the body of a lambda, which is what makes removal possible.
// Most tests record into the fixture's event list. The free function has no object to write
// through, so it uses this global list, which must be cleared before it is checked because it
// outlives the single test.
Strings g_freeEvents;
void FreeListener(IMessage& m) { g_freeEvents.push_back("free:" + m.Name()); }

// Unlike the fixture's targets, this receiver belongs to a scene, so it can be destroyed while a
// list still refers to it.
class ListenerComponent : public Component {
public:
    void OnMessage(IMessage& m) { calls.push_back(m.Name()); }
    Strings calls;
};

class DelMessageDeliveryTest : public ::testing::Test {
protected:
    Strings events;
    ListenerTarget a{&events, "a"};
    ListenerTarget b{&events, "b"};
    Message msg{"M"};
};

TEST_F(DelMessageDeliveryTest, EmptyListDoesNothing) {
    DelMessageDelivery d;
    EXPECT_TRUE(d.Empty());
    d(msg);
    EXPECT_TRUE(events.empty());
}

TEST_F(DelMessageDeliveryTest, CallsInOrderAdded) {
    DelMessageDelivery d;
    // b is added before a, so an order based on label or declaration would fail.
    d.Add(DelMessageDelivery::Bind(&b, &ListenerTarget::OnMessage));
    d.Add(DelMessageDelivery::Bind(&a, &ListenerTarget::OnMessage));
    d.Add(DelMessageDelivery::Bind(&a, &ListenerTarget::Other));
    d(msg);
    EXPECT_EQ(events, (Strings{"b:M", "a:M", "a.Other:M"}));
}

TEST_F(DelMessageDeliveryTest, IdentityIsReceiverAndOperation) {
    const auto aOn = DelMessageDelivery::Bind(&a, &ListenerTarget::OnMessage);
    EXPECT_EQ(aOn, DelMessageDelivery::Bind(&a, &ListenerTarget::OnMessage));
    EXPECT_FALSE(aOn == DelMessageDelivery::Bind(&b, &ListenerTarget::OnMessage));
    EXPECT_FALSE(aOn == DelMessageDelivery::Bind(&a, &ListenerTarget::Other));
    // The two lambdas have different types, yet the callbacks are equal because the receiver and
    // the key match. Changing either one, as below, makes them differ.
    EXPECT_EQ(DelMessageDelivery::Make(&a, "k", [](IMessage&) {}),
              DelMessageDelivery::Make(&a, "k", [](IMessage&) {}));
    EXPECT_FALSE(DelMessageDelivery::Make(&a, "k", [](IMessage&) {}) ==
                 DelMessageDelivery::Make(&a, "other", [](IMessage&) {}));
    EXPECT_FALSE(DelMessageDelivery::Make(&a, "k", [](IMessage&) {}) ==
                 DelMessageDelivery::Make(&b, "k", [](IMessage&) {}));
    EXPECT_EQ(DelMessageDelivery::FromFunction(&FreeListener), DelMessageDelivery::FromFunction(&FreeListener));
}

TEST_F(DelMessageDeliveryTest, RemoveTakesTheLastOccurrenceOnly) {
    DelMessageDelivery d;
    d.Add(DelMessageDelivery::Bind(&a, &ListenerTarget::OnMessage));
    d.Add(DelMessageDelivery::Bind(&b, &ListenerTarget::OnMessage));
    d.Add(DelMessageDelivery::Bind(&a, &ListenerTarget::OnMessage));
    // With a, b, a in the list, taking the last match leaves a, b. Taking the first would leave b,
    // a, and the event check would notice.
    EXPECT_TRUE(d.Remove(DelMessageDelivery::Bind(&a, &ListenerTarget::OnMessage)));
    d(msg);
    EXPECT_EQ(events, (Strings{"a:M", "b:M"}));
    // Same receiver but another operation, so nothing matches: the result is false and the count
    // stays at 2.
    EXPECT_FALSE(d.Remove(DelMessageDelivery::Bind(&a, &ListenerTarget::Other)));
    EXPECT_EQ(d.Count(), 2u);
}

TEST_F(DelMessageDeliveryTest, RemovesAMultiCallbackListAsOneRun) {
    const auto aOn = DelMessageDelivery::Bind(&a, &ListenerTarget::OnMessage);
    const auto bOn = DelMessageDelivery::Bind(&b, &ListenerTarget::OnMessage);
    DelMessageDelivery pair = aOn;
    // Adding to "pair" leaves aOn untouched, since lists are copied by value. aOn can therefore
    // still be added as a single callback below.
    pair.Add(bOn);
    DelMessageDelivery d = pair;  // a b
    d.Add(bOn);                   // a b b
    d.Add(aOn);                   // a b b a
    EXPECT_TRUE(d.Remove(pair));  // the run "a b" occurs only at the front
    d(msg);
    EXPECT_EQ(events, (Strings{"b:M", "a:M"}));
}

TEST_F(DelMessageDeliveryTest, LambdaRemovedByItsKey) {
    DelMessageDelivery d;
    d.Add(DelMessageDelivery::Make(this, "count", [this](IMessage& m) { events.push_back("l:" + m.Name()); }));
    d.Add(DelMessageDelivery::FromFunction(&FreeListener));
    // The lambda passed here is never called. It only completes a callback whose receiver and key
    // identify the one to remove.
    EXPECT_TRUE(d.Remove(DelMessageDelivery::Make(this, "count", [](IMessage&) {})));
    g_freeEvents.clear();
    d(msg);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(g_freeEvents, (Strings{"free:M"}));
}

TEST_F(DelMessageDeliveryTest, CopiesAreIndependentValues) {
    DelMessageDelivery d = DelMessageDelivery::Bind(&a, &ListenerTarget::OnMessage);
    DelMessageDelivery copy = d;
    d.Add(DelMessageDelivery::Bind(&b, &ListenerTarget::OnMessage));
    EXPECT_EQ(copy.Count(), 1u);
    EXPECT_EQ(d.Count(), 2u);
}

TEST_F(DelMessageDeliveryTest, ChangesDuringAnInvocationApplyToTheNextOne) {
    DelMessageDelivery d;
    d.Add(DelMessageDelivery::Make(this, "grow", [&](IMessage&) {
        events.push_back("grow");
        // The list grows while it is being invoked. The running call works on the callbacks it
        // started with, so b is first heard in the second call.
        d.Add(DelMessageDelivery::Bind(&b, &ListenerTarget::OnMessage));
    }));
    d(msg);
    EXPECT_EQ(events, (Strings{"grow"}));
    events.clear();
    d(msg);
    EXPECT_EQ(events, (Strings{"grow", "b:M"}));
}

TEST_F(DelMessageDeliveryTest, FreedComponentReceiverIsSkipped) {
    TestHarness h;
    auto* listener = h.GetScene().CreateNode("n")->AddComponent<ListenerComponent>();
    DelMessageDelivery d = DelMessageDelivery::Bind(listener, &ListenerComponent::OnMessage);
    d(msg);
    EXPECT_EQ(listener->calls, (Strings{"M"}));
    h.GetScene().DestroyImmediate(listener->GetNode());
    d(msg);  // must not touch the freed component
    // A dead receiver is skipped but not pruned, so the count still includes it.
    EXPECT_EQ(d.Count(), 1u);
}

}  // namespace
}  // namespace qv::test
