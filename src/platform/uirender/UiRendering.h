#pragma once
// AttachUiRendering: draws the scene's interface canvases on the screen every frame, after the
// world's cameras (a Renderer overlay), and lets interface images find sprites by name in the
// SpriteLibrary. AttachPlatformRendering is the start-up call of the game and the test
// harness: the render service, then the interface on it.

namespace qv {

class Application;
class GameWindow;
class RenderService;
class Scene;
struct RenderSetupOptions;

/// Overlay order of the interface among the renderer's overlays.
inline constexpr int kUiOverlayOrder = 100;

/// Installs the interface overlay on the current renderer (once per scene; a no-op without a
/// renderer), the sprite look-up and the text measurer. Returns whether the overlay is in place.
bool AttachUiRendering(Scene& scene);

/// AttachRendering (RenderSetup.h) and then AttachUiRendering.
RenderService* AttachPlatformRendering(Scene& scene, Application& app, GameWindow* window,
                                       const RenderSetupOptions& options);

/// The sprite look-up of interface images over the SpriteLibrary: a registered name, or one its
/// loader finds (the built-in sprites), gives its sprite,
/// an unknown one nothing (the image draws its own placeholder).
void InstallSpriteLibraryLookup();
/// The interface's text measurer over the TextRenderer's fonts (UiTextMeasure.h).
void InstallTextMeasurer();

}  // namespace qv
