#include "platform/anim/AnimatedAlpha.h"

#include "platform/scene/Node.h"

namespace qv {

namespace {

void WriteToComponent(Node& node, float alpha) {
    auto* holder = node.GetComponent<AnimatedAlpha>();
    if (!holder) holder = node.AddComponent<AnimatedAlpha>();
    holder->SetAlpha(alpha);
}

AlphaWriter g_writer = &WriteToComponent;

}  // namespace

void WriteAlpha(Node& node, float alpha) { g_writer(node, alpha); }

void SetAlphaWriter(AlphaWriter writer) { g_writer = writer ? writer : &WriteToComponent; }

}  // namespace qv
