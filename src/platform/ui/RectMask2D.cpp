/*
 * Gives the mask's node a RectTransform if it lacks one.
 */
#include "platform/ui/RectMask2D.h"

#include "platform/scene/Node.h"
#include "platform/ui/RectTransform.h"

namespace qv {

void RectMask2D::Awake() { RectTransform::Ensure(*GetNode()); }

}  // namespace qv
