/*
 * Describes SkeletonGraphic and Animator to the component registry, each under a name and with
 * Component as its base. Each Field pairs a setting's name with the member that holds it. The
 * quoted names are separate from the member pointers, so renaming a member in code does not rename
 * the setting.
 */
#include "platform/anim/AnimComponents.h"

#include "platform/anim/Animator.h"
#include "platform/anim/SkeletonGraphic.h"
#include "platform/scene/ComponentRegistry.h"

namespace qv {

void RegisterAnimComponents() {
    auto& registry = ComponentRegistry::Instance();
    registry.Register<SkeletonGraphic, Component>("SkeletonGraphic",
        {Field("m_Clips", &SkeletonGraphic::m_Clips),
         Field("m_StartingAnimation", &SkeletonGraphic::m_StartingAnimation),
         Field("m_StartingLoop", &SkeletonGraphic::m_StartingLoop),
         Field("m_TimeScale", &SkeletonGraphic::m_TimeScale),
         Field("m_UnscaledTime", &SkeletonGraphic::m_UnscaledTime)});
    registry.Register<Animator, Component>("Animator",
        {Field("m_Clips", &Animator::m_Clips), Field("m_Parameters", &Animator::m_Parameters),
         Field("m_Transitions", &Animator::m_Transitions), Field("m_DefaultState", &Animator::m_DefaultState),
         Field("m_Speed", &Animator::m_Speed), Field("m_UnscaledTime", &Animator::m_UnscaledTime)});
}

}  // namespace qv
