/*
 * Plays small eased animations on a scene node, one step per frame in a coroutine. The first
 * enable captures the node's pose; each pass resets the node, lets the animation prepare, then
 * turns elapsed time into a fraction, eases it and hands it to the animation's update. A natural
 * end, Stop and disabling all finish through EndStep, which sets the final pose and calls the end
 * listeners, while isPlaying keeps a second run from starting.
 */
#include "util/EasyAnimation.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"
#include "platform/scene/Time.h"
#include "platform/ui/UiImage.h"
#include "util/ObjectHelper.h"

namespace qv {

void EasyAnimationTemplateMethod::OnEnable() {
    // Captured once only: a later enable could otherwise take the pose left by a finished run as
    // the new start. Easy_Animation_Awake comes after because Rotate reads initRotation there.
    if (!isInit) {
        initPostion = GetNode()->LocalPosition();
        initRotation = GetNode()->LocalRotation();
        initScale = GetNode()->LocalScale();
        Easy_Animation_Awake();
        isInit = true;
    }
    if (isAutoPlay) ResetAndPlay();
}

void EasyAnimationTemplateMethod::OnDisable() {
    if (!isPlaying) return;
    StopRoutine(m_drive);
    EndStep();
}

void EasyAnimationTemplateMethod::Reset() {
    GetNode()->SetLocalScale(initScale);
    GetNode()->SetLocalRotation(initRotation);
    GetNode()->SetLocalPosition(initPostion);
}

void EasyAnimationTemplateMethod::ResetAndPlay() {
    Reset();
    Play();
}

void EasyAnimationTemplateMethod::Play() {
    if (!isPlaying && GetNode()->ActiveInHierarchy()) StartRun();
}

void EasyAnimationTemplateMethod::Stop() {
    if (!isPlaying) return;
    StopRoutine(m_drive);
    EndStep();
}

void EasyAnimationTemplateMethod::AddListener(Action e, int type) {
    (type == static_cast<int>(PlayActionType::On_Start) ? start_Actions : end_Actions).push_back(std::move(e));
}

void EasyAnimationTemplateMethod::RemoveListener(int type) {
    (type == static_cast<int>(PlayActionType::On_Start) ? start_Actions : end_Actions).clear();
}

void EasyAnimationTemplateMethod::StartRun() {
    // Set first, so a start listener calling Play cannot begin a second run. The list is copied
    // because a listener may change it.
    isPlaying = true;
    for (const Action& a : std::vector<Action>(start_Actions)) a();
    m_drive = StartRoutine(Drive());
}

void EasyAnimationTemplateMethod::EndStep() {
    // Where a run ends: back at the start when it turns back, else at the end (the other way
    // round when reversed).
    const bool atStart = isBack != isReverse;
    // The two flags cancel out: with both set the run ends at animationTime and progress 1, with
    // either alone at time 0 and progress 0.
    animationNowTime = isBack ? (isReverse ? animationTime : 0) : (isReverse ? 0 : animationTime);
    ApplyProgress(atStart ? 0 : 1);
    isPlaying = false;
    for (const Action& a : std::vector<Action>(end_Actions)) a();
}

Routine EasyAnimationTemplateMethod::Drive() {
    for (;;) {
        // Reset comes before PrimitiveOperation_Start because Move reads the current position as
        // its start; in a loop the node would otherwise drift further each pass.
        Reset();
        PrimitiveOperation_Start();
        animationNowTime = 0;
        playSpeed = 1;
        ApplyProgress(0);
        bool finished = false;
        while (!finished) {
            const float p = animationTime > 0 ? animationNowTime / animationTime : 1;
            const bool going = ApplyProgress(isReverse ? 1 - p : p);
            // Waiting before testing `going` makes a loop with nothing to animate give up a frame
            // each pass instead of spinning.
            co_await NextFrame{};
            if (!going) break;
            animationNowTime += Time::deltaTime() * playSpeed;
            if (isBack && GetNode()->ActiveInHierarchy()) {
                if (playSpeed > 0 && animationNowTime >= animationTime) {
                    // Just under the end, so the finishing test below does not fire at the turn:
                    // with 0.25 the way back starts at 0.24.
                    animationNowTime = animationTime - 0.01f;
                    playSpeed = -1;
                } else if (playSpeed < 0 && animationNowTime <= 0) {
                    animationNowTime = 0;
                    co_await NextFrame{};
                    finished = true;
                    continue;
                }
            } else if (playSpeed <= 0) {
                // If isBack is cleared or the node goes inactive on the way back, time must count
                // up again, or it would never reach animationTime.
                playSpeed = 1;
            }
            if (animationNowTime >= animationTime) {
                co_await NextFrame{};
                finished = true;
            }
        }
        // A loop skips EndStep, so end listeners are not called between passes and isPlaying stays
        // true.
        if (isLoop) continue;
        EndStep();
        co_await NextFrame{};
        co_return;
    }
}

void EasyAnimation_Enlarge::Easy_Animation_Awake() { rectSize = GetNode()->LocalScale(); }

bool EasyAnimation_Enlarge::PrimitiveOperation_UpDate(float time) {
    GetNode()->SetLocalScale(rectSize * time);
    return true;
}

void EasyAnimation_Enlarge::Reset() { GetNode()->SetLocalScale(initScale); }

void EasyAnimation_Move::PrimitiveOperation_Start() {
    UseUnitDrive();
    nowPos = GetNode()->LocalPosition();
}

bool EasyAnimation_Move::PrimitiveOperation_UpDate(float time) {
    GetNode()->SetLocalPosition(nowPos + vector_To * time);
    return true;
}

void EasyAnimation_Move::Reset() { GetNode()->SetLocalPosition(initPostion); }

// Nothing here changes lastRotation afterwards, so runs turn from the same angle: from 30 by 90,
// progress 0.5 gives 75.
void EasyAnimation_Rotate::Easy_Animation_Awake() { lastRotation = {0, 0, initRotation}; }

bool EasyAnimation_Rotate::PrimitiveOperation_UpDate(float time) {
    // The scene turns nodes about the screen axis only: the z part of the Euler angles.
    GetNode()->SetLocalRotation((lastRotation + incrementRotate * time).z);
    return true;
}

void EasyAnimation_Rotate::Reset() { GetNode()->SetLocalRotation(initRotation); }

UiImage* EasyAnimation_Fade::Image() const { return GetNode()->GetComponent<UiImage>(); }

// Runs at the first enable, so the image takes startAlpha even if no run is ever played. isImage
// is set only here: an image added later is not faded.
void EasyAnimation_Fade::Easy_Animation_Awake() {
    if (UiImage* image = Image()) {
        Color c = image->GetColor();
        c.a = startAlpha;
        image->SetColor(c);
        isImage = true;
    }
}

bool EasyAnimation_Fade::PrimitiveOperation_UpDate(float time) {
    UiImage* image = Image();
    if (!isImage || !image) return false;
    Color c = image->GetColor();
    c.a = startAlpha + time * (endAlpha - startAlpha);
    image->SetColor(c);
    return true;
}

void EasyAnimation_Fade::Reset() {
    if (UiImage* image = Image(); isImage && image) {
        Color c = image->GetColor();
        c.a = startAlpha;
        image->SetColor(c);
    }
}

void RegisterUtilComponents() {
    auto& registry = ComponentRegistry::Instance();
    using Base = EasyAnimationTemplateMethod;
    // Only settings are listed; state such as nowPos or isImage is filled in at run time.
    registry.Register<Base, Component>("EasyAnimationTemplateMethod",
                            {Field("isAutoPlay", &Base::isAutoPlay), Field("isReverse", &Base::isReverse),
                             Field("isBack", &Base::isBack), Field("isLoop", &Base::isLoop),
                             Field("easetype", &Base::easetype), Field("animationTime", &Base::animationTime)});
    registry.Register<EasyAnimation_Enlarge, Base>("EasyAnimation_Enlarge");
    registry.Register<EasyAnimation_Move, Base>("EasyAnimation_Move",
                                          {Field("vector_To", &EasyAnimation_Move::vector_To)});
    registry.Register<EasyAnimation_Rotate, Base>("EasyAnimation_Rotate",
                                            {Field("incrementRotate", &EasyAnimation_Rotate::incrementRotate)});
    registry.Register<EasyAnimation_Fade, Base>("EasyAnimation_Fade",
                                          {Field("startAlpha", &EasyAnimation_Fade::startAlpha),
                                           Field("endAlpha", &EasyAnimation_Fade::endAlpha)});
    registry.Register<ImageHelper, Component>("ImageHelper");
}

}  // namespace qv
