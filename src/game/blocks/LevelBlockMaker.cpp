/*
 * Supplies blocks from a level's ordered list instead of at random. SetLevel stores the level and
 * its special templates, then Reset copies the list into fixations and refills the tray; Maker
 * takes entries from the front. A DestoryBlock message carrying a BlockInfo puts that entry back,
 * and Over reports when list, tray and hand are all empty.
 */
#include "game/blocks/LevelBlockMaker.h"

#include "core/hub/Facade.h"
#include "core/hub/GameField.h"
#include "core/hub/Singleton.h"
#include "game/blocks/MoveBlock.h"
#include "platform/app/Log.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

namespace qv {

LevelBlockMaker::LevelBlockMaker(std::vector<Node*> slots, const BlockTemplateList& objects)
    : BlockMaker(std::move(slots), objects) {
    Singleton<Facade>::Current().RegisterListener(GameField::DestoryBlock, Listener());
}

// The facade would otherwise keep a delegate bound to a destroyed maker; Listener builds the same
// binding for registering and removing.
LevelBlockMaker::~LevelBlockMaker() { Singleton<Facade>::Current().RemoveListener(GameField::DestoryBlock, Listener()); }

DelMessageDelivery LevelBlockMaker::Listener() { return DelMessageDelivery::Bind(this, &LevelBlockMaker::ResetBlock); }

void LevelBlockMaker::SetLevel(const LevelInfo& info, const BlockTemplateList& objects, const std::string& levelId) {
    id = levelId;
    level = info;
    for (const auto& object : objects)
        if (object) specialPrefabs[object->Name()] = object;
    // Must come last, as it reads the level and the templates stored above.
    Reset();
}

void LevelBlockMaker::Reset() {
    fixations.assign(level.fixation.begin(), level.fixation.end());
    for (auto& pos : m_Pos) {
        Node* slot = pos.Get();
        if (!slot || slot->ChildCount() == 0) continue;
        if (Scene* scene = slot->GetScene()) {
            Node* block = slot->GetChild(0);
            // Out of the slot at once, so the refill below sees it empty; freed at the end of the frame.
            block->SetParent(nullptr, false);
            block->SetActive(false);
            scene->Destroy(block);
        }
    }
    Maker(true);
}

void LevelBlockMaker::Maker(bool reset) {
    if (m_Prefabs.empty()) return;
    for (auto& pos : m_Pos) {
        Node* slot = pos.Get();
        if (!slot || (!reset && !SlotEmpty(slot)) || fixations.empty()) continue;
        auto entry = std::make_shared<BlockInfo>(fixations.front());
        // The entry is used up before its template is looked up, so an unknown name is logged and
        // skipped, and this slot stays empty until a later call.
        fixations.pop_front();
        const Node* original = nullptr;
        // A special template wins over a common one of the same name.
        if (auto it = specialPrefabs.find(entry->block); it != specialPrefabs.end()) original = it->second.get();
        else if (auto common = m_Prefabs.find(entry->block); common != m_Prefabs.end()) original = common->second.get();
        if (!original) {
            Log::Error("---------------------------------    " + entry->block);
            continue;
        }
        CreateBlock(*original, slot, entry);
    }
}

void LevelBlockMaker::ResetBlock(IMessage& message) {
    const BlockInfo* info = message.BodyAs<BlockInfo>();
    if (!info) return;
    // The lost block is offered next: with B and C waiting, losing A gives A, B, C, and the first
    // empty slot receives A.
    fixations.push_front(*info);
    Maker(false);
}

bool LevelBlockMaker::Over() {
    // A block in hand has not been settled yet, so the supply is not over even with an empty list.
    if (!fixations.empty() || MoveBlock::Shared().Moving) return false;
    for (auto& pos : m_Pos)
        if (!SlotEmpty(pos.Get())) return false;
    return true;
}

}  // namespace qv
