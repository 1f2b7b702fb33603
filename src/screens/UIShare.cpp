/*
 * Runs both share popups; MapShare, supplied by the subclass, picks the variant. Display reads the
 * share record from ConfigManager and fills two cards from it: the visible one and the off-screen
 * one held by ShareCaptureScreen. Saving goes from SaveImage through the parent gate to SaveCard,
 * which captures the off-screen card, hands it to the screenshot helper and queues the closing.
 * Display has to come before a save, since it sets what is captured.
 */
#include "screens/UIShare.h"

#include "core/hub/GameField.h"
#include "core/hub/Global.h"
#include "core/hub/Loom.h"
#include "data/ConfigManager.h"
#include "game/levels/LevelManager.h"
#include "platform/render/Texture.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "screens/ParentGate.h"
#include "screens/ScreenButtons.h"
#include "screens/ShareCardContent.h"
#include "screens/ShareFeedback.h"
#include "share/QuorvelScreenShotHelper.h"
#include "share/ShareCaptureScreen.h"
#include "share/ShareParameters.h"

namespace qv {

namespace {

void SetShown(const Ref<Button>& button, bool shown) {
    if (button) button->GetNode()->SetActive(shown);
}

}  // namespace

void UISharePopup::Awake() {
    CurrentUIType().UIForm_Type = UIFormType::PopUp;
    CurrentUIType().UIForm_Show = UIShowMode::ReverseChange;
    // The screen under the card is dimmed: its own buttons would show around the card.
    CurrentUIType().UIForm_Lucency = UILucency::Translucence;
    Node* root = GetNode();
    // The node's own name is used for lookups because two different templates share this code.
    const std::string screen = root->Name();
    // The popup's own button: a tap beside the card.
    close = root->GetComponent<Button>();
    // A button is added only if the template has none, so the root ends up with one to listen to.
    if (!close) close = root->AddComponent<Button>();
    close->onClick.AddListener([this] {
        APP().SendMessage(Global::Sound_Sfx, std::string("button"));
        Close();
    });
    WireButton(root, screen, "btn_close", [this] { Close(); });
    save = WireButton(root, screen, "btn_share", [this] { SaveImage(); });
    card.Find(root, screen);
    levelManager = GetManager<LevelManager>();
    ShareCaptureScreen::Ensure(*root);
}

void UISharePopup::Display() {
    UIPanel::Display();
    m_record = ConfigManager::Current().GetClassT<ShareParameters>(GameField::OverParameters);
    // Also shows the button again when a record is present, undoing an earlier showing that had
    // none.
    SetShown(save, m_record != nullptr);
    if (!m_record) {
        Log::Warning(PanelName() + ".Display: no share record in the cache; nothing to show or save");
        return;
    }
    card.Show(MapShare() ? MapShareCard(*m_record, levelManager) : ResultShareCard(*m_record, levelManager));
    // Written before the record is passed to SavedShareCard below, and its inverse goes to the
    // capture screen as the second argument.
    m_record->showHeight = MapShare();
    if (ShareCaptureScreen* capture = ShareCaptureScreen::Ensure(*GetNode()))
        capture->Set(SavedShareCard(*m_record, levelManager), !m_record->showHeight);
}

// The visible card and the one to be saved are switched together so that they agree about the
// logo.
void UISharePopup::SetShowLogo(bool shown) {
    card.SetShowLogo(shown);
    if (ShareCaptureScreen* capture = ShareCaptureScreen::Current()) capture->SetShowLogo(shown);
}

void UISharePopup::SaveImage() {
    // Hidden while the gate is open, so a second tap cannot start another save; a refused gate
    // brings it back.
    SetShown(save, false);
    // The answers arrive later, when the popup may be gone, so each callback goes through this
    // reference and tests it instead of using `this`.
    Ref<UISharePopup> self(this);
    // A picture leaves the game only once a grown-up has agreed.
    PassParentGate(
        [self] {
            if (UISharePopup* popup = self.Get()) popup->SaveCard();
        },
        [self] {
            if (UISharePopup* popup = self.Get()) SetShown(popup->save, true);
        });
}

// Without a capture screen or a picture, the player gets the same feedback as for a denied save.
// In both cases the popup closes afterwards, and the button is made visible again for the next
// showing.
void UISharePopup::SaveCard() {
    ShareCaptureScreen* capture = ShareCaptureScreen::Current();
    const std::shared_ptr<Texture> picture = capture ? capture->Capture() : nullptr;
    if (picture)
        QuorvelScreenShotHelper::Instance().SaveImage(*picture, QuorvelScreenShotHelper::TimeStamp(), "jpeg",
                                                      QuorvelScreenShotHelper::kAlbum, ShowShareFeedback);
    else
        ShowShareFeedback(QuorvelScreenShotHelper::kDenied);
    Ref<UISharePopup> self(this);
    Loom::QueueOnMainThread(
        [self] {
            if (UISharePopup* popup = self.Get()) {
                popup->Close();
                SetShown(popup->save, true);
            }
        },
        kCloseDelay);
}

void UISharePopup::Close() { APP().SendMessage(Global::Colse_UIPanel, PanelName()); }

}  // namespace qv
