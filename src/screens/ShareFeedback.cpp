/*
 * Reduces the saver's result to one verdict, ShareSaved, which picks both the sound and the text
 * of the note. ShowShareFeedback builds the note from scratch in the current scene: a root with
 * its own canvas, a bubble below it and the label inside the bubble. The scene removes the root
 * after kShareNoteSeconds, so no pointer to it is kept.
 */
#include "screens/ShareFeedback.h"

#include <memory>

#include "core/hub/Facade.h"
#include "core/hub/Global.h"
#include "core/hub/Singleton.h"
#include "data/LocalizationManager.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "share/QuorvelScreenShotHelper.h"

namespace qv {

namespace {

/// In front of every panel and popup.
constexpr int kNoteSortingOrder = 1000;

// Both anchors sit at the parent's centre, so `position` is an offset from there and `size` is the
// full width and height. The parent owns the new node; the returned pointer is only borrowed.
Node* AddWidgetNode(Node& parent, const std::string& name, Vec2 position, Vec2 size) {
    Node* node = parent.AddChild(std::make_unique<Node>(name));
    RectTransform& rect = RectTransform::Ensure(*node);
    rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect.SetAnchoredPosition(position);
    rect.SetSizeDelta(size);
    return node;
}

}  // namespace

// Whatever is neither empty nor one of the two failure texts counts as saved, so a new failure
// text would have to be added here.
bool ShareSaved(const std::string& result) {
    return !result.empty() && result != QuorvelScreenShotHelper::kDenied && result != QuorvelScreenShotHelper::kTimeout;
}

void ShowShareFeedback(const std::string& result) {
    const bool saved = ShareSaved(result);
    // Sent before the scene is looked up, so the sound does not depend on there being one.
    Singleton<Facade>::Current().SendMessage(Global::Sound_Sfx, std::string(saved ? "get_star" : "block_error"));
    Scene* scene = Scene::Current();
    if (!scene) return;
    if (Node* old = scene->Find(kShareNoteNode)) {  // one note at a time: the newest
        // With the old note renamed first, a search for kShareNoteNode cannot find it even if it
        // is removed a little later.
        old->SetName(std::string(kShareNoteNode) + ".old");
        scene->Destroy(old);
    }
    Node* root = scene->AddRoot(std::make_unique<Node>(kShareNoteNode));
    RectTransform::Ensure(*root);
    auto* canvas = root->AddComponent<Canvas>();
    canvas->m_SortingOrder = kNoteSortingOrder;
    // Keeps the note out of hit testing, so it does not take taps meant for the screen beneath.
    canvas->m_HitTested = false;
    root->AddComponent<CanvasScaler>()->SetMatchWidthOrHeight(0.5f);
    Node* bubble = AddWidgetNode(*root, "bg", {0, 620}, {900, 220});
    bubble->AddComponent<UiImage>()->m_Sprite = "bg_tip";
    Node* label = AddWidgetNode(*bubble, "text", {0, 10}, {820, 180});
    auto* text = label->AddComponent<Text>();
    text->m_FontSize = 52;
    text->m_Color = Color::FromBytes(0x2B, 0x2D, 0x42);
    text->m_Alignment = TextAnchor::MiddleCenter;
    text->SetText(LocalizationManager::Current().Get(saved ? "share_saved" : "share_failed"));
    scene->Destroy(root, kShareNoteSeconds);
}

}  // namespace qv
