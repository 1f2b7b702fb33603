/*
 * Finds the nodes that clips animate and puts them in a pose. AnimTargets::For binds a clip on
 * first use and returns one target per channel; ApplyPose walks targets and channels with one
 * index, so both must keep the same order. The returned pointer holds only until a later call
 * binds another clip or Reset clears the list.
 */
#include "platform/anim/AnimPose.h"

#include "platform/anim/AnimatedAlpha.h"
#include "platform/app/Log.h"
#include "platform/scene/Node.h"

namespace qv {

AnimTarget* AnimTargets::For(const AnimClipSet& clips, size_t index, Node& root) {
    if (m_first.size() < clips.Count()) m_first.resize(clips.Count(), -1);
    if (m_first[index] < 0) {
        m_first[index] = static_cast<int>(m_targets.size());
        const AnimClip& clip = clips.At(index);
        for (const auto& channel : clip.channels) {
            Node* target = channel.target.empty() ? &root : root.Find(channel.target);
            if (!target)
                Log::Warning("Animation '" + clip.name + "' on '" + root.Name() + "': no node '" + channel.target +
                             "'; its " + AnimPropertyName(channel.property) + " keys are left out");
            // Pushed even when null, so that targets[i] still belongs to channels[i].
            m_targets.push_back({target});
        }
    }
    return m_targets.data() + m_first[index];
}

void ApplyPose(const AnimClip& clip, AnimTarget* targets, float time) {
    for (size_t i = 0; i < clip.channels.size(); ++i) {
        Node* node = targets[i].node.Get();
        if (!node) continue;
        const AnimChannel& channel = clip.channels[i];
        const Vec3 v = channel.Sample(time);
        switch (channel.property) {
            case AnimProperty::Active:
                // Calls SetActive only when the visibility really changes, not on every frame.
                if (node->ActiveSelf() != (v.x != 0)) node->SetActive(v.x != 0);
                break;
            case AnimProperty::Scale: node->SetLocalScale(v); break;
            case AnimProperty::Alpha: WriteAlpha(*node, v.x); break;
        }
    }
}

}  // namespace qv
