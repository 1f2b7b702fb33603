#pragma once
// AnimatedAlpha: the opacity (0..1) that animations give a node, kept on the node until the
// interface layer draws it. Animations write opacity through WriteAlpha(); the interface layer
// can point that at its own widgets with SetAlphaWriter() (for instance, the colour of a
// Graphic), and then nothing else needs to change.

#include "platform/scene/Component.h"

namespace qv {

class Node;

class AnimatedAlpha : public Component {
public:
    float m_Alpha = 1;

    float Alpha() const { return m_Alpha; }
    void SetAlpha(float alpha) { m_Alpha = alpha < 0 ? 0 : alpha > 1 ? 1 : alpha; }
};

using AlphaWriter = void (*)(Node& node, float alpha);

/// Sets the opacity of `node` (by default through its AnimatedAlpha, added when missing).
void WriteAlpha(Node& node, float alpha);
/// Replaces how opacity is written; null restores the default.
void SetAlphaWriter(AlphaWriter writer);

}  // namespace qv
