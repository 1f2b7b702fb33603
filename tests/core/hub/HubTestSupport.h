#pragma once
// Shared pieces of the hub tests: a fixture that gives each test a clean process-wide hub, and
// receivers that write what they receive to one event list, so a test can compare the order of
// a delivery with what it expects.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/hub/Command.h"
#include "core/hub/Facade.h"
#include "core/hub/HubComponents.h"
#include "core/hub/IView.h"
#include "core/hub/Loom.h"
#include "core/hub/Message.h"
#include "core/hub/View.h"

namespace qv::test {

using Strings = std::vector<std::string>;

/// Resets the hub before and after each test: the hub outlives every test's scene.
class HubTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterHubComponents();
        Facade::ResetForTests();
        Loom::ResetForTests();
    }
    void TearDown() override {
        Facade::ResetForTests();
        Loom::ResetForTests();
    }
    static Facade& Hub() { return Singleton<Facade>::Current(); }

    Strings events;
};

/// Writes "<label>:<message name>" into a shared list, then runs an optional action.
class MessageRecorder {
public:
    MessageRecorder(Strings& events, std::string label, std::function<void(IMessage&)> then)
        : m_events(events), m_label(std::move(label)), m_then(std::move(then)) {}
    void Record(IMessage& message) {
        m_events.push_back(m_label + ":" + message.Name());
        if (m_then) m_then(message);
    }

private:
    Strings& m_events;
    std::string m_label;
    std::function<void(IMessage&)> m_then;
};

/// A command that records what it executes.
class RecordingCommand : public Command {
public:
    RecordingCommand(Strings& events, std::string label, std::function<void(IMessage&)> then = nullptr)
        : m_recorder(events, std::move(label), std::move(then)) {}
    void Execute(IMessage& message) override { m_recorder.Record(message); }

private:
    MessageRecorder m_recorder;
};

/// A plain (non-component) view that records like RecordingCommand.
class RecordingView : public IView {
public:
    RecordingView(Strings& events, std::string label, std::function<void(IMessage&)> then = nullptr)
        : m_recorder(events, std::move(label), std::move(then)) {}
    void OnMessage(IMessage& message) override { m_recorder.Record(message); }

private:
    MessageRecorder m_recorder;
};

/// A scene view component that records what it receives into its own list.
class RecordingViewComponent : public View {
public:
    void OnMessage(IMessage& message) override { received.push_back(message.Name()); }
    Strings received;
};

/// A listener target with a member operation to bind.
struct ListenerTarget {
    Strings* events = nullptr;
    std::string label;
    void OnMessage(IMessage& message) { events->push_back(label + ":" + message.Name()); }
    void Other(IMessage& message) { events->push_back(label + ".Other:" + message.Name()); }
};

}  // namespace qv::test
