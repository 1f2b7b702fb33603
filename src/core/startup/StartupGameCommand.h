#pragma once
// StartupGameCommand: runs once on Game_StartUp, after every framework manager exists. In this
// order: the saved settings and progress are read (a damaged file is set aside and the default
// record used); the language table and the fonts are read from the built-in resources and the
// saved language is made current; the level manager is added; then the packages are asked for:
// "panel" (its templates go into the configuration cache and StartUpLoading "sucess" follows),
// "music" (effect clips for the sound manager), "build" and "sprite" (sprites into the cache
// by name) and "blocks" (the block templates, kept in package order under "Blocks").
//
// The built-in steps finish before Execute returns; the packages answer on later frames in
// whatever order they finish.

#include <memory>
#include <string>
#include <vector>

#include "core/hub/Command.h"

namespace qv {

class Node;
class ResourceManager;

class StartupGameCommand : public Command {
public:
    /// Cache key of the block templates, one entry per template of the "blocks" package.
    static inline const std::string kBlocksKey = "Blocks";
    using BlockTemplates = std::vector<std::shared_ptr<Node>>;

    void Execute(IMessage& message) override;

private:
    void ReadSavedRecords();
    void LoadTexts(ResourceManager& resources);
    void LoadPackages(ResourceManager& resources);
};

}  // namespace qv
