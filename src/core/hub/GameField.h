#pragma once
// GameField: the game's message names, several of which are also keys of the configuration
// cache. The value of field i is "GameField" followed by i (BlockClick is "GameField28"). The
// order matters: add new fields at the end only.

#include <string>

#include "core/hub/NameTable.h"

// clang-format off
#define QV_GAMEFIELD_FIELDS(X) \
    X(StartUpLoading)          \
    X(LoadGameFinish)          \
    X(Restart)                 \
    X(SaveGame)                \
    X(Gameover)                \
    X(RefreshHeight)           \
    X(HeightCalibrate)         \
    X(HeightCalibrateOver)     \
    X(MakerBlock)              \
    X(DestoryBlock)            \
    X(LevelParameters)         \
    X(OpenMap)                 \
    X(OverParameters)          \
    X(ShareParameters)         \
    X(Guide_Tips)              \
    X(Guide_Move)              \
    X(Guide_RotateStart)       \
    X(Guide_RotateEnd)         \
    X(Guide_Drop)              \
    X(Guide_Droping)           \
    X(Guide_Movable)           \
    X(Guide)                   \
    X(GuideSkip)               \
    X(GuideOver)               \
    X(Tip_Show)                \
    X(Tip_Hide)                \
    X(CoundDown_Start)         \
    X(CoundDown_End)           \
    X(BlockClick)              \
    X(BlockLanded)
// clang-format on

namespace qv {

struct GameField {
    enum class Position : int { QV_GAMEFIELD_FIELDS(QV_NAME_TABLE_POSITION) Count };
    static constexpr int kCount = static_cast<int>(Position::Count);

#define QV_GAMEFIELD_FIELD(field) QV_NAME_TABLE_FIELD(GameField, field)
    QV_GAMEFIELD_FIELDS(QV_GAMEFIELD_FIELD)
#undef QV_GAMEFIELD_FIELD
};

}  // namespace qv
