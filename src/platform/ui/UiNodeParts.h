#pragma once
// The interface components of one node, sorted by kind and remembered on its RectTransform, so
// that the frame's passes (layout, hit testing, drawing) do not cast every component of every
// node each time. The record is checked against the node's component list by instance ids
// (never reused) and made again whenever the list changed.

#include <cstdint>
#include <vector>

namespace qv {

class CanvasGroup;
class ContentSizeFitter;
class Graphic;
class IRaycastFilter;
class LayoutGroup;
class Node;
class RectMask2D;
class RectTransform;

struct UiNodeParts {
    std::vector<Graphic*> graphics;
    std::vector<CanvasGroup*> groups;
    std::vector<LayoutGroup*> layoutGroups;
    std::vector<ContentSizeFitter*> fitters;
    std::vector<const IRaycastFilter*> filters;
    RectMask2D* mask = nullptr;

    std::vector<uint64_t> ids;  ///< the node's components when this was made
};

/// The node's interface components (an empty record for a node without a RectTransform).
const UiNodeParts& PartsOf(const Node& node);

}  // namespace qv
