#pragma once
// The sprite list: every sprite the screens name, with its size, where it ships and how it is
// drawn. Each family file adds its own sprites.

#include <functional>
#include <string>
#include <vector>

#include <cairo.h>

namespace qv::art {

/// Built-in sprites ship in the application (the loading screen needs them before any
/// package is read); the rest go to the "sprite" package.
enum class Home { BuiltIn, Package };

struct SpriteDef {
    std::string name;
    int width = 0;
    int height = 0;
    Home home = Home::Package;
    /// Draws on a cleared, transparent width x height surface.
    std::function<void(cairo_t* cr, int w, int h)> draw;
    /// Pixels per design pixel of the written PNG. Soft full-screen pictures are written at half
    /// size: stretched over the screen they look the same, and cost a quarter of the memory.
    double resolution = 1.0;
};

using SpriteList = std::vector<SpriteDef>;

void AddBackgrounds(SpriteList& list);
void AddButtons(SpriteList& list);
void AddIcons(SpriteList& list);
void AddLabels(SpriteList& list);
void AddChildren(SpriteList& list);
void AddCounters(SpriteList& list);
void AddLoading(SpriteList& list);
void AddFlags(SpriteList& list);
void AddHud(SpriteList& list);
void AddField(SpriteList& list);
void AddLevelResult(SpriteList& list);
void AddLevelScreens(SpriteList& list);
void AddSettings(SpriteList& list);
void AddLock(SpriteList& list);

/// Every sprite, in a fixed order.
SpriteList AllSprites();

}  // namespace qv::art
