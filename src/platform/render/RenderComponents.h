#pragma once
// Registers the render components (WorldDrawable, SpriteRenderer, Camera, Grid, Tilemap) and
// their settings fields with the ComponentRegistry. Called once at start-up.

namespace qv {

void RegisterRenderComponents();

}  // namespace qv
