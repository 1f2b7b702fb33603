/*
 * Turns JSON text into detached node trees and trees back into JSON. Loading parses the text, then
 * a Reader walks it recursively: a node's own values first, then its components, then its
 * children. References that fields defer are resolved against the finished root. A fault inside a
 * node is logged and skipped, while text that does not parse or has the wrong top-level shape
 * gives null or 0. Saving walks the tree in the same shape and omits node values that are at their
 * defaults.
 */
#include "platform/scene/TemplateJson.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/app/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Scene.h"

namespace qv {

using nlohmann::json;

// ---- paths used by reference settings --------------------------------------------------------

Node* ResolveNodePath(Node& root, const std::string& path) {
    if (path.empty() || path == ".") return &root;
    return root.Find(path);
}

// Splits at the last colon: "Body/Arm:Button" looks for a Button on node Body/Arm, and ":Button"
// looks on the root itself. Text without a colon is all path and gives the node's first component.
// The first match in component order wins, so a second component of the same type cannot be named.
Component* ResolveComponentPath(Node& root, const std::string& pathAndType) {
    const size_t colon = pathAndType.rfind(':');
    const std::string path = colon == std::string::npos ? pathAndType : pathAndType.substr(0, colon);
    const std::string type = colon == std::string::npos ? "" : pathAndType.substr(colon + 1);
    Node* node = ResolveNodePath(root, path);
    if (!node) return nullptr;
    const auto& registry = ComponentRegistry::Instance();
    for (auto& c : node->Components())
        if (type.empty() || registry.IsSubclassOf(registry.NameOf(*c), type)) return c.get();
    return nullptr;
}

// Walks up the parents and puts each name in front: Hand under Arm under the root gives
// "Arm/Hand". The root's own name is left out, so the root itself gives an empty path, which
// ResolveNodePath reads as the root again. A target outside the root's tree gets names up to its
// topmost ancestor.
std::string PathFromRoot(const Node* root, const Node* target) {
    std::string path;
    for (const Node* n = target; n && n != root; n = n->Parent())
        path = path.empty() ? n->Name() : n->Name() + "/" + path;
    return path;
}

// Writes the form that ResolveComponentPath splits. The target is dereferenced and must not be
// null.
std::string ComponentPathFromRoot(const Node* root, const Component* target) {
    return PathFromRoot(root, target->GetNode()) + ":" + target->TypeName();
}

// "#FF8000" takes three rounds and gives 255, 128, 0 with alpha left at 255; "#FF800080" takes a
// fourth round and gives alpha 128. The output is written only on success.
bool ParseHexColor(const std::string& text, Color& out) {
    if (text.size() != 7 && text.size() != 9) return false;
    if (text[0] != '#') return false;
    int bytes[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < (text.size() - 1) / 2; ++i) {
        const std::string part = text.substr(1 + 2 * i, 2);
        char* end = nullptr;
        const long v = std::strtol(part.c_str(), &end, 16);
        // For "1G" strtol stops at the G, so end is short of the terminator and the text is
        // refused.
        if (*end != '\0') return false;
        bytes[i] = static_cast<int>(v);
    }
    out = Color::FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
    return true;
}

// ---- reading ---------------------------------------------------------------------------------

namespace {

// Holds the source name by reference, so that string must outlive the reader. The refs member
// collects the deferred resolvers of one tree until ResolveReferences runs them.
struct Reader {
    const std::string& source;
    FieldReadContext refs;

    void Problem(const std::string& nodePath, const std::string& what) {
        Log::Error("TemplateJson.Load: " + source + ": node '" + nodePath + "': " + what);
    }

