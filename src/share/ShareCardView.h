#pragma once
// ShareCardView: the widgets of a share card and how a card's content fills them. The two share
// popups and the off-screen card (ShareCaptureScreen) use the same node paths below their own
// node, so one view serves all three:
//
//   BG/Image (the picture)   QRcode/zh-cn, QRcode/en-us (the codes)   city (continent picture)
//   title                    height_intro/intro, height_intro/height (texts)
//
// The screens work the content out (texts, which lines show, the picture's scale); the view
// only shows it. Pictures are drawn by name: the card's picture and continent picture are
// registered under fixed names for the card, and each language's QR code (ShareSettings) under
// its own.

#include <memory>
#include <string>

#include "platform/scene/Object.h"

namespace qv {

class Node;
class Sprite;
class Text;
class UiImage;

struct ShareCard {
    std::shared_ptr<Sprite> picture;
    /// x and y scale of the picture at its native size.
    float pictureScale = 1;
    /// The continent picture; none hides the "city" node.
    std::shared_ptr<Sprite> city;
    std::string title;
    std::string info;
    std::string height;
    bool showInfo = true;
    bool showHeight = true;
    /// Current language name: "Chinese" shows the Chinese code, anything else the English one.
    std::string language;
};

class ShareCardView {
public:
    /// Looks the widgets up below `root`; a missing one is logged under `screen` and skipped.
    void Find(Node* root, const std::string& screen);
    void Show(const ShareCard& card);
    /// Shows the current language's code (`shown`) or neither.
    void SetShowLogo(bool shown);

    Ref<UiImage> image, qr_zh, qr_en, city;
    Ref<Text> title, info, height;

private:
    std::string m_language;
};

/// The sprite name of `language`'s QR code, made (once per text) from ShareSettings; empty when
/// no code can be made.
std::string QrSpriteFor(const std::string& language);

/// "\\n" (backslash, n) in a localised text becomes a line break.
std::string WithLineBreaks(std::string text);

}  // namespace qv
