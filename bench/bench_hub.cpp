// Cost of one hub delivery: a message reaching 50 commands, 50 view components and 50
// listeners, each registered for three names. Target: under 2 microseconds per message.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/hub/Command.h"
#include "core/hub/Facade.h"
#include "core/hub/View.h"
#include "platform/scene/Scene.h"

namespace {

using namespace qv;

// The benchmarks time Facade::SendMessage against a hub that HubFixture fills and later resets.
// Receivers of all three kinds do nothing but raise the shared g_received, so the loops measure
// delivery rather than work done on arrival. The fixture must outlive the loop, because the hub
// holds delegates bound to its listeners.
int g_received = 0;

class BenchCommand : public Command {
public:
    void Execute(IMessage&) override { ++g_received; }
};

class BenchView : public View {
public:
    void OnMessage(IMessage&) override { ++g_received; }
};

struct BenchListener {
    void OnMessage(IMessage&) { ++g_received; }
};

/// A scene with `perKind` receivers of each kind registered for the benchmark's message.
class HubFixture {
public:
    // The listeners are sized once here and never grow: the delegates keep pointers to the
    // elements, which a reallocation would leave dangling.
    explicit HubFixture(int perKind) : m_listeners(static_cast<size_t>(perKind)) {
        Facade::ResetForTests();
        m_scene.MakeCurrent();
        Facade& hub = Singleton<Facade>::Current();
        const std::vector<std::string> names = {"Sound_Sfx", "Bench_Message", "Language_Switch"};
        for (int i = 0; i < perKind; ++i) {
            hub.RegisterCommand(std::make_shared<BenchCommand>(), names);
            auto* view = m_scene.CreateNode("view" + std::to_string(i))->AddComponent<BenchView>();
            view->RegisterMessage(view, names);
            for (const std::string& name : names)
                hub.RegisterListener(name, DelMessageDelivery::Bind(&m_listeners[static_cast<size_t>(i)],
                                                                    &BenchListener::OnMessage));
        }
    }
    // A destructor's body runs before the members are destroyed, so the hub is reset while the
    // scene and the bound listeners still exist.
    ~HubFixture() { Facade::ResetForTests(); }

private:
    Scene m_scene;
    std::vector<BenchListener> m_listeners;
};

void BM_DeliverNameOnly(benchmark::State& state) {
    HubFixture fixture(static_cast<int>(state.range(0)));
    Facade& hub = Singleton<Facade>::Current();
    const std::string name = "Bench_Message";
    // The counter is global and the library may call this function several times while it picks an
    // iteration count, so earlier deliveries must be cleared.
    g_received = 0;
    for (auto _ : state) hub.SendMessage(name);
    // Checks that delivery was complete: 50 of each of the three kinds should give 150.
    state.counters["receivers_per_message"] =
        benchmark::Counter(static_cast<double>(g_received) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_DeliverNameOnly)->Arg(50);

void BM_DeliverWithStringBody(benchmark::State& state) {
    HubFixture fixture(static_cast<int>(state.range(0)));
    Facade& hub = Singleton<Facade>::Current();
    const std::string name = "Bench_Message";
    const std::string body = "LevelPortraitGame";
    for (auto _ : state) hub.SendMessage(name, body);
}
BENCHMARK(BM_DeliverWithStringBody)->Arg(50);

// The 150 receivers are registered under other names, so this times a lookup that finds none.
void BM_DeliverToNobody(benchmark::State& state) {
    HubFixture fixture(50);
    Facade& hub = Singleton<Facade>::Current();
    const std::string name = "Unregistered_Name";
    for (auto _ : state) hub.SendMessage(name);
}
BENCHMARK(BM_DeliverToNobody);

}  // namespace
