#pragma once
// WithoutNamespace: a C++ type name as the game's messages and node names use it, without its
// namespaces ("qv::PanelManager" -> "PanelManager").

#include <string>
#include <string_view>

namespace qv {

inline std::string WithoutNamespace(std::string_view qualified) {
    const size_t colon = qualified.rfind("::");
    return std::string(colon == std::string_view::npos ? qualified : qualified.substr(colon + 2));
}

}  // namespace qv
