#pragma once
// The game's start: every component type the templates and the first scene may name is
// registered, and the first scene ("Scenes/Main" of the built-in resources) is loaded into a
// scene. Its entry component then runs the start-up road on the scene's first frames.

#include <string>

namespace qv {

class Scene;

/// Registers the component types of every floor (platform, hub, data, panels, game, screens)
/// and the start-up components. Calling it again does no harm.
void RegisterAllComponents();

/// The first scene file below the built-in resources folder.
inline constexpr const char* kFirstScene = "Scenes/Main.json";

/// Loads the first scene of the running application's built-in resources into `scene`; false
/// (logged) when it cannot be read. With --autoplay the automatic builder joins the scene.
bool LoadFirstScene(Scene& scene);

/// Adds the automatic builder for `levels` (a level id or "all"); headless, the application
/// quits when it is done, with status 0 when every level got 3 stars and 1 otherwise.
void StartAutoplay(Scene& scene, const std::string& levels);

}  // namespace qv
