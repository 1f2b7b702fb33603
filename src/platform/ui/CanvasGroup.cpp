/*
 * Walks from a node up through its ancestors and folds the enabled groups it meets into one
 * Effect.
 */
#include "platform/ui/CanvasGroup.h"

#include <algorithm>

#include "platform/scene/Node.h"

namespace qv {

CanvasGroup::Effect CanvasGroup::EffectOn(const Node& node) {
    Effect e;
    for (const Node* n = &node; n; n = n->Parent()) {
        bool stop = false;
        for (auto& c : n->Components()) {
            auto* g = dynamic_cast<const CanvasGroup*>(c.get());
            if (!g || !g->Enabled() || g->IsBeingDestroyed()) continue;
            e.alpha *= std::clamp(g->m_Alpha, 0.0f, 1.0f);
            e.interactable = e.interactable && g->m_Interactable;
            e.blocksRaycasts = e.blocksRaycasts && g->m_BlocksRaycasts;
            // Only noted here: the node's remaining components are still visited, so other groups
            // beside this one count too.
            stop = stop || g->m_IgnoreParentGroups;
        }
        if (stop) break;
    }
    return e;
}

}  // namespace qv
