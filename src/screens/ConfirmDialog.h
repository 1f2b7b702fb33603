#pragma once
// ConfirmDialog: a yes/no question without words, for a child who cannot read yet. The card
// shows the picture of what was tapped (the back arrow, the restart arrows) above a big teal
// tick (yes, do it) and a big pink cross (no, keep playing). The template's node "Confirm"
// holds it: "Confirm/BG/Picture", "Confirm/BG/Yes", "Confirm/BG/No".

#include <functional>
#include <string>

#include "platform/scene/Object.h"

namespace qv {

class Node;
class UiImage;

class ConfirmDialog {
public:
    /// Finds the dialog below `root` and wires its buttons; a template without it is logged, and
    /// every question is then answered yes at once.
    void Attach(Node* root, const std::string& screen);
    /// Shows `picture` and asks; `onYes` runs if the child taps the tick.
    void Ask(const std::string& picture, std::function<void()> onYes);
    bool Asking() const;
    /// Puts the question away unanswered (no).
    void Close();

private:
    void Answer(bool yes);

    Ref<Node> m_root;
    Ref<Node> m_card;
    Ref<UiImage> m_picture;
    std::function<void()> m_onYes;
};

}  // namespace qv
