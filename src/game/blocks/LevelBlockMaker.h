#pragma once
// LevelBlockMaker: the level's supply. The tray offers the level's own list of blocks in the
// order the level gives, until the list is used up; a block that is lost (fallen below the
// ground, pushed into a wall) goes back to the head of the list and is offered again first.

#include <list>
#include <map>
#include <memory>
#include <string>

#include "core/hub/DelMessageDelivery.h"
#include "game/blocks/BlockMaker.h"

namespace qv {

class IMessage;

class LevelBlockMaker : public BlockMaker {
public:
    /// Listens for lost blocks (DestoryBlock) for as long as it exists.
    LevelBlockMaker(std::vector<Node*> slots, const BlockTemplateList& objects);
    ~LevelBlockMaker() override;

    /// The level to offer, its own templates (newer ones replace older ones of the same name)
    /// and its identifier; then starts over.
    void SetLevel(const LevelInfo& level, const BlockTemplateList& objects, const std::string& levelId);
    /// With `reset`, every slot takes the next entry; otherwise only the empty ones.
    void Maker(bool reset) override;
    /// The full list again, and every slot refilled from its head.
    void Reset() override;
    /// Nothing left to offer, nothing in the tray and nothing being dragged.
    bool Over() override;
    /// A lost block's entry goes back to the head of the list.
    void ResetBlock(IMessage& message);

    const std::list<BlockInfo>& Fixations() const { return fixations; }

private:
    DelMessageDelivery Listener();

    LevelInfo level;
    std::map<std::string, std::shared_ptr<Node>> specialPrefabs;
    std::list<BlockInfo> fixations;
};

}  // namespace qv
