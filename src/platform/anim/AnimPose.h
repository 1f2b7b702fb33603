#pragma once
// Posing nodes from clips: AnimTargets finds, once per clip, the nodes a widget's clips animate;
// ApplyPose sets their visibility, scale and opacity for a moment of a clip.

#include <vector>

#include "platform/anim/AnimClip.h"
#include "platform/scene/Object.h"

namespace qv {

class Node;

/// One channel's node.
struct AnimTarget {
    Ref<Node> node;
};

/// The nodes of a widget's clips, found below the widget the first time each clip plays. A
/// missing node is reported once and its channel left out.
class AnimTargets {
public:
    /// The targets of clip `index`'s channels, in channel order (their node null where missing).
    AnimTarget* For(const AnimClipSet& clips, size_t index, Node& root);
    void Reset() {
        m_first.clear();
        m_targets.clear();
    }

private:
    std::vector<int> m_first;  ///< per clip: its first target, -1 until bound
    std::vector<AnimTarget> m_targets;
};

/// Puts the targets (one per channel of `clip`) in the pose of `clip` at `time` seconds.
void ApplyPose(const AnimClip& clip, AnimTarget* targets, float time);

}  // namespace qv
