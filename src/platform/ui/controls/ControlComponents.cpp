/*
 * Binds the names that templates use to the control types and their members. There is one Register
 * call per control, giving the type, its base, its name and, where it has any, a list of named
 * fields. A derived control lists only the fields it adds to its base.
 */
#include "platform/ui/controls/ControlComponents.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"
#include "platform/ui/RectTransform.h"
#include "platform/anim/Animator.h"
#include "platform/ui/controls/Carousel.h"
#include "platform/ui/controls/Popup.h"
#include "platform/ui/controls/ProgressBar.h"
#include "platform/ui/controls/SpriteReplace.h"
#include "platform/ui/controls/Toggles.h"
#include "platform/ui/controls/TouchButton.h"

namespace qv {

void RegisterControlComponents() {
    auto& r = ComponentRegistry::Instance();
    using T = TouchButton;
    // Fields are bound by member pointer, so renaming a member without updating this list fails to
    // compile, while a misspelt string does not. The string is the name seen from outside and may
    // differ from the member, as "Animator" does from m_Animator.
    r.Register<TouchButton, Component>("TouchButton",
        {Field("Enable", &T::Enable), Field("DisabledSprite", &T::DisabledSprite),
         Field("PressedSprite", &T::PressedSprite), Field("HighlightedSprite", &T::HighlightedSprite),
         Field("DisabledChangeColor", &T::DisabledChangeColor), Field("PressedChangeColor", &T::PressedChangeColor),
         Field("HighlightedChangeColor", &T::HighlightedChangeColor), Field("DisabledColor", &T::DisabledColor),
         Field("PressedColor", &T::PressedColor), Field("HighlightedColor", &T::HighlightedColor),
         Field("PressedOpacity", &T::PressedOpacity), Field("IdleOpacity", &T::IdleOpacity),
         Field("DisabledOpacity", &T::DisabledOpacity), Field("PressedFirstTimeDelay", &T::PressedFirstTimeDelay),
         Field("ReleasedDelay", &T::ReleasedDelay), Field("BufferDuration", &T::BufferDuration),
         Field("Animator", &T::m_Animator), Field("IdleAnimationParameterName", &T::IdleAnimationParameterName),
         Field("DisabledAnimationParameterName", &T::DisabledAnimationParameterName),
         Field("PressedAnimationParameterName", &T::PressedAnimationParameterName)});
    // TouchButton, the second template argument, is the base and is registered above with the
    // button's fields; only InitialState is added.
    r.Register<Switch, TouchButton>("Switch", {Field("InitialState", &Switch::InitialState)});
    r.Register<Checkbox, TouchButton>("Checkbox");
    r.Register<SpriteReplace, Component>("SpriteReplace",
                              {Field("OnSprite", &SpriteReplace::OnSprite), Field("OffSprite", &SpriteReplace::OffSprite),
                               Field("StartsOn", &SpriteReplace::StartsOn)});
    // Radio builds on SpriteReplace, not on TouchButton, so its inherited fields are OnSprite,
    // OffSprite and StartsOn.
    r.Register<Radio, SpriteReplace>("Radio", {Field("GroupName", &Radio::GroupName)});
    // Based directly on Component despite the similar name, so the on and off sprites of
    // SpriteReplace are not among its fields.
    r.Register<SpriteReplaceCycle, Component>("SpriteReplaceCycle",
                                   {Field("Sprites", &SpriteReplaceCycle::Sprites),
                                    Field("StartIndex", &SpriteReplaceCycle::StartIndex)});
    using P = ProgressBar;
    // BarProgress is listed beside the settings, but ProgressBar::Update turns it into a fill
    // target only while AutoUpdating is set. Otherwise the bar stays empty until UpdateBar is
    // called.
    r.Register<ProgressBar, Component>("ProgressBar",
        {Field("StartValue", &P::StartValue), Field("EndValue", &P::EndValue), Field("BarDirection", &P::BarDirection),
         Field("FillMode", &P::FillMode), Field("LerpForegroundBar", &P::LerpForegroundBar),
         Field("LerpForegroundBarSpeed", &P::LerpForegroundBarSpeed), Field("Delay", &P::Delay),
         Field("LerpDelayedBar", &P::LerpDelayedBar), Field("LerpDelayedBarSpeed", &P::LerpDelayedBarSpeed),
         Field("DelayedBar", &P::DelayedBar), Field("ForegroundBar", &P::ForegroundBar),
         Field("BumpScaleOnChange", &P::BumpScaleOnChange), Field("BumpDuration", &P::BumpDuration),
         Field("ChangeColorWhenBumping", &P::ChangeColorWhenBumping), Field("BumpColor", &P::BumpColor),
         Field("BumpAnimationCurve", &P::BumpAnimationCurve),
         Field("BumpColorAnimationCurve", &P::BumpColorAnimationCurve), Field("AutoUpdating", &P::AutoUpdating),
         Field("BarProgress", &P::BarProgress), Field("PlayerID", &P::PlayerID)});
    // CurrentIndex picks the element the row starts at, as Carousel::Start places the content from
    // it. The element count, width and spacing are measured there too, so they are not fields.
    r.Register<Carousel, Component>("Carousel",
                         {Field("Content", &Carousel::Content), Field("LeftButton", &Carousel::LeftButton),
                          Field("RightButton", &Carousel::RightButton), Field("CurrentIndex", &Carousel::CurrentIndex),
                          Field("Pagination", &Carousel::Pagination),
                          Field("ThresholdInPercent", &Carousel::ThresholdInPercent),
                          Field("MoveDuration", &Carousel::MoveDuration), Field("InitialFocus", &Carousel::InitialFocus)});
    // With CurrentlyOpen set to true, Popup::Open returns early without firing its trigger, and
    // the first call that acts is Close.
    r.Register<Popup, Component>("Popup",
                      {Field("CurrentlyOpen", &Popup::CurrentlyOpen), Field("FaderOpenDuration", &Popup::FaderOpenDuration),
                       Field("FaderCloseDuration", &Popup::FaderCloseDuration),
                       Field("FaderOpacity", &Popup::FaderOpacity)});
}

}  // namespace qv
