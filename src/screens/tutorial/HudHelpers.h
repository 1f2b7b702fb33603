#pragma once
// Small helpers the in-game panel and its lessons share: showing a node that may be missing,
// and the line breaks of a text as the text tables write them.

#include <string>

#include "platform/scene/Node.h"

namespace qv::hud {

inline void SetShown(Node* node, bool shown) {
    if (node) node->SetActive(shown);
}

inline bool Shown(const Node* node) { return node && node->ActiveSelf(); }

/// "a\nb" as written in the text tables (a backslash and an n) becomes two lines.
inline std::string WithLineBreaks(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace qv::hud
