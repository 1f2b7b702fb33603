#pragma once
// Global: the framework's message names. Every sender and receiver refers to a field, never to
// its text; the value of field i is "Global" followed by i (Game_Run is "Global10"). The order
// is part of the saved and shipped data: add new fields at the end only.

#include <string>

#include "core/hub/NameTable.h"

// clang-format off
#define QV_GLOBAL_FIELDS(X) \
    X(FrameWork_StartUp)    \
    X(Language_Switch)      \
    X(App_Pause)            \
    X(App_UnPause)          \
    X(App_Focus)            \
    X(App_UnFocus)          \
    X(App_Quit)             \
    X(Game_Pause)           \
    X(Game_UnPause)         \
    X(Game_StartUp)         \
    X(Game_Run)             \
    X(Game_Over)            \
    X(Sound_Sfx)            \
    X(Volume)               \
    X(Open_UIPanel)         \
    X(Colse_UIPanel)
// clang-format on

namespace qv {

struct Global {
    enum class Position : int { QV_GLOBAL_FIELDS(QV_NAME_TABLE_POSITION) Count };
    static constexpr int kCount = static_cast<int>(Position::Count);

#define QV_GLOBAL_FIELD(field) QV_NAME_TABLE_FIELD(Global, field)
    QV_GLOBAL_FIELDS(QV_GLOBAL_FIELD)
#undef QV_GLOBAL_FIELD
};

}  // namespace qv
