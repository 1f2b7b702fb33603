/*
 * Builds playable blocks from templates and puts them into empty tray slots. The constructor
 * indexes the templates by name and loads the shared vanish effect; Maker then picks a random name
 * for each empty slot and hands the template to CreateBlock, which derived makers can also call
 * with their own choice. CreateBlock clones the template, attaches Block and MoveBlock to its
 * nodes and connects them through Initialize.
 */
#include "game/blocks/BlockMaker.h"

#include "core/hub/Facade.h"
#include "core/hub/Global.h"
#include "core/hub/Singleton.h"
#include "data/ResourceManager.h"
#include "game/blocks/Block.h"
#include "game/blocks/MoveBlock.h"
#include "platform/app/Application.h"
#include "platform/app/Log.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

namespace qv {

BlockMaker::BlockMaker(std::vector<Node*> slots, const BlockTemplateList& objects) {
    for (Node* slot : slots) m_Pos.emplace_back(slot);
    for (const auto& object : objects) {
        if (!object) continue;
        const std::string& name = object->Name();
        // Each name is listed once, so a repeated template replaces the earlier one without adding
        // a second entry to the random pick.
        if (!m_Prefabs.contains(name)) m_Prefab.push_back(name);
        m_Prefabs[name] = object;
    }
    if (auto* resources = Singleton<Facade>::Current().GetManager<ResourceManager>())
        magic = resources->LoadSync<Node>("Prefab", "ToonMagic", ResourcePath::BuiltIn);
    if (!magic) Log::Warning("BlockMaker.BlockMaker: the effect Prefab/ToonMagic is missing; blocks vanish without it");
}

bool BlockMaker::SlotEmpty(Node* slot) { return slot && slot->ChildCount() == 0; }

void BlockMaker::Maker(bool) {
    if (m_Prefabs.empty()) return;
    for (auto& pos : m_Pos) {
        Node* slot = pos.Get();
        if (!SlotEmpty(slot)) continue;
        const int pick = Application::Current()->Random().Range(0, static_cast<int>(m_Prefab.size()));
        CreateBlock(*m_Prefabs[m_Prefab[static_cast<size_t>(pick)]], slot, nullptr);
    }
}

MoveBlock* BlockMaker::CreateBlock(const Node& original, Node* slot, std::shared_ptr<BlockInfo> info) {
    Scene* scene = slot ? slot->GetScene() : nullptr;
    if (!scene) return nullptr;
    Node* block = scene->Instantiate(original, slot, false);
    // The counter is shared by all templates: "a" and then "b" become "a-0" and "b-1".
    block->SetName(original.Name() + "-" + std::to_string(m_Index++));
    block->SetLocalPosition({0, 0, 0});
    Node* body = block->Find("Block");
    Node* finger = block->Find("Move/Finger");
    if (!body || !finger) {
        Log::Error("BlockMaker.CreateBlock: the template " + original.Name() + " has no Block or Move/Finger node");
        // The copy already sits in the slot, so it is destroyed to keep a block without its parts
        // from occupying it.
        scene->Destroy(block);
        return nullptr;
    }
    Block* blockComponent = body->AddComponent<Block>();
    MoveBlock* moveBlock = finger->AddComponent<MoveBlock>();
    Node* effect = nullptr;
    if (magic) {
        // Each block owns a hidden copy of the effect, which MoveBlock receives below; it stays
        // null when the prefab did not load.
        effect = scene->Instantiate(*magic, block, false);
        effect->SetActive(false);
    }
    moveBlock->Initialize(blockComponent, slot, std::move(info), id, effect);
    Singleton<Facade>::Current().SendMessage(Global::Sound_Sfx, std::string("block_refresh"));
    return moveBlock;
}

}  // namespace qv
