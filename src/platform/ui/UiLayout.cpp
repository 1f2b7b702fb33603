/*
 * Runs three walks over a tree in a fixed order: Place, Fit, then Arrange. Fitting can change
 * sizes after the first placement, so Arrange places each rectangle again before that node's
 * layout groups run. An inactive child is skipped together with everything below it.
 */
#include "platform/ui/UiLayout.h"

#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiNodeParts.h"

namespace qv {

namespace {

void Place(Node& node) {
    if (const RectTransform* rt = RectTransform::Of(&node)) rt->PlaceInParent();
    for (auto& child : node.Children())
        if (child->ActiveInHierarchy()) Place(*child);
}

// Recursion comes before the node's own fitters, so a parent is fitted to sizes its children have
// already settled on.
void Fit(Node& node) {
    for (auto& child : node.Children())
        if (child->ActiveInHierarchy()) Fit(*child);
    for (ContentSizeFitter* fitter : PartsOf(node).fitters)
        if (fitter->IsActiveAndEnabled()) fitter->Fit();
}

void Arrange(Node& node) {
    if (const RectTransform* rt = RectTransform::Of(&node)) rt->PlaceInParent();
    for (LayoutGroup* group : PartsOf(node).layoutGroups)
        if (group->IsActiveAndEnabled()) group->ApplyLayout();
    for (auto& child : node.Children())
        if (child->ActiveInHierarchy()) Arrange(*child);
}

}  // namespace

void UpdateLayoutsBelow(Node& root) {
    if (const RectTransform* rt = RectTransform::Of(&root)) rt->UpdatePlacement();
    Place(root);
    Fit(root);
    Arrange(root);
}

void UpdateLayouts(Scene& scene) {
    for (Canvas* canvas : Canvas::RootCanvases(scene)) UpdateLayoutsBelow(*canvas->GetNode());
}

}  // namespace qv
