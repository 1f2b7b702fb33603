#pragma once
// The share popups: the card of one building with its QR code, and "Save", which (once a
// grown-up has passed the parent gate) saves the card into the photo gallery's album.
//
// UIShare (asset "UIShare_Map") is opened from the building popup of the map and shows the
// building's introduction and target height; UIShare_NoInfo is opened from a level result and
// shows "I built ... !" under the captured tower. Both read the share record that the screen
// that opened them left under GameField::OverParameters, and lay out the off-screen card
// (ShareCaptureScreen) that is saved. A tap beside the card, or its cross, closes the popup.

#include <memory>

#include "platform/scene/Object.h"
#include "share/ShareCardView.h"
#include "ui/UIPanel.h"

namespace qv {

class Button;
class LevelManager;
struct ShareParameters;

class UISharePopup : public UIPanel {
public:
    /// The popup closes this long after Save, once the card has been taken.
    static constexpr float kCloseDelay = 0.05f;

    Ref<Button> close;
    Ref<Button> save;
    ShareCardView card;
    LevelManager* levelManager = nullptr;

    void Awake() override;
    void Display() override;
    /// The handler of "Save".
    void SaveImage();
    void SetShowLogo(bool shown);

protected:
    /// True for the map share (introduction and target height), false for the result share.
    virtual bool MapShare() const = 0;

private:
    void SaveCard();
    void Close();

    std::shared_ptr<ShareParameters> m_record;
};

class UIShare : public UISharePopup {
protected:
    bool MapShare() const override { return true; }
};

class UIShare_NoInfo : public UISharePopup {
protected:
    bool MapShare() const override { return false; }
};

}  // namespace qv
