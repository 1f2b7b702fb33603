/*
 * Runs a routine on a scene node created for it and removes that node when the routine ends or is
 * stopped. Invoke and Delay turn a callback into a routine and pass it to Start, which wraps it so
 * that reaching the end calls Stop. Callers may drop the returned pointer without ending the work.
 * Once m_Done is set, Pause, Resume and Stop have no effect.
 */
#include "net/web/Coroutiner.h"

#include <cmath>
#include <stdexcept>

#include "platform/scene/Component.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"

namespace qv {
namespace {

/// The empty component a runner's routine runs on.
class DummyBehaviour : public Component {};

// Rounding noise of summed frame times is not a wait: 0.1 s in frames of 0.04 s is due in the
// third frame, not the fourth.
constexpr float kTimeNoise = 1e-5f;

// The callback is taken by value because the coroutine goes on using it after the caller has
// returned.
Routine InvokeRoutine(std::function<void()> action, float time, float repeatRate) {
    float t = time > 0 ? time : 0;
    for (;;) {
        while (t > kTimeNoise) {
            t -= Time::deltaTime();
            co_await NextFrame{};
        }
        action();
        if (repeatRate <= 0) co_return;
        // t is now zero or below by the overshoot, and fmod keeps its sign: with a rate of 0.5 and
        // t at -0.1 the next wait is 0.4. At -1.2 it is 0.3, so whole intervals missed in a long
        // frame are skipped, not made up.
        t = repeatRate + std::fmod(t, repeatRate);
    }
}

Routine DelayRoutine(std::function<void()> action, std::optional<float> delay) {
    if (delay) co_await Seconds{*delay};
    else co_await NextFrame{};
    action();
}

}  // namespace

std::shared_ptr<Coroutiner> Coroutiner::Start(Routine routine) {
    // Both checks come before the node is created, so a refused start leaves no host behind.
    if (!routine.IsValid()) throw std::invalid_argument("routine");
    Scene* scene = Scene::Current();
    if (!scene) throw std::logic_error("Coroutiner.Start: no scene is running");
    auto runner = std::shared_ptr<Coroutiner>(new Coroutiner());
    Node* host = scene->CreateNode("[Coroutiner Host]");
    host->SetPersistent(true);
    // Must be set before StartRoutine, whose first step may already run the routine to its end;
    // Stop then finds the host through m_Host.
    runner->m_Host = host;
    runner->m_Handle = host->AddComponent<DummyBehaviour>()->StartRoutine(runner->Wrap(std::move(routine)));
    return runner;
}

Routine Coroutiner::Wrap(Routine inner) {
    auto self = shared_from_this();  // the routine keeps its runner alive
    co_await std::move(inner);
    self->Stop();
}

std::shared_ptr<Coroutiner> Coroutiner::Invoke(std::function<void()> action, float time, float repeatRate) {
    if (!action) throw std::invalid_argument("action");
    return Start(InvokeRoutine(std::move(action), time, repeatRate));
}

std::shared_ptr<Coroutiner> Coroutiner::Delay(std::function<void()> action, std::optional<float> delay) {
    if (!action) throw std::invalid_argument("action");
    return Start(DelayRoutine(std::move(action), delay));
}

void Coroutiner::Pause() {
    if (m_Done) return;
    m_Paused = true;
    m_Handle.Pause();
}

void Coroutiner::Resume() {
    if (m_Done) return;
    m_Paused = false;
    m_Handle.Resume();
}

void Coroutiner::Stop() {
    if (m_Done) return;
    // Set before the host is destroyed, so that a further call to Stop returns at the top.
    m_Done = true;
    m_Paused = false;
    if (Node* host = m_Host.Get()) {
        if (Scene* scene = Scene::Current()) scene->Destroy(host);
    }
}

}  // namespace qv
