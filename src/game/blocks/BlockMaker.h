#pragma once
// BlockMaker: keeps the three tray slots filled. The base fills every empty slot with a block
// made from a randomly chosen common template, without end (free mode); the level maker
// offers the level's own list instead.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/levels/LevelInfo.h"
#include "platform/scene/Math.h"
#include "platform/scene/Object.h"

namespace qv {

class MoveBlock;
class Node;

using BlockTemplateList = std::vector<std::shared_ptr<Node>>;

class BlockMaker {
public:
    /// The tray slots in order 0, 1, 2, and the templates it may make blocks from (a later
    /// template of an earlier one's name replaces it).
    BlockMaker(std::vector<Node*> slots, const BlockTemplateList& objects);
    virtual ~BlockMaker() = default;
    BlockMaker(const BlockMaker&) = delete;
    BlockMaker& operator=(const BlockMaker&) = delete;

    /// Fills the empty slots (`reset` is for the level maker).
    virtual void Maker(bool reset);
    /// Starts over; nothing for the free supply.
    virtual void Reset() {}
    /// Nothing more to give; never for the free supply.
    virtual bool Over() { return false; }

    /// Makes one block from `original` in `slot`; null when it cannot be made.
    MoveBlock* CreateBlock(const Node& original, Node* slot, std::shared_ptr<BlockInfo> info);

    const std::vector<std::string>& PrefabNames() const { return m_Prefab; }
    int Index() const { return m_Index; }
    /// The slot holds no block.
    static bool SlotEmpty(Node* slot);

protected:
    Vec2 m_Speed;
    float m_Scale = 0;
    int m_Index = 0;
    std::vector<Ref<Node>> m_Pos;
    Ref<Node> m_Pool;
    std::vector<std::string> m_Prefab;
    std::map<std::string, std::shared_ptr<Node>> m_Prefabs;
    std::string id;
    std::shared_ptr<Node> magic;
};

/// The free-mode supply: the common templates (the field leaves out "square2").
class FreeBlockMaker : public BlockMaker {
public:
    using BlockMaker::BlockMaker;
};

}  // namespace qv
