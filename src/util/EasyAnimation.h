#pragma once
// EasyAnimationTemplateMethod and its four animations (Enlarge, Fade, Move, Rotate): small eased
// animations set up on a scene node. The base runs the drive (forward, optionally back again,
// optionally in a loop, optionally reversed) and calls the animation's update with the eased
// progress; each animation says what the progress does to its node.
//
//   auto* pop = node->AddComponent<EasyAnimation_Enlarge>();
//   pop->easetype = EaseActionMethod::OutBack;
//   pop->isBack = true;
//   pop->Play();          // grows to full size and shrinks back, about 2 x animationTime
//
// Time is the game's scaled time. Main thread only.

#include <functional>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Math.h"
#include "platform/scene/Routine.h"
#include "util/EaseAction.h"

namespace qv {

class UiImage;

enum class PlayActionType : int32_t { On_Start = 0, On_End = 1 };

class EasyAnimationTemplateMethod : public Component {
public:
    using Action = std::function<void()>;

    // ---- settings (set on the scene node) ------------------------------------------------------
    bool isAutoPlay = false;
    bool isReverse = false;
    bool isBack = false;
    bool isLoop = false;
    EaseActionMethod easetype = EaseActionMethod::Linear;
    float animationTime = 0.25f;

    // ---- state --------------------------------------------------------------------------------
    float animationNowTime = 0;
    EaseAinmationDrive ead;
    Vec3 initPostion;
    float initRotation = 0;
    Vec3 initScale{1, 1, 1};
    float playSpeed = 1;
    bool isInit = false;
    bool isPlaying = false;

    void Play();
    void Stop();
    void ResetAndPlay();
    /// Type 0 (On_Start): called as a run starts; otherwise as it ends.
    void AddListener(Action e, int type);
    /// Removes every listener of that list (callbacks cannot be compared).
    void RemoveListener(int type);
    /// max - value when reversed, else value.
    float GetPlayValue(float value, float max) const { return isReverse ? max - value : value; }
    bool IsPlay() const { return true; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    virtual void Easy_Animation_Awake() {}
    /// Applies progress `time` (eased by the drive); false when there is nothing to animate.
    virtual bool PrimitiveOperation_UpDate(float /*time*/) { return false; }
    virtual void PrimitiveOperation_Start() {}
    /// Puts back the local scale, rotation and position captured when first enabled.
    virtual void Reset();
    /// The drive made by each animation's start: from 0 to 1 over one unit of progress.
    void UseUnitDrive() { ead = EaseAinmationDrive(1, 0, 1, easetype); }

private:
    void StartRun();
    void EndStep();
    Routine Drive();
    /// Applies raw progress `p` through the drive (not the frame Update: the drive steps it).
    bool ApplyProgress(float p) { return PrimitiveOperation_UpDate(ead.GetProgress(p)); }

    RoutineHandle m_drive;
    std::vector<Action> start_Actions;
    std::vector<Action> end_Actions;
};

/// Scales the node from nothing to the size it had (rectSize x progress).
class EasyAnimation_Enlarge : public EasyAnimationTemplateMethod {
public:
    Vec3 rectSize{1, 1, 1};

protected:
    void Easy_Animation_Awake() override;
    void PrimitiveOperation_Start() override { UseUnitDrive(); }
    bool PrimitiveOperation_UpDate(float time) override;
    void Reset() override;
};

/// Moves the node by `vector_To` from where it was when the run started.
class EasyAnimation_Move : public EasyAnimationTemplateMethod {
public:
    Vec3 vector_To{0, 0, 0};
    Vec3 nowPos;

protected:
    void PrimitiveOperation_Start() override;
    bool PrimitiveOperation_UpDate(float time) override;
    void Reset() override;
};

/// Turns the node by `incrementRotate` (Euler degrees; the z part turns it on screen).
class EasyAnimation_Rotate : public EasyAnimationTemplateMethod {
public:
    Vec3 incrementRotate{0, 0, 0};
    Vec3 lastRotation;

protected:
    void Easy_Animation_Awake() override;
    void PrimitiveOperation_Start() override { UseUnitDrive(); }
    bool PrimitiveOperation_UpDate(float time) override;
    void Reset() override;
};

/// Fades the node's image from `startAlpha` to `endAlpha`; without an image it does nothing
/// and a run ends at its first step.
class EasyAnimation_Fade : public EasyAnimationTemplateMethod {
public:
    float startAlpha = 0;
    float endAlpha = 1;
    bool isImage = false;

protected:
    void Easy_Animation_Awake() override;
    void PrimitiveOperation_Start() override { UseUnitDrive(); }
    bool PrimitiveOperation_UpDate(float time) override;
    void Reset() override;

private:
    UiImage* Image() const;
};

/// Registers the four animations with their settings, and ImageHelper, for templates.
void RegisterUtilComponents();

}  // namespace qv
