#include "game/GameComponents.h"

#include "game/Area.h"
#include "game/Block.h"
#include "game/BlockMove.h"
#include "game/HeightCalibrate.h"
#include "game/MoveBlock.h"
#include "game/LevelManager.h"
#include "game/FreePortraitController.h"
#include "game/LevelPortraitController.h"
#include "game/MiniGameController.h"
#include "platform/render/RenderFieldCodecs.h"
#include "platform/scene/ComponentRegistry.h"

namespace qv {

void RegisterGameComponents() {
    auto& registry = ComponentRegistry::Instance();
    registry.Register<LevelManager>("LevelManager", "Manager");
    registry.Register<MiniGameController>("MiniGameController", "Base",
                                          {Field("m_Tile_Ground", &MiniGameController::m_Tile_Ground),
                                           Field("m_Tile_Wall", &MiniGameController::m_Tile_Wall),
                                           Field("m_Silde", &MiniGameController::m_Silde),
                                           Field("m_SkyDarkHeight", &MiniGameController::m_SkyDarkHeight)});
    registry.Register<FreePortraitController>("FreePortraitController", "MiniGameController");
    registry.Register<LevelPortraitController>("LevelPortraitController", "MiniGameController");
    registry.Register<MoveBlock>("MoveBlock", "Base");
    registry.Register<Block>("Block", "Component");
    registry.Register<BlockMove>("BlockMove", "Component");
    registry.Register<HeightCalibrate>("HeightCalibrate", "Base");
    registry.Register<Area>("Area", "Component",
                            {Field("block", &Area::block), Field("valid", &Area::valid)});
}

}  // namespace qv
