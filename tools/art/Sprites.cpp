/*
 * Gathers every family's sprites into one list; the order of calls here is the order in which main
 * draws them.
 */
#include "Sprites.h"

namespace qv::art {

SpriteList AllSprites() {
    SpriteList list;
    AddLoading(list);
    AddBackgrounds(list);
    AddButtons(list);
    AddIcons(list);
    AddLabels(list);
    AddChildren(list);
    AddCounters(list);
    AddFlags(list);
    AddHud(list);
    AddField(list);
    AddLevelResult(list);
    AddLevelScreens(list);
    AddSettings(list);
    AddLock(list);
    return list;
}

}  // namespace qv::art
