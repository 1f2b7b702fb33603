/*
 * Sorts a node's components by interface kind and serves that record until the component list
 * changes. PartsOf finds the record on the node's RectTransform, StillTheSame compares it with the
 * current components, and Sort rebuilds it when they differ.
 */
#include "platform/ui/UiNodeParts.h"

#include "platform/scene/Node.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"

namespace qv {

namespace {

// Order counts as well as membership: swapping two components changes the id sequence and forces a
// rebuild.
bool StillTheSame(const Node& node, const UiNodeParts& parts) {
    const auto& components = node.Components();
    if (components.size() != parts.ids.size()) return false;
    for (size_t i = 0; i < components.size(); ++i)
        if (components[i]->InstanceId() != parts.ids[i]) return false;
    return true;
}

void Sort(const Node& node, UiNodeParts& parts) {
    parts = {};
    for (auto& c : node.Components()) {
        parts.ids.push_back(c->InstanceId());
        Component* raw = c.get();
        if (auto* g = dynamic_cast<Graphic*>(raw)) parts.graphics.push_back(g);
        else if (auto* group = dynamic_cast<CanvasGroup*>(raw)) parts.groups.push_back(group);
        else if (auto* layout = dynamic_cast<LayoutGroup*>(raw)) parts.layoutGroups.push_back(layout);
        else if (auto* fitter = dynamic_cast<ContentSizeFitter*>(raw)) parts.fitters.push_back(fitter);
        else if (auto* mask = dynamic_cast<RectMask2D*>(raw); mask && !parts.mask) parts.mask = mask;
        // Tested apart from the chain above, because a component can be a graphic, say, and a
        // raycast filter at once.
        if (auto* filter = dynamic_cast<const IRaycastFilter*>(raw)) parts.filters.push_back(filter);
    }
}

}  // namespace

const UiNodeParts& PartsOf(const Node& node) {
    static const UiNodeParts kNone;
    const RectTransform* rt = RectTransform::Of(&node);
    if (!rt) return kNone;
    UiNodeParts& parts = rt->CachedParts();
    if (!StillTheSame(node, parts)) Sort(node, parts);
    return parts;
}

}  // namespace qv
