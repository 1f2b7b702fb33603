/*
 * Fills the shared component registry with the game's types, each entry pairing a C++ class and
 * its base with the string that names it. Two of the entries also list fields, each tying a string
 * to a member pointer.
 */
#include "game/GameComponents.h"

#include "game/blocks/Block.h"
#include "game/blocks/BlockLanding.h"
#include "game/blocks/BlockMove.h"
#include "game/blocks/MoveBlock.h"
#include "game/field/FreePortraitController.h"
#include "game/field/HeightCalibrate.h"
#include "game/field/LandingDust.h"
#include "game/field/LevelPortraitController.h"
#include "game/field/MiniGameController.h"
#include "game/levels/Area.h"
#include "game/levels/LevelManager.h"
#include "platform/render/RenderFieldCodecs.h"
#include "platform/scene/ComponentRegistry.h"

namespace qv {

void RegisterGameComponents() {
    auto& registry = ComponentRegistry::Instance();
    registry.Register<LevelManager, Manager>("LevelManager");
    // The strings are lookup keys, separate from the C++ names. A member can be renamed while its
    // string stays, odd spelling included; changing a string breaks any template that uses it.
    registry.Register<MiniGameController, Base>("MiniGameController",
                                          {Field("m_Tile_Ground", &MiniGameController::m_Tile_Ground),
                                           Field("m_Tile_Wall", &MiniGameController::m_Tile_Wall),
                                           Field("m_Silde", &MiniGameController::m_Silde),
                                           Field("m_SkyDarkHeight", &MiniGameController::m_SkyDarkHeight)});
    // Both portrait controllers give MiniGameController as their base instead of Base, and it is
    // registered ahead of them.
    registry.Register<FreePortraitController, MiniGameController>("FreePortraitController");
    registry.Register<LevelPortraitController, MiniGameController>("LevelPortraitController");
    registry.Register<MoveBlock, Base>("MoveBlock");
    registry.Register<Block, Component>("Block");
    registry.Register<BlockMove, Component>("BlockMove");
    registry.Register<LandingSquash, Component>("LandingSquash");
    registry.Register<LandingDust, Component>("LandingDust");
    registry.Register<HeightCalibrate, Base>("HeightCalibrate");
    registry.Register<Area, Component>("Area",
                            {Field("block", &Area::block), Field("valid", &Area::valid)});
}

}  // namespace qv
