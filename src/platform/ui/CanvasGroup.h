#pragma once
// CanvasGroup: fades, disables or lets pointers through a whole subtree of widgets.
//
// The groups on a node and its ancestors combine: alphas multiply, and the subtree is
// interactable (widgets react) and blocks raycasts (is hit) only when every group says so. A
// group that ignores parent groups starts the combination afresh. Disabled groups count not.

#include "platform/scene/Component.h"

namespace qv {

class Node;

class CanvasGroup : public Component {
public:
    float m_Alpha = 1;
    bool m_Interactable = true;
    bool m_BlocksRaycasts = true;
    bool m_IgnoreParentGroups = false;

    struct Effect {
        float alpha = 1;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    /// What the groups on `node` and above do to it.
    static Effect EffectOn(const Node& node);
};

}  // namespace qv
