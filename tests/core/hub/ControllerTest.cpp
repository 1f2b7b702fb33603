// Delivery through the controller: order, snapshots, registration rules and failures. Each
// test uses its own Controller, so nothing leaks between tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <random>
#include <stdexcept>
#include <thread>

#include "HubTestSupport.h"
#include "core/hub/Controller.h"
#include "harness/LogCapture.h"
#include "harness/TestHarness.h"

namespace qv::test {
namespace {

// Tests how a Controller picks the receivers of a message and in what order it calls them. Each
// receiver appends its label and the message name to the fixture's single event list, so one
// comparison shows order, omissions and repeats together. Send delivers synchronously: when it
// returns, the list is complete. Commands and views are settled before the first receiver runs,
// while listeners are read only after those have finished, and the snapshot tests rely on that
// difference. Names decide who receives, and first registration decides the place within a kind.
class ControllerTest : public ::testing::Test {
protected:
    // The command keeps a reference to the fixture's list. It records its event before it runs the
    // optional action, so a command that throws or removes itself still shows up in the list.
    std::shared_ptr<RecordingCommand> MakeCommand(std::string label,
                                                  std::function<void(IMessage&)> then = nullptr) {
        return std::make_shared<RecordingCommand>(events, std::move(label), std::move(then));
    }
    // Builds a new callback on each call. Two callbacks for the same target compare equal, which
    // is how a later call can name the listener to remove. The target is held by address and must
    // outlive its deliveries.
    DelMessageDelivery Listener(ListenerTarget& t) { return DelMessageDelivery::Bind(&t, &ListenerTarget::OnMessage); }
    void Send(const std::string& name) {
        Message m(name);
        hub.ExecuteCommand(&m);
    }

