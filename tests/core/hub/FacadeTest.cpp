// The Facade: sending through the process-wide hub, the base classes' access to it, and the
// manager registry on the persistent "GameManager" node.
#include <gtest/gtest.h>

#include <stdexcept>

#include "HubTestSupport.h"
#include "core/hub/Manager.h"
#include "harness/LogCapture.h"
#include "harness/TestHarness.h"
#include "platform/scene/ComponentRegistry.h"

namespace qv {

// Namespace-level managers, so their qualified names are predictable.
class PanelManager : public Manager {
public:
    // Looks itself up while AddManager is still running. This finds the object only if the
    // registry entry is made before the creation step runs.
    void Awake() override {
        ++awakeCount;
        foundItselfInAwake = GetManager<PanelManager>() == this;
    }
    int awakeCount = 0;
    bool foundItselfInAwake = false;
};

// Adds nothing of its own. It serves as a second manager type, unrelated to PanelManager, for the
// mismatch tests.
class SoundManager : public Manager {};

}  // namespace qv

namespace qv::test {
namespace {

class FacadeTest : public HubTest {
protected:
    // The base setup must run first, because it resets the hub. The type is then registered under
    // a short name, which AddManager needs when it is given a string instead of a type.
    void SetUp() override {
        HubTest::SetUp();
        ComponentRegistry::Instance().Register<PanelManager>("PanelManager", "Manager");
    }
};

// ---- messages --------------------------------------------------------------------------------

TEST_F(FacadeTest, SendMessageReachesCommandsViewsAndListenersWithTheBody) {
    TestHarness h;
    auto* view = h.GetScene().CreateNode("screen")->AddComponent<RecordingViewComponent>();
    view->RegisterMessage(view, Strings{"Game_Run"});
    Hub().RegisterCommand(std::make_shared<RecordingCommand>(events, "cmd"), {"Game_Run"});
    std::string body;
    Hub().RegisterListener("Game_Run", DelMessageDelivery::Make(nullptr, "body", [&](IMessage& m) {
        // The body was sent as a string literal, so it is read back as a character pointer.
        // Copying it into a string allows the check after delivery.
        body = *m.BodyAs<const char*>();
    }));
    Hub().SendMessage("Game_Run", "FreePortraitGame");
    EXPECT_EQ(events, (Strings{"cmd:Game_Run"}));
    EXPECT_EQ(view->received, (Strings{"Game_Run"}));
    EXPECT_EQ(body, "FreePortraitGame");
}

TEST_F(FacadeTest, RemovedCommandAndListenerHearNothingMore) {
    auto command = std::make_shared<RecordingCommand>(events, "cmd");
    ListenerTarget target{&events, "l"};
    Hub().RegisterCommand(command, {"A"});
    Hub().RegisterListener("A", DelMessageDelivery::Bind(&target, &ListenerTarget::OnMessage));
    Hub().RemoveCommand(command.get(), {"A"});
    // Passes a newly built callback, which matches the registered one because both name the same
    // target and operation.
    Hub().RemoveListener("A", DelMessageDelivery::Bind(&target, &ListenerTarget::OnMessage));
    Hub().SendMessage("A");
    EXPECT_TRUE(events.empty());
}

TEST_F(FacadeTest, ViewIgnoresEmptyNamesAndRemovesWhatItRegistered) {
    TestHarness h;
    auto* view = h.GetScene().CreateNode("screen")->AddComponent<RecordingViewComponent>();
    view->RegisterMessage(view, std::string());
    view->RegisterMessage(view, Strings{});
    view->RegisterMessage(view, std::string("A"));
    view->RegisterMessage(view, Strings{"B", "C"});
    // Names can be removed one at a time or as a list, whichever way they were registered. A goes
    // here and B below, so C is the only name left to receive.
    view->RemoveMessage(view, std::string("A"));
    view->RemoveMessage(view, Strings{"B"});
    view->RemoveMessage(view, Strings{});
    for (const char* name : {"", "A", "B", "C"}) Hub().SendMessage(name);
    EXPECT_EQ(view->received, (Strings{"C"}));
}

TEST_F(FacadeTest, BaseClassesReachTheOneFacade) {
    TestHarness h;
    auto* base = h.GetScene().CreateNode("n")->AddComponent<Base>();
    RecordingCommand command(events, "c");
    // A scene component and a command created outside any scene both reach the same object as the
    // fixture's accessor.
    EXPECT_EQ(&base->APP(), &Hub());
    EXPECT_EQ(&command.APP(), &Hub());
    EXPECT_EQ(&Singleton<Facade>::Current(), &Singleton<Facade>::Current());
}

// ---- managers --------------------------------------------------------------------------------

TEST_F(FacadeTest, GetManagerBeforeAddManagerIsNull) {
    TestHarness h;
    // A lookup never creates the manager; it only reports that there is none.
    EXPECT_EQ(Hub().GetManager<PanelManager>(), nullptr);
}

TEST_F(FacadeTest, AddManagerTwiceReturnsOneComponentOnGameManager) {
    TestHarness h;
    PanelManager* first = Hub().AddManager<PanelManager>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->awakeCount, 1);           // its creation step ran inside AddManager
    EXPECT_TRUE(first->foundItselfInAwake);    // and already found itself registered
    EXPECT_EQ(Hub().AddManager<PanelManager>(), first);
    EXPECT_EQ(Hub().GetManager<PanelManager>(), first);

