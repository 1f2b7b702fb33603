// Animation costs per frame: 2,000 tweens, 2,000 animated widgets, 2,000 animators, and a
// whole frame holding 1,000 tweens and 1,000 widgets. The goal is under 100 us for 2,000
// updates.
#include <benchmark/benchmark.h>

#include "platform/anim/AnimComponents.h"
#include "platform/anim/Animator.h"
#include "platform/anim/SkeletonGraphic.h"
#include "platform/anim/Tween.h"
#include "platform/anim/TweenService.h"
#include "platform/scene/Frame.h"
#include "platform/scene/Scene.h"

namespace qv {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
// At 1/60 s a frame this is 60 million frames, so no tween ends and lightens the load while the
// loop is being timed.
constexpr float kForever = 1e6f;  // tweens that outlast the benchmark

// The channels find their targets by name: "A" and "B" must match the children that MakeWidgetNode
// creates, so change both together.
AnimClipSet MakeWidgetClips() {
    AnimClip clip;
    clip.name = "idle";
    clip.duration = 1;
    clip.loop = true;
    clip.channels.push_back({"A", AnimProperty::Active, {{0, {1, 0, 0}}, {0.5f, {0, 0, 0}}}});
    // Scale starts and ends at 1, so the loop joins without a jump; the alpha channel below goes
    // from 0 to 1 and snaps back at each wrap.
    clip.channels.push_back({"A", AnimProperty::Scale, {{0, {1, 1, 1}}, {0.3f, {1.2f, 1.2f, 1}}, {1, {1, 1, 1}}}});
    clip.channels.push_back({"B", AnimProperty::Alpha, {{0, {0, 0, 0}}, {1, {1, 0, 0}}}});
    // Both events lie inside the clip, away from the point where it wraps. One pass takes 60
    // frames at kFrame and passes two beats per widget.
    clip.events.push_back({0.25f, "beat", 0, 0, ""});
    clip.events.push_back({0.75f, "beat", 1, 0, ""});
    return AnimClipSet({clip});
}

/// A looping clip that shows, scales and fades two children: three channels, two events.
/// Shared by every widget, as the copies of one template share their clips.
const AnimClipSet& WidgetClips() {
    // Built on the first call, which each benchmark makes during its set-up, so building the clips
    // is not timed.
    static const AnimClipSet clips = MakeWidgetClips();
    return clips;
}

Node* MakeWidgetNode(Scene& scene, int i) {
    Node* node = scene.CreateNode("W" + std::to_string(i));
    scene.CreateNode("A", node);
    scene.CreateNode("B", node);
    return node;
}

// Spreads four kinds of tween evenly by index: 2,000 nodes get 500 of each, so the figure is an
// average over the mix.
void StartTween(Node& node, int i) {
    switch (i % 4) {
        case 0: tween::LocalMoveY(node, 10, kForever); break;
        case 1: tween::LocalMove(node, {5, 5, 0}, kForever).SetEase(Ease::Linear); break;
        case 2: tween::ScaleTo(node, {2, 2, 1}, kForever).SetEase(Ease::OutBack); break;
        default: tween::ShakeScale(node, kForever, {0.3f, 0.3f, 0}, 10, 90, true); break;
    }
}

void BM_Tweens(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Scene scene;
    scene.MakeCurrent();
    TweenService& service = TweenService::Of(scene);
    for (int i = 0; i < count; ++i) StartTween(*scene.CreateNode("N" + std::to_string(i)), i);
    Clock& clock = scene.GetClock();
    // The loop calls the tween service directly, not through RunFrame, so the frame times are set
    // here and the frame number is advanced by hand below.
    clock.frameDeltaTime = clock.unscaledDeltaTime = kFrame;
    for (auto _ : state) {
        ++clock.frameCount;
        service.AfterLateUpdate();
    }
    // Counts one item per tween per frame: 2,000 tweens in 100 us would show as 20 million items a
    // second.
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_Tweens)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);

void BM_SkeletonWidgets(benchmark::State& state) {
    RegisterAnimComponents();
    const int count = static_cast<int>(state.range(0));
    Scene scene;
    scene.MakeCurrent();
    int beats = 0;
    for (int i = 0; i < count; ++i) {
        auto* w = MakeWidgetNode(scene, i)->AddComponent<SkeletonGraphic>();
        w->SetClips(WidgetClips());
        w->GetAnimationState().SetAnimation(0, "idle", true);
        // Gives every widget a listener, so the cost of delivering events is part of the measured
        // update.
        w->GetAnimationState().Event.Add([&beats](const TrackEntry&, const AnimEvent&) { ++beats; });
    }
    scene.RunStarts();  // a component updates only after its start step
    scene.GetClock().deltaTime = kFrame;
    for (auto _ : state) scene.RunUpdates();
    // Uses the count, so the compiler cannot drop the listeners' work as unused.
    benchmark::DoNotOptimize(beats);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_SkeletonWidgets)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);

void BM_Animators(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Scene scene;
    scene.MakeCurrent();
    for (int i = 0; i < count; ++i) {
        auto* a = MakeWidgetNode(scene, i)->AddComponent<Animator>();
        a->m_Clips = WidgetClips();
        a->m_Parameters = {{"Pressed", AnimatorParameterType::Bool, 0}};
        // Pressed starts at 0 and nothing here sets it, so the condition never holds and each
        // animator stays in its looping idle clip.
        a->m_Transitions = {{"idle", "idle", {{"Pressed", AnimatorConditionMode::If, 0}}, -1}};
        // Comes after the clips, parameters and transitions are filled in, since it builds from
        // them.
        a->Rebuild();
    }
    scene.RunStarts();
    scene.GetClock().deltaTime = kFrame;
    for (auto _ : state) scene.RunUpdates();
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_Animators)->Arg(2000)->Unit(benchmark::kMicrosecond);

/// A whole frame (every step) of a scene holding 1,000 tweens and 1,000 animated widgets.
void BM_FrameWithTweensAndWidgets(benchmark::State& state) {
    // Each node carries one tween and one widget, so an argument of 2,000 makes 1,000 nodes; the
    // item count below doubles it back.
    const int half = static_cast<int>(state.range(0)) / 2;
    Scene scene;
    scene.MakeCurrent();
    TweenService::Of(scene);
    for (int i = 0; i < half; ++i) {
        Node* node = MakeWidgetNode(scene, i);
        auto* w = node->AddComponent<SkeletonGraphic>();
        w->SetClips(WidgetClips());
        w->GetAnimationState().SetAnimation(0, "idle", true);
        // The tween moves or scales the widget's root while the clip drives its children, so the
        // two do not overwrite each other.
        StartTween(*node, i);
    }
    for (auto _ : state) RunFrame(scene, kFrame);
    state.SetItemsProcessed(state.iterations() * half * 2);
}
BENCHMARK(BM_FrameWithTweensAndWidgets)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qv
