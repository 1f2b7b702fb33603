#pragma once
// The SpriteLibrary's look-up of built-in sprites: a name the library does not know yet is
// looked for as data/Resources/Sprite/<name>.png (with its optional <name>.sprite.json), so
// built-in templates can name their sprites. The resource loader installs it when it is made.

#include <filesystem>
#include <memory>
#include <string>

namespace qv {

class Sprite;

/// The folder of built-in sprites, below the built-in resources.
inline constexpr const char* kBuiltInSpriteFolder = "Sprite";

/// The built-in sprite `name`, or null when there is none (or the name is not a plain name).
std::shared_ptr<Sprite> LoadBuiltInSprite(const std::filesystem::path& resources, const std::string& name);
/// Installs the look-up (SpriteLibrary::SetLoader); it reads the running application's folder.
void InstallBuiltInSpriteLoader();

}  // namespace qv