    Node* gameManager = h.GetScene().Find("GameManager");
    ASSERT_NE(gameManager, nullptr);
    EXPECT_EQ(first->GetNode(), gameManager);
    // The equal pointers above show that the registry returned the first object. The count also
    // rules out a second component left unused on the node.
    EXPECT_EQ(gameManager->GetComponents<PanelManager>().size(), 1u);
    EXPECT_TRUE(gameManager->Persistent());
    EXPECT_EQ(gameManager->Parent(), nullptr);
}

struct KeyCase {
    const char* name;
    // Returns the common base pointer, so that the typed and the by-name calls fit one signature.
    std::function<Component*(Facade&)> add;
    std::string key;
};

class ManagerKeyTest : public FacadeTest, public ::testing::WithParamInterface<KeyCase> {};

// Looks the manager up by the expected key instead of repeating the call that added it, so the key
// itself is under test. For "GivenName" the entry must be found under "Panels".
TEST_P(ManagerKeyTest, KeyIsTheGivenNameElseTheQualifiedTypeName) {
    TestHarness h;
    Component* added = GetParam().add(Hub());
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(Hub().GetManager<PanelManager>(GetParam().key), added);
}

const KeyCase kKeys[] = {
    {"TypeName", [](Facade& f) { return f.AddManager<PanelManager>(); }, "qv::PanelManager"},
    {"GivenName", [](Facade& f) { return f.AddManager<PanelManager>("Panels"); }, "Panels"},
    {"RegisteredTypeName", [](Facade& f) { return f.AddManager("PanelManager"); }, "qv::PanelManager"},
};
INSTANTIATE_TEST_SUITE_P(Keys, ManagerKeyTest, ::testing::ValuesIn(kKeys),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FacadeTest, AddManagerByTypeNameSharesTheGenericEntry) {
    TestHarness h;
    PanelManager* typed = Hub().AddManager<PanelManager>();
    // The short registered name leads to the same key as the type, "qv::PanelManager", so the
    // existing component is returned and no second one is made.
    EXPECT_EQ(Hub().AddManager("PanelManager"), typed);
    EXPECT_EQ(h.GetScene().Find("GameManager")->GetComponents<PanelManager>().size(), 1u);
}

TEST_F(FacadeTest, AddManagerByUnknownTypeNameIsLoggedAndNull) {
    TestHarness h;
    LogCapture log;
    EXPECT_EQ(Hub().AddManager("NoSuchManager"), nullptr);
    EXPECT_EQ(Hub().AddManager("Manager"), nullptr);  // abstract
    // Each refused name writes one log line, the unknown one and the abstract one alike.
    EXPECT_EQ(log.Count("Facade.AddManager"), 2);
}

// A wrong type throws instead of returning null, so callers can tell it from a missing manager.
// The last check also shows that the failed removal left the entry in place.
TEST_F(FacadeTest, HeldObjectOfAnotherTypeIsAnErrorForTheCaller) {
    TestHarness h;
    Hub().AddManager<PanelManager>("Shared");
    EXPECT_THROW(Hub().GetManager<SoundManager>("Shared"), std::logic_error);
    EXPECT_THROW(Hub().AddManager<SoundManager>("Shared"), std::logic_error);
    EXPECT_THROW(Hub().RemoveManager<SoundManager>("Shared"), std::logic_error);
    EXPECT_NE(Hub().GetManager<Manager>("Shared"), nullptr);  // a base type is no mismatch
}

// The node is found by name and made persistent if it was not, so a scene may supply its own.
TEST_F(FacadeTest, GameManagerNodeInTheSceneIsReused) {
    TestHarness h;
    Node* existing = h.GetScene().CreateNode("GameManager");
    EXPECT_EQ(Facade::AppGameManager(), existing);
    EXPECT_TRUE(existing->Persistent());
    EXPECT_EQ(Hub().AddManager<SoundManager>()->GetNode(), existing);
}

TEST_F(FacadeTest, ManagersOfAFinishedSceneAreMadeAgainInTheNextOne) {
    // Only checked while its scene exists. It is not compared with the later manager, because a
    // new object may be given the same address.
    SoundManager* old = nullptr;
    {
        TestHarness first;
        old = Hub().AddManager<SoundManager>();
        ASSERT_NE(old, nullptr);
    }
    TestHarness second;
    // The hub outlives the first scene, so its entry for the destroyed manager must count as
    // absent and not be handed out.
    EXPECT_EQ(Hub().GetManager<SoundManager>(), nullptr);
    SoundManager* fresh = Hub().AddManager<SoundManager>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->GetScene(), &second.GetScene());
    EXPECT_EQ(second.GetScene().Find("GameManager"), fresh->GetNode());
}

