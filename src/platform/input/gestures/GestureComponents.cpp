/*
 * Describes the three gesture component types to the shared ComponentRegistry, pairing each type
 * and its listed fields with string names.
 */
#include "platform/input/gestures/GestureComponents.h"

#include "platform/input/gestures/DragRecognizer.h"
#include "platform/input/gestures/FingerUpDetector.h"
#include "platform/input/gestures/ScreenRaycaster.h"
#include "platform/scene/ComponentRegistry.h"

namespace qv {

// The names are literals separate from the member pointers, so renaming a C++ member leaves its
// registered name unchanged. Taking those pointers here also requires the listed members to be
// accessible from outside their classes.
void RegisterGestureComponents() {
    auto& registry = ComponentRegistry::Instance();
    registry.Register<ScreenRaycaster, Component>("ScreenRaycaster",
                                       {Field("m_IgnoreLayerMask", &ScreenRaycaster::m_IgnoreLayerMask),
                                        Field("m_Camera", &ScreenRaycaster::m_Camera)});
    registry.Register<DragRecognizer, Component>("DragRecognizer",
                                      {Field("m_MoveTolerance", &DragRecognizer::m_MoveTolerance),
                                       Field("m_Raycaster", &DragRecognizer::m_Raycaster)});
    registry.Register<FingerUpDetector, Component>("FingerUpDetector",
                                        {Field("m_Raycaster", &FingerUpDetector::m_Raycaster)});
}

}  // namespace qv
