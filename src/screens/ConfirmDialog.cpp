/*
 * Keeps one callback beside the dialog's node: Ask stores it and switches the node on, and a
 * button press goes through Answer, which hides the dialog and runs the callback on yes. Until
 * Attach has found the node, no question can wait for an answer. Whether one is open is read from
 * the node itself, not from a flag.
 */
#include "screens/ConfirmDialog.h"

#include "platform/scene/Node.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSprites.h"
#include "screens/PopIn.h"
#include "screens/ScreenButtons.h"

namespace qv {

void ConfirmDialog::Attach(Node* root, const std::string& screen) {
    m_root = FindScreenNode(root, screen, "Confirm");
    m_card = FindScreenNode(root, screen, "Confirm/BG");
    m_picture = FindScreenWidget<UiImage>(root, screen, "Confirm/BG/Picture");
    WireButton(root, screen, "Confirm/BG/Yes", [this] { Answer(true); });
    WireButton(root, screen, "Confirm/BG/No", [this] { Answer(false); });
    if (Node* dialog = m_root.Get()) dialog->SetActive(false);
}

void ConfirmDialog::Ask(const std::string& picture, std::function<void()> onYes) {
    Node* dialog = m_root.Get();
    if (!dialog) {
        if (onYes) onYes();
        return;
    }
    // A second Ask before an answer replaces the first callback, which then never runs.
    m_onYes = std::move(onYes);
    if (UiImage* image = m_picture.Get()) {
        if (const auto sprite = LookUpUiSprite(picture)) image->SetSprite(picture, *sprite);
        else Log::Warning("ConfirmDialog.Ask: no picture \"" + picture + "\"");
    }
    dialog->SetActive(true);
    PopIn(m_card.Get());
}

bool ConfirmDialog::Asking() const {
    const Node* dialog = m_root.Get();
    return dialog && dialog->ActiveSelf();
}

void ConfirmDialog::Close() {
    m_onYes = nullptr;
    if (Node* dialog = m_root.Get()) dialog->SetActive(false);
}

void ConfirmDialog::Answer(bool yes) {
    // Taken out before Close, which clears the member. The callback runs last, with the dialog
    // already hidden, so it can ask a new question without that one being closed again.
    auto onYes = std::move(m_onYes);
    Close();
    if (yes && onYes) onYes();
}

}  // namespace qv
