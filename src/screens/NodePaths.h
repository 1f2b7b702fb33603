#pragma once
// The nodes a screen looks up in its template (through ScreenNodes.h), declared once by the
// screen as its kNodePaths, so a check can walk them against the template: each path must be
// there with what the screen needs on it.

namespace qv {

/// What a screen needs on a node it looks up.
enum class NodeNeed { Node, Button, Text, LanguageText, Image, Slider, Animation };

struct NodePath {
    const char* path;  ///< below the screen's root, "Top/btns/btn_user"
    NodeNeed need;
};

}  // namespace qv
