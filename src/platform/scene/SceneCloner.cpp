/*
 * Deep-copies a node tree in two passes. CopyStructure first builds the nodes with their placement
 * and fresh components, recording old-to-new pairs in the CloneMap. Clone then copies the
 * registered fields, handing that map to the copy function of each one. The split matters because
 * a field may refer to a node or component that the walk reaches later, which has no counterpart
 * until the structure is complete.
 */
#include "platform/scene/SceneCloner.h"

#include "platform/app/Log.h"
#include "platform/scene/ComponentRegistry.h"

namespace qv {

struct SceneCloner::PendingCopy {
    const Component* source;
    Component* copy;
    const ComponentType* type;
};

std::unique_ptr<Node> SceneCloner::CopyStructure(const Node& src, CloneMap& map,
                                                 std::vector<PendingCopy>& pending) {
    auto node = std::make_unique<Node>(src.Name());
    node->SetTag(src.Tag());
    node->SetLayer(src.Layer());
    node->SetLocalPosition(src.LocalPosition());
    node->SetLocalRotation(src.LocalRotation());
    node->SetLocalScale(src.LocalScale());
    if (!src.ActiveSelf()) node->SetActive(false);
    map.Add(&src, node.get());
    node->m_components.reserve(src.Components().size());
    node->m_children.reserve(src.Children().size());
    const auto& registry = ComponentRegistry::Instance();
    for (auto& c : src.Components()) {
        // Components and children already being destroyed are skipped, so they never enter the
        // map.
        if (c->IsBeingDestroyed()) continue;
        const ComponentType* type = registry.TypeOf(*c);
        if (!type || !type->create) {
            Log::Error("SceneCloner.Clone: component " + registry.NameOf(*c) + " on '" + src.Path() +
                       "' is not registered and was not copied");
            continue;
        }
        Component* copy = node->AddComponent(type->create());  // detached: no steps run
        map.Add(c.get(), copy);
        pending.push_back({c.get(), copy, type});
    }
    for (auto& child : src.Children()) {
        if (child->IsBeingDestroyed()) continue;
        node->AddChild(CopyStructure(*child, map, pending));
    }
    return node;
}

std::unique_ptr<Node> SceneCloner::Clone(const Node& original) {
    CloneMap map;
    map.Reserve(64);
    std::vector<PendingCopy> pending;
    pending.reserve(64);
    auto root = CopyStructure(original, map, pending);
    map.Seal();
    const auto& registry = ComponentRegistry::Instance();
    for (auto& p : pending) {
        // Written straight to the member, so SetEnabled does not run on the copy.
        p.copy->m_enabled = p.source->m_enabled;
        for (const FieldInfo* f : registry.AllFields(*p.type)) f->copy(*p.source, *p.copy, map);
    }
    return root;
}

}  // namespace qv