    void ReadComponent(Node& node, const json& j, const std::string& path) {
        if (!j.is_object() || !j.contains("type") || !j["type"].is_string()) {
            Problem(path, "a component without a \"type\" name was left out");
            return;
        }
        const std::string type = j["type"].get<std::string>();
        const auto& registry = ComponentRegistry::Instance();
        const ComponentType* info = registry.Find(type);
        // A registered type without a create function is treated like an unknown one. Past the
        // check below, info is known to be non-null.
        std::unique_ptr<Component> c = info && info->create ? info->create() : nullptr;
        if (!c) {
            Problem(path, "unknown component type '" + type + "' was left out");
            return;
        }
        Component* raw = node.AddComponent(std::move(c));
        for (auto& [key, value] : j.items()) {
            if (key == "type") continue;
            if (key == "enabled") {
                if (value.is_boolean())
                    raw->SetEnabled(value.get<bool>());
                else
                    Problem(path, "component " + type + " field 'enabled': expected true or false");
                continue;
            }
            const FieldInfo* field = registry.FindField(*info, key);
            if (!field) {
                Problem(path, "component " + type + " has no field '" + key + "'");
                continue;
            }
            // The read call may append resolvers. The count taken before it marks which ones
            // belong to this field: with three waiting and one added, only index 3 is wrapped.
            const size_t deferredBefore = refs.Deferred().size();
            const std::string err = field->read(*raw, value, refs);
            if (!err.empty()) Problem(path, "component " + type + " field '" + key + "': " + err);
            // A reference resolved later still reports where it was written.
            const std::string where = "node '" + path + "': component " + type + " field '" + key + "': ";
            for (size_t i = deferredBefore; i < refs.Deferred().size(); ++i) {
                // The wrapper goes back to the same index, so the resolving order stays the same.
                // It captures by value because it runs after this method has returned.
                auto inner = std::move(refs.Deferred()[i]);
                refs.Deferred()[i] = [inner, where](Node& root) {
                    const std::string e = inner(root);
                    return e.empty() ? e : where + e;
                };
            }
        }
    }

    // An absent key leaves the caller's default in place. The context is thrown away, so work
    // deferred into it would be lost; use this only for plain values, not references.
    template <class V>
    void ReadValue(const json& j, const char* key, const std::string& path, V& out) {
        if (!j.contains(key)) return;
        FieldReadContext unused;
        const std::string err = FieldCodec<V>::Read(j[key], out, unused);
        if (!err.empty()) Problem(path, std::string("field '") + key + "': " + err);
    }

    // Gives null only when the value is not an object; other faults are logged and the node is
    // still built.
    std::unique_ptr<Node> ReadNode(const json& j, const std::string& parentPath) {
        if (!j.is_object()) {
            Problem(parentPath, "a child that is not a JSON object was left out");
            return nullptr;
        }
        std::string name = "Node";
        if (j.contains("name") && j["name"].is_string()) name = j["name"].get<std::string>();
        // Used for messages only. It begins with the root's name, unlike the paths from
        // PathFromRoot.
        const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
        auto node = std::make_unique<Node>(name);
        std::string tag = node->Tag();
        int layer = 0;
        bool active = true;
        Vec3 position, scale{1, 1, 1};
        float rotation = 0;
        ReadValue(j, "tag", path, tag);
        ReadValue(j, "layer", path, layer);
        ReadValue(j, "active", path, active);
        ReadValue(j, "position", path, position);
        ReadValue(j, "rotation", path, rotation);
        ReadValue(j, "scale", path, scale);
        node->SetTag(tag);
        node->SetLayer(layer);
        node->SetActive(active);
        node->SetLocalPosition(position);
        node->SetLocalRotation(rotation);
        node->SetLocalScale(scale);
        // Catches misspelt keys, which the reads above would simply take as absent.
        for (auto& [key, value] : j.items()) {
            static const char* known[] = {"name", "tag", "layer", "active", "position", "rotation",
                                          "scale", "components", "children"};
            if (std::find(std::begin(known), std::end(known), key) == std::end(known))
                Problem(path, "unknown field '" + key + "' was ignored");
        }
        if (j.contains("components")) {
            if (j["components"].is_array())
                for (auto& c : j["components"]) ReadComponent(*node, c, path);
            else
                Problem(path, "field 'components': expected an array");
        }
        if (j.contains("children")) {
            if (j["children"].is_array()) {
                // A child that comes back null is skipped, and its siblings are still read.
                for (auto& c : j["children"])
                    if (auto child = ReadNode(c, path)) node->AddChild(std::move(child));
            } else {
                Problem(path, "field 'children': expected an array");
            }
        }
        return node;
    }

