#pragma once
// Node templates and scene files in JSON.
//
// A node:   {"name": "Tray", "tag": "Untagged", "layer": 0, "active": true,
//            "position": [x, y, z], "rotation": degrees, "scale": [x, y, z],
//            "components": [{"type": "SpriteRenderer", "enabled": true, <settings>...}],
//            "children": [<node>...]}
// A scene:  {"roots": [<node>...]}
//
// Every key but "name" is optional. Bad input never stops loading: a file that is not JSON is
// rejected whole; an unknown component type, an unknown key or field, or a value of the wrong
// type is left out with one log line naming the file, the node path and the field.

#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/scene/Node.h"

namespace qv {

class Scene;

/// Builds a detached tree from JSON text; null (logged) when the text is not a JSON node.
std::unique_ptr<Node> LoadTemplate(std::string_view text, const std::string& sourceName);
/// Reads and builds a template file; null (logged) when unreadable.
std::unique_ptr<Node> LoadTemplateFile(const std::string& path);
/// The JSON form of a tree (every registered setting), readable by LoadTemplate.
nlohmann::json TemplateToJson(const Node& root);

/// Adds the roots of a scene file to `scene`; returns how many were added (0 on error).
int LoadSceneText(Scene& scene, std::string_view text, const std::string& sourceName);
int LoadSceneFile(Scene& scene, const std::string& path);

/// Whole file as text; false when it cannot be read.
bool ReadTextFile(const std::string& path, std::string& out);

}  // namespace qv