    Controller hub;
    Strings events;
};

// ---- order -----------------------------------------------------------------------------------

struct OrderCase {
    // Becomes part of the generated test name, so it must be unique and contain only characters
    // that GoogleTest accepts there.
    const char* name;
    std::string registrationOrder;  ///< c = command, v = view, l = listener
};

class DeliveryOrderTest : public ControllerTest, public ::testing::WithParamInterface<OrderCase> {};

// Registers one receiver per letter, in the case's order, and expects the same result each time.
// For "lvc" the listener is registered first and the command last, yet the events are command,
// view, listener.
TEST_P(DeliveryOrderTest, CommandsThenViewsThenListeners) {
    auto command = MakeCommand("command");
    RecordingView view(events, "view");
    ListenerTarget listener{&events, "listener"};
    for (char kind : GetParam().registrationOrder) {
        if (kind == 'c') hub.RegisterCommand(command, {"M"});
        if (kind == 'v') hub.RegisterViewCommand(&view, {"M"});
        if (kind == 'l') hub.RegisterMsgListener("M", Listener(listener));
    }
    Send("M");
    EXPECT_EQ(events, (Strings{"command:M", "view:M", "listener:M"}));
}

// Three kinds have six possible orders, and all six are listed.
const OrderCase kOrders[] = {{"cvl", "cvl"}, {"clv", "clv"}, {"vcl", "vcl"},
                             {"vlc", "vlc"}, {"lcv", "lcv"}, {"lvc", "lvc"}};
INSTANTIATE_TEST_SUITE_P(RegistrationOrders, DeliveryOrderTest, ::testing::ValuesIn(kOrders),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ControllerTest, ReceiversOfAKindRunInFirstRegistrationOrder) {
    auto first = MakeCommand("c1");
    auto second = MakeCommand("c2");
    RecordingView v1(events, "v1"), v2(events, "v2");
    // Both kinds have their first receiver emptied and refilled below. If refilling counted as a
    // new registration, c2 would run before c1 and v2 before v1.
    hub.RegisterCommand(first, {"M"});
    hub.RegisterCommand(second, {"M"});
    hub.RegisterViewCommand(&v1, {"M"});
    hub.RegisterViewCommand(&v2, {"M"});
    // Emptying and refilling a key's names keeps its place.
    hub.RemoveCommand(first.get(), {"M"});
    hub.RemoveViewCommand(&v1, {"M"});
    hub.RegisterCommand(first, {"M"});
    hub.RegisterViewCommand(&v1, {"M"});
    Send("M");
    EXPECT_EQ(events, (Strings{"c1:M", "c2:M", "v1:M", "v2:M"}));
}

// The first two names differ from the registered one only in case and in a trailing space. Three
// sends therefore leave a single event, with no trimming or case folding.
TEST_F(ControllerTest, NamesMatchExactlyAndCaseSensitively) {
    hub.RegisterCommand(MakeCommand("c"), {"Game_Run"});
    Send("game_run");
    Send("Game_Run ");
    Send("Game_Run");
    EXPECT_EQ(events, (Strings{"c:Game_Run"}));
}

// Random registrations and removals, checked against the plain rule: every object whose name
// list holds the name, in first-registration order.
TEST_F(ControllerTest, DeliveryMatchesTheNameListsAfterRandomChanges) {
    const Strings names = {"A", "B", "C", "D"};
    std::vector<std::shared_ptr<RecordingCommand>> commands;
    // Views are registered by raw address, so each has its own allocation. Growing the vector then
    // moves the pointers and not the views.
    std::vector<std::unique_ptr<RecordingView>> views;
    for (int i = 0; i < 5; ++i) {
        commands.push_back(MakeCommand("c" + std::to_string(i)));
        views.push_back(std::make_unique<RecordingView>(events, "v" + std::to_string(i)));
    }
    // The model: each object's name list and the order objects were first registered.
    std::vector<Strings> commandNames(5), viewNames(5);
    std::vector<int> commandOrder, viewOrder;

    // The fixed seed gives the same sequence on every run, so a reported step can be reproduced.
    // Adding, removing or reordering calls to pick changes every later step.
    std::mt19937 random(12345);
    auto pick = [&](size_t n) { return static_cast<size_t>(random() % n); };
    for (int step = 0; step < 400; ++step) {
        const size_t who = pick(5);
        Strings chosen;
        // Draws one to three names with repeats allowed, so lists such as A, A come up and
        // exercise the duplicate rules.
        for (size_t k = pick(3) + 1; k > 0; --k) chosen.push_back(names[pick(names.size())]);
        const bool isView = pick(2) == 1;
        Strings& list = isView ? viewNames[who] : commandNames[who];
        std::vector<int>& order = isView ? viewOrder : commandOrder;
        // Two of the three possible values register and one removes, so the lists stay populated
        // enough for removals to find something.
        if (pick(3) != 0) {  // register
            // Whether an object is new depends on the order list and not on its names being empty.
            // An object that has lost every name still counts as known and keeps its place when it
            // is registered again.
            const bool fresh = std::find(order.begin(), order.end(), static_cast<int>(who)) == order.end();
            if (fresh) {
                order.push_back(static_cast<int>(who));
                // A first registration is taken as given, duplicates included. Later ones add only
                // what is missing: A, A followed by A, B becomes A, A, B.
                list = chosen;
            } else {
                for (const auto& n : chosen)
                    if (std::find(list.begin(), list.end(), n) == list.end()) list.push_back(n);
            }
            if (isView) hub.RegisterViewCommand(views[who].get(), chosen);
            else hub.RegisterCommand(commands[who], chosen);
        } else {  // remove
            // Each chosen name takes away at most one occurrence. Removing A from A, A leaves one
            // A, and the object still receives that message.
            for (const auto& n : chosen)
                if (auto it = std::find(list.begin(), list.end(), n); it != list.end()) list.erase(it);
            if (isView) hub.RemoveViewCommand(views[who].get(), chosen);
            else hub.RemoveCommand(commands[who].get(), chosen);
        }
        // All four names are checked after each step, so a change that disturbs an unrelated name
        // is caught at the step that caused it.
        for (const auto& name : names) {
            Strings expected;
            // Only the presence of the name matters, so an object that lists it twice still
            // contributes one event.
            for (int c : commandOrder)
                if (std::find(commandNames[c].begin(), commandNames[c].end(), name) != commandNames[c].end())
                    expected.push_back("c" + std::to_string(c) + ":" + name);
            for (int v : viewOrder)
                if (std::find(viewNames[v].begin(), viewNames[v].end(), name) != viewNames[v].end())
                    expected.push_back("v" + std::to_string(v) + ":" + name);
            events.clear();
            Send(name);
            // Stops at the first mismatch, because the hub and the model would stay out of step
            // afterwards and later failures would only repeat it.
            ASSERT_EQ(events, expected) << "step " << step << ", name " << name;
        }
    }
}

// ---- registration rules ----------------------------------------------------------------------

TEST_F(ControllerTest, RegisteringTwiceRunsOnceAndFurtherNamesExtend) {
    auto command = MakeCommand("c");
    hub.RegisterCommand(command, {"A"});
    hub.RegisterCommand(command, {"A"});
    // The object is already known, so A is skipped and only B is added. Sending A afterwards gives
    // one event, not three.
    hub.RegisterCommand(command, {"A", "B"});
    Send("A");
    Send("B");
    EXPECT_EQ(events, (Strings{"c:A", "c:B"}));
}

// Three sends give two events. The first finds two entries but runs the command once, the second
// finds the remaining entry, and the third finds none.
TEST_F(ControllerTest, DuplicatesOfTheFirstRegistrationAreKept) {
    auto command = MakeCommand("c");
    hub.RegisterCommand(command, {"A", "A"});
    Send("A");
    hub.RemoveCommand(command.get(), {"A"});  // one occurrence goes, one stays
    Send("A");
    hub.RemoveCommand(command.get(), {"A"});
    Send("A");
    EXPECT_EQ(events, (Strings{"c:A", "c:A"}));
}

TEST_F(ControllerTest, RemovingUnknownNamesOrReceiversIsHarmless) {
    auto command = MakeCommand("c");
    RecordingView view(events, "v");
    hub.RegisterCommand(command, {"A"});
    // The removals miss in different ways: an unknown name, unregistered receivers, a null command
    // and a name without listeners. The final send shows that the real registration survived them
    // all.
    hub.RemoveCommand(command.get(), {"Z"});
    hub.RemoveCommand(MakeCommand("never registered").get(), {"A"});
    hub.RemoveViewCommand(&view, {"A"});
    hub.RemoveCommand(nullptr, {"A"});
    hub.RemoveMsgListener("A", DelMessageDelivery::Make(nullptr, "none", [](IMessage&) {}));
    Send("A");
    EXPECT_EQ(events, (Strings{"c:A"}));
}

// Listeners differ from commands and views here: each addition counts, so two equal callbacks mean
// two calls.
TEST_F(ControllerTest, ListenerAddedTwiceRunsTwiceAndOneRemovalLeavesOne) {
    ListenerTarget target{&events, "l"};
    hub.RegisterMsgListener("M", Listener(target));
    hub.RegisterMsgListener("M", Listener(target));
    Send("M");
    EXPECT_EQ(events, (Strings{"l:M", "l:M"}));
    events.clear();
    hub.RemoveMsgListener("M", Listener(target));
    Send("M");
    EXPECT_EQ(events, (Strings{"l:M"}));
}

TEST_F(ControllerTest, ClearAllListenersLeavesCommandsAndViews) {
    ListenerTarget target{&events, "l"};
    RecordingView view(events, "v");
    hub.RegisterMsgListener("M", Listener(target));
    hub.RegisterViewCommand(&view, {"M"});
    hub.ClearALLMsgListener();
    Send("M");
    EXPECT_EQ(events, (Strings{"v:M"}));
}

// ---- snapshots -------------------------------------------------------------------------------

TEST_F(ControllerTest, CommandRemovingItselfFinishesThisDeliveryOnly) {
    // Declared before it is assigned because the action captures the variable by reference and
    // reads it only during delivery. This local pointer also keeps the command alive after the hub
    // has dropped the name.
    std::shared_ptr<RecordingCommand> self;
    self = MakeCommand("self", [&](IMessage&) { hub.RemoveCommand(self.get(), {"M"}); });
    hub.RegisterCommand(self, {"M"});
    hub.RegisterCommand(MakeCommand("other"), {"M"});
    Send("M");
    Send("M");
    EXPECT_EQ(events, (Strings{"self:M", "other:M", "other:M"}));
}

TEST_F(ControllerTest, CommandRemovedByAnEarlierReceiverStillRunsThisTime) {
    auto later = MakeCommand("later");
    // The removal happens in the first delivery, whose receivers are already chosen, so "later"
    // still runs once. In the second delivery only "first" is left.
    hub.RegisterCommand(MakeCommand("first", [&](IMessage&) { hub.RemoveCommand(later.get(), {"M"}); }), {"M"});
    hub.RegisterCommand(later, {"M"});
    Send("M");
    Send("M");
    EXPECT_EQ(events, (Strings{"first:M", "later:M", "first:M"}));
}

TEST_F(ControllerTest, ViewRegisteredDuringDeliveryWaitsForTheNextOne) {
    RecordingView late(events, "late");
    // The second delivery registers the view again, which adds nothing because it already has the
    // name. The view therefore appears once, after the second "c:M".
    hub.RegisterCommand(MakeCommand("c", [&](IMessage&) { hub.RegisterViewCommand(&late, {"M"}); }), {"M"});
    Send("M");
    EXPECT_EQ(events, (Strings{"c:M"}));
    Send("M");
    EXPECT_EQ(events, (Strings{"c:M", "c:M", "late:M"}));
}

// A listener added by a view is heard at once, unlike a view added by a command, because listeners
// are looked up after the views have run.
TEST_F(ControllerTest, ListenerAddedDuringDeliveryHearsThatMessage) {
    ListenerTarget target{&events, "l"};
    RecordingView view(events, "v", [&](IMessage&) { hub.RegisterMsgListener("M", Listener(target)); });
    hub.RegisterViewCommand(&view, {"M"});
    Send("M");
    EXPECT_EQ(events, (Strings{"v:M", "l:M"}));
}

// Receivers share one message object, so the listener reads 7 and not the 1 the message was
// created with.
TEST_F(ControllerTest, BodyChangedByACommandReachesLaterReceivers) {
    hub.RegisterCommand(MakeCommand("c", [](IMessage& m) { m.SetBody(7); }), {"M"});
    int seen = 0;
    hub.RegisterMsgListener("M", DelMessageDelivery::Make(nullptr, "read", [&](IMessage& m) {
        seen = *m.BodyAs<int>();
    }));
    Message m("M", 1);
    hub.ExecuteCommand(&m);
    EXPECT_EQ(seen, 7);
}

// ---- failures --------------------------------------------------------------------------------

TEST_F(ControllerTest, NullMessageIsLoggedAndDeliveredToNobody) {
    LogCapture log;
    hub.RegisterCommand(MakeCommand("c"), {""});
    hub.ExecuteCommand(nullptr);
    EXPECT_TRUE(events.empty());
    // An assertion that ends the test on failure, because the lines below index the first log
    // entry.
    ASSERT_EQ(log.Lines().size(), 1u);
    const std::string& text = log.Lines()[0].message;
    EXPECT_EQ(log.Lines()[0].type, LogType::Error);
    // Searching backwards from position 0 can match only at the start, so this is a prefix check.
    // Together with the check of the last three characters it leaves the wording in between open.
    EXPECT_EQ(text.rfind("IMessage", 0), 0u);
    EXPECT_EQ(text.substr(text.size() - 3), "...");
}

TEST_F(ControllerTest, UnregisteredNameDoesNothingSilently) {
    LogCapture log;
    hub.RegisterCommand(MakeCommand("c"), {"A"});
    Send("Nobody");
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(log.Lines().empty());
}

// The exception passes through ExecuteCommand unchanged and nothing after the throwing command
// runs: neither the second command, the view nor the listener.
TEST_F(ControllerTest, ReceiverErrorReachesTheSenderAndStopsTheDelivery) {
    RecordingView view(events, "v");
    ListenerTarget target{&events, "l"};
    hub.RegisterCommand(MakeCommand("c1", [](IMessage&) { throw std::runtime_error("boom"); }), {"M"});
    hub.RegisterCommand(MakeCommand("c2"), {"M"});
    hub.RegisterViewCommand(&view, {"M"});
    hub.RegisterMsgListener("M", Listener(target));
    Message m("M");
    EXPECT_THROW(hub.ExecuteCommand(&m), std::runtime_error);
    EXPECT_EQ(events, (Strings{"c1:M"}));
}

TEST_F(ControllerTest, NullReceiversAreRefusedWithALog) {
    LogCapture log;
    hub.RegisterCommand(nullptr, {"M"});
    hub.RegisterViewCommand(nullptr, {"M"});
    // Shows that the null receivers were not stored: the send adds no event and no third error.
    Send("M");
    EXPECT_EQ(log.CountOfType(LogType::Error), 2);
}

TEST_F(ControllerTest, FreedViewComponentIsSkipped) {
    TestHarness h;
    auto* kept = h.GetScene().CreateNode("kept")->AddComponent<RecordingViewComponent>();
    auto* gone = h.GetScene().CreateNode("gone")->AddComponent<RecordingViewComponent>();
    // The view to be freed is registered first, so delivery meets the dead entry before the live
    // one and has to carry on past it.
    hub.RegisterViewCommand(gone, {"M"});
    hub.RegisterViewCommand(kept, {"M"});
    h.GetScene().DestroyImmediate(gone->GetNode());  // freed without removing its names
    Send("M");
    EXPECT_EQ(kept->received, (Strings{"M"}));
}

// ---- threads ---------------------------------------------------------------------------------

TEST_F(ControllerTest, RegistrationFromSeveralThreadsLosesNothing) {
    std::atomic<int> executed{0};
    // Each registration uses a new Counter, because repeated registrations of one object would
    // merge into a single receiver.
    struct Counter : ICommand {
        std::atomic<int>* count;
        explicit Counter(std::atomic<int>* c) : count(c) {}
        void Execute(IMessage&) override { ++*count; }
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            // The loop drops its own pointer at once, so these commands stay alive until the send
            // only through the hub's ownership.
            for (int i = 0; i < 100; ++i) hub.RegisterCommand(std::make_shared<Counter>(&executed), {"T"});
        });
    // Joining before the send means registrations compete only with each other, not with a
    // delivery. Four threads with 100 commands each give the expected 400.
    for (auto& t : threads) t.join();
    Send("T");
    EXPECT_EQ(executed.load(), 400);
}

}  // namespace
}  // namespace qv::test