TEST_F(FacadeTest, WithoutASceneNothingIsAdded) {
    LogCapture log;
    // States the precondition: this test creates no harness, and a scene left over from elsewhere
    // would make the checks below meaningless.
    ASSERT_EQ(Scene::Current(), nullptr);
    EXPECT_EQ(Hub().AddManager<SoundManager>(), nullptr);
    EXPECT_EQ(Facade::AppGameManager(), nullptr);
    EXPECT_GE(log.CountOfType(LogType::Error), 1);
}

TEST_F(FacadeTest, RemoveManagerForgetsAndDestroysIt) {
    TestHarness h;
    // A tracking reference instead of a raw pointer, so the test can ask about the object after it
    // has been destroyed.
    Ref<SoundManager> sound = Hub().AddManager<SoundManager>();
    EXPECT_TRUE(Hub().RemoveManager<SoundManager>());
    EXPECT_FALSE(Hub().RemoveManager<SoundManager>());
    EXPECT_EQ(Hub().GetManager<SoundManager>(), nullptr);
    // The registry forgets the manager at once, but the object is given one frame to be destroyed.
    h.StepFrames(1);
    EXPECT_TRUE(sound.IsDestroyed());
}

TEST_F(FacadeTest, AddManagerWithAnObjectKeepsTheFirstOne) {
    TestHarness h;
    auto* mine = h.GetScene().CreateNode("elsewhere")->AddComponent<SoundManager>();
    auto* other = h.GetScene().CreateNode("other")->AddComponent<SoundManager>();
    LogCapture log;
    // The caller's component is registered although it sits on another node. Offering a second one
    // returns the first and writes the "already holds" line once.
    EXPECT_EQ(Hub().AddManager<SoundManager>("", mine), mine);
    EXPECT_EQ(Hub().AddManager<SoundManager>("", other), mine);
    EXPECT_EQ(Hub().GetManager<SoundManager>(), mine);
    EXPECT_EQ(log.Count("already holds"), 1);
}

}  // namespace
}  // namespace qv::test
