#pragma once
// SceneCloner: deep copies of node trees for Instantiate. The copy keeps names, tags, layers,
// active flags, placement and every component with its registered settings; references inside
// the original tree are pointed at the copy. The copy is detached: the caller places it.

#include <memory>
#include <vector>

#include "platform/scene/Node.h"

namespace qv {

class SceneCloner {
public:
    /// Components of unregistered types are left out (with a log line).
    static std::unique_ptr<Node> Clone(const Node& original);

private:
    struct PendingCopy;
    static std::unique_ptr<Node> CopyStructure(const Node& src, class CloneMap& map,
                                               std::vector<PendingCopy>& pending);
};

}  // namespace qv
