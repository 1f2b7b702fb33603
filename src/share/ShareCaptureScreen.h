#pragma once
// ShareCaptureScreen: the share card laid out on its own off-screen canvas and drawn into a
// picture of its own size (the "BG" card's size in canvas units, whatever the window's size),
// the picture that is saved into the gallery.
//
// There is one, made on first use from copies of a share popup's card nodes (ShareCardView's
// paths), on a root canvas of one pixel per canvas unit (so its texts are laid out at the size
// they are drawn) that stays inactive except while it is drawn, so it never shows on the
// screen and is never hit by a finger.
//
//   auto* card = ShareCaptureScreen::Ensure(*popupNode);
//   card->Set(content);                     // lays out and draws
//   std::shared_ptr<Texture> picture = card->Capture();

#include <memory>

#include "platform/scene/Component.h"
#include "platform/scene/Math.h"
#include "platform/scene/Object.h"
#include "share/ShareCardView.h"

namespace qv {

class Canvas;
class Node;
class RectTransform;
class RenderTexture;
class Texture;

class ShareCaptureScreen : public Component {
public:
    /// The card's place for the result share's longer text, and its usual place (canvas units).
    static constexpr Vec2 kHeightPosition{-160, -210};
    static constexpr Vec2 kHeightSize{500, 116};
    static constexpr Vec2 kWideHeightPosition{-80, -210};
    static constexpr Vec2 kWideHeightSize{660, 116};

    /// The one off-screen card, or null before Ensure.
    static ShareCaptureScreen* Current();
    /// The one off-screen card, made from copies of `popup`'s card nodes when there is none yet.
    static ShareCaptureScreen* Ensure(const Node& popup);

    /// Lays the card out with `card` and draws it. `wideHeight` gives the height text the
    /// wider place (the result share shows the introduction there).
    void Set(const ShareCard& card, bool wideHeight);
    /// The card as last drawn (RGBA, applied), or null when nothing could be drawn.
    std::shared_ptr<Texture> Capture() const;
    void SetShowLogo(bool shown);

    void Awake() override;

private:
    ShareCardView m_view;
    Ref<Canvas> m_Canvas;
    Ref<RectTransform> BG;
    Ref<RectTransform> heightRT;
    std::shared_ptr<RenderTexture> renderTexture;

    static inline Ref<ShareCaptureScreen> s_current;
};

}  // namespace qv
