#pragma once
// UILoading: the start-up loading screen. It is opened from the built-in resources before any
// package is read, fills its bar in one second and moves on once two things have happened:
// start-up reported "sucess" with the bar full, and the loading animation raised an event
// (two animation events are enough too). Then a saved player goes to the home screen and a new
// one to the gender choice.
//
// The widgets "Load/zh" and "Load/en" (one per language, the other is hidden) play "animation"
// first, whose event at the end of the first bounce is the gate's early call; each event
// switches to the looping "rand1", which raises no events of its own, so the second call
// normally comes from the full bar.

#include "platform/anim/AnimSignal.h"
#include "platform/scene/Object.h"
#include "screens/NodePaths.h"
#include "ui/UIPanel.h"

namespace qv {

class Slider;
class SkeletonGraphic;

class UILoading : public UIPanel {
public:
    /// The nodes this screen looks up in its template ("UILoading").
    static constexpr NodePath kNodePaths[] = {
        {"ProgressBar", NodeNeed::Slider},
        {"Load/zh", NodeNeed::Animation},
        {"Load/en", NodeNeed::Animation},
    };

    Ref<Slider> bar;
    float CurrentValue = 0;
    /// Start-up reported that its loading succeeded.
    bool over = false;
    Ref<SkeletonGraphic> load_zh;
    Ref<SkeletonGraphic> load_en;
    bool chinese = false;
    /// The gate's first call has happened.
    bool enter = false;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnMessage(IMessage& message) override;

    /// The two-call gate: the first call only arms it, a later one moves on (once).
    void Over();

private:
    void UseSavedSettings();
    void MoveOn();
    SkeletonGraphic* VisibleWidget() const;

    bool m_movedOn = false;
    AnimSignal<>::Id m_eventListener = 0;
};

}  // namespace qv
