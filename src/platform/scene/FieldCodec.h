#pragma once
// FieldCodec<V>: how a component setting of type V is read from JSON, written back and copied
// when a node is instantiated. Covered: bool, integers, floats, strings, enumerations, Vec2,
// Vec3, Color, Ref<Node>, Ref<SomeComponent> and vectors of these.
//
// JSON forms: vectors as [x, y(, z)], colours as [r, g, b(, a)] in 0..1 or "#RRGGBB(AA)",
// references as a path from the template's root ("" is the root itself), a component reference
// as "path:TypeName" (the first component of that type on the node).

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/scene/CloneMap.h"
#include "platform/scene/Math.h"
#include "platform/scene/Object.h"

namespace qv {

class Node;
class Component;

/// Collects reference settings while a tree is read; they are resolved once the tree is whole.
class FieldReadContext {
public:
    /// A resolver returns an error text, or an empty string on success.
    void Defer(std::function<std::string(Node& root)> resolve) { m_deferred.push_back(std::move(resolve)); }
    std::vector<std::function<std::string(Node& root)>>& Deferred() { return m_deferred; }

private:
    std::vector<std::function<std::string(Node& root)>> m_deferred;
};

struct FieldWriteContext {
    const Node* root = nullptr;  ///< references are written as paths from here
};

/// Finds "path" or "path:Type" below `root`; null when absent. Defined in TemplateJson.cpp.
Node* ResolveNodePath(Node& root, const std::string& path);
Component* ResolveComponentPath(Node& root, const std::string& pathAndType);
std::string PathFromRoot(const Node* root, const Node* target);
std::string ComponentPathFromRoot(const Node* root, const Component* target);
/// Parses "#RRGGBB" / "#RRGGBBAA"; false when malformed.
bool ParseHexColor(const std::string& text, Color& out);

template <class V, class Enable = void>
struct FieldCodec;

template <class V>
struct FieldCodecBase {
    static void Copy(const V& src, V& dst, const CloneMap&) { dst = src; }
};

template <>
struct FieldCodec<bool> : FieldCodecBase<bool> {
    static std::string Read(const nlohmann::json& j, bool& v, FieldReadContext&) {
        if (!j.is_boolean()) return "expected true or false";
        v = j.get<bool>();
        return {};
    }
    static nlohmann::json Write(const bool& v, const FieldWriteContext&) { return v; }
};

template <class V>
struct FieldCodec<V, std::enable_if_t<std::is_integral_v<V> && !std::is_same_v<V, bool>>>
    : FieldCodecBase<V> {
    static std::string Read(const nlohmann::json& j, V& v, FieldReadContext&) {
        if (!j.is_number_integer()) return "expected an integer";
        v = j.get<V>();
        return {};
    }
    static nlohmann::json Write(const V& v, const FieldWriteContext&) { return v; }
};

template <class V>
struct FieldCodec<V, std::enable_if_t<std::is_enum_v<V>>> : FieldCodecBase<V> {
    static std::string Read(const nlohmann::json& j, V& v, FieldReadContext&) {
        if (!j.is_number_integer()) return "expected an integer";
        v = static_cast<V>(j.get<int>());
        return {};
    }
    static nlohmann::json Write(const V& v, const FieldWriteContext&) { return static_cast<int>(v); }
};

template <class V>
struct FieldCodec<V, std::enable_if_t<std::is_floating_point_v<V>>> : FieldCodecBase<V> {
    static std::string Read(const nlohmann::json& j, V& v, FieldReadContext&) {
        if (!j.is_number()) return "expected a number";
        v = j.get<V>();
        return {};
    }
    static nlohmann::json Write(const V& v, const FieldWriteContext&) { return v; }
};

template <>
struct FieldCodec<std::string> : FieldCodecBase<std::string> {
    static std::string Read(const nlohmann::json& j, std::string& v, FieldReadContext&) {
        if (!j.is_string()) return "expected a string";
        v = j.get<std::string>();
        return {};
    }
    static nlohmann::json Write(const std::string& v, const FieldWriteContext&) { return v; }
};

namespace detail {
inline std::string ReadFloats(const nlohmann::json& j, float* out, size_t minCount, size_t maxCount) {
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount)
        return "expected an array of " + std::to_string(minCount) + " to " + std::to_string(maxCount) + " numbers";
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) return "expected numbers in the array";
        out[i] = j[i].get<float>();
    }
    return {};
}
}  // namespace detail