    // Must run once the whole tree is built, since a path may name a node that is read after the
    // component holding the reference.
    void ResolveReferences(Node& root) {
        for (auto& resolve : refs.Deferred()) {
            const std::string err = resolve(root);
            if (!err.empty()) Log::Error("TemplateJson.Load: " + source + ": " + err);
        }
        refs.Deferred().clear();
    }
};

bool Parse(std::string_view text, const std::string& sourceName, json& out) {
    // The last argument turns exceptions off, so bad text comes back as a discarded value instead.
    out = json::parse(text.begin(), text.end(), nullptr, false);
    if (out.is_discarded()) {
        Log::Error("TemplateJson.Load: " + sourceName + ": not valid JSON; the file was rejected");
        return false;
    }
    return true;
}

// Components of unregistered types are skipped without a message. Registered fields are written
// even at their default values, unlike the node's own settings.
json NodeToJson(const Node& node, const FieldWriteContext& ctx) {
    json j;
    j["name"] = node.Name();
    if (node.Tag() != "Untagged") j["tag"] = node.Tag();
    if (node.Layer() != 0) j["layer"] = node.Layer();
    if (!node.ActiveSelf()) j["active"] = false;
    const Vec3 p = node.LocalPosition(), s = node.LocalScale();
    if (!(p == Vec3{})) j["position"] = {p.x, p.y, p.z};
    if (node.LocalRotation() != 0) j["rotation"] = node.LocalRotation();
    if (!(s == Vec3{1, 1, 1})) j["scale"] = {s.x, s.y, s.z};
    const auto& registry = ComponentRegistry::Instance();
    json components = json::array();
    for (auto& c : node.Components()) {
        const ComponentType* type = registry.TypeOf(*c);
        if (!type) continue;
        json cj;
        cj["type"] = type->name;
        if (!c->Enabled()) cj["enabled"] = false;
        for (const FieldInfo* f : registry.AllFields(*type)) cj[f->name] = f->write(*c, ctx);
        components.push_back(std::move(cj));
    }
    if (!components.empty()) j["components"] = std::move(components);
    json children = json::array();
    for (auto& child : node.Children()) children.push_back(NodeToJson(*child, ctx));
    if (!children.empty()) j["children"] = std::move(children);
    return j;
}

}  // namespace

std::unique_ptr<Node> LoadTemplate(std::string_view text, const std::string& sourceName) {
    json j;
    if (!Parse(text, sourceName, j)) return nullptr;
    if (!j.is_object()) {
        Log::Error("TemplateJson.Load: " + sourceName + ": expected a JSON object for the root node");
        return nullptr;
    }
    Reader reader{sourceName, {}};
    auto root = reader.ReadNode(j, "");
    if (root) reader.ResolveReferences(*root);
    return root;
}

// Binary mode keeps line ends as they are in the file. An empty file still returns true with empty
// text: inserting nothing sets the fail bit on ss, which is not tested.
bool ReadTextFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

std::unique_ptr<Node> LoadTemplateFile(const std::string& path) {
    std::string text;
    if (!ReadTextFile(path, text)) {
        Log::Error("TemplateJson.Load: " + path + ": the file cannot be read");
        return nullptr;
    }
    return LoadTemplate(text, path);
}

json TemplateToJson(const Node& root) {
    // The same context goes down the whole recursion, so fields at any depth are written relative
    // to the top root.
    FieldWriteContext ctx{&root};
    return NodeToJson(root, ctx);
}

int LoadSceneText(Scene& scene, std::string_view text, const std::string& sourceName) {
    json j;
    if (!Parse(text, sourceName, j)) return 0;
    if (!j.is_object() || !j.contains("roots") || !j["roots"].is_array()) {
        Log::Error("TemplateJson.LoadScene: " + sourceName + ": expected {\"roots\": [...]}");
        return 0;
    }
    // Read every root whole first, then wake them in file order.
    std::vector<std::unique_ptr<Node>> roots;
    for (auto& r : j["roots"]) {
        // A new reader for each root keeps its deferred references apart, so they are resolved
        // against that root alone.
        Reader reader{sourceName, {}};
        if (auto node = reader.ReadNode(r, "")) {
            reader.ResolveReferences(*node);
            roots.push_back(std::move(node));
        }
    }
    for (auto& r : roots) scene.AddRoot(std::move(r));
    // Moving the pointers out does not shrink the vector, so its size is still the number added.
    // Entries that were not objects are not counted.
    return static_cast<int>(roots.size());
}

int LoadSceneFile(Scene& scene, const std::string& path) {
    std::string text;
    if (!ReadTextFile(path, text)) {
        Log::Error("TemplateJson.LoadScene: " + path + ": the file cannot be read");
        return 0;
    }
    return LoadSceneText(scene, text, path);
}

}  // namespace qv