template <>
struct FieldCodec<Vec2> : FieldCodecBase<Vec2> {
    static std::string Read(const nlohmann::json& j, Vec2& v, FieldReadContext&) {
        float f[2] = {v.x, v.y};
        auto err = detail::ReadFloats(j, f, 2, 2);
        if (err.empty()) v = {f[0], f[1]};
        return err;
    }
    static nlohmann::json Write(const Vec2& v, const FieldWriteContext&) { return {v.x, v.y}; }
};

template <>
struct FieldCodec<Vec3> : FieldCodecBase<Vec3> {
    static std::string Read(const nlohmann::json& j, Vec3& v, FieldReadContext&) {
        float f[3] = {v.x, v.y, 0};
        auto err = detail::ReadFloats(j, f, 2, 3);
        if (err.empty()) v = {f[0], f[1], f[2]};
        return err;
    }
    static nlohmann::json Write(const Vec3& v, const FieldWriteContext&) { return {v.x, v.y, v.z}; }
};

template <>
struct FieldCodec<Color> : FieldCodecBase<Color> {
    static std::string Read(const nlohmann::json& j, Color& v, FieldReadContext&) {
        if (j.is_string()) return ParseHexColor(j.get<std::string>(), v) ? "" : "expected #RRGGBB or #RRGGBBAA";
        float f[4] = {1, 1, 1, 1};
        auto err = detail::ReadFloats(j, f, 3, 4);
        if (err.empty()) v = {f[0], f[1], f[2], f[3]};
        return err;
    }
    static nlohmann::json Write(const Color& v, const FieldWriteContext&) { return {v.r, v.g, v.b, v.a}; }
};

template <class T>
struct FieldCodec<Ref<T>> {
    static std::string Read(const nlohmann::json& j, Ref<T>& v, FieldReadContext& ctx) {
        if (j.is_null()) {
            v.Reset();
            return {};
        }
        if (!j.is_string()) return "expected a path";
        std::string path = j.get<std::string>();
        ctx.Defer([&v, path](Node& root) -> std::string {
            T* target = nullptr;
            if constexpr (std::is_base_of_v<Node, T>) {
                target = ResolveNodePath(root, path);
            } else {
                target = dynamic_cast<T*>(ResolveComponentPath(root, path));
            }
            if (!target) return "no object at '" + path + "'";
            v.Reset(target);
            return {};
        });
        return {};
    }
    static nlohmann::json Write(const Ref<T>& v, const FieldWriteContext& ctx) {
        T* target = v.Get();
        if (!target) return nullptr;
        if constexpr (std::is_base_of_v<Node, T>) {
            return PathFromRoot(ctx.root, target);
        } else {
            return ComponentPathFromRoot(ctx.root, target);
        }
    }
    static void Copy(const Ref<T>& src, Ref<T>& dst, const CloneMap& map) { dst.Reset(map.Map(src.Get())); }
};

template <class V>
struct FieldCodec<std::vector<V>> {
    static std::string Read(const nlohmann::json& j, std::vector<V>& v, FieldReadContext& ctx) {
        if (!j.is_array()) return "expected an array";
        v.assign(j.size(), V{});  // sized once: deferred references keep pointing at elements
        for (size_t i = 0; i < j.size(); ++i) {
            auto err = FieldCodec<V>::Read(j[i], v[i], ctx);
            if (!err.empty()) return "element " + std::to_string(i) + ": " + err;
        }
        return {};
    }
    static nlohmann::json Write(const std::vector<V>& v, const FieldWriteContext& ctx) {
        nlohmann::json out = nlohmann::json::array();
        for (auto& e : v) out.push_back(FieldCodec<V>::Write(e, ctx));
        return out;
    }
    static void Copy(const std::vector<V>& src, std::vector<V>& dst, const CloneMap& map) {
        dst.resize(src.size());
        for (size_t i = 0; i < src.size(); ++i) FieldCodec<V>::Copy(src[i], dst[i], map);
    }
};

}  // namespace qv
