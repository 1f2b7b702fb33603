/*
 * Fills the widgets of a share card from a ShareCard and supplies its QR codes. Find must run
 * first: it binds the widgets, and the later steps skip one that was not found. Show stores the
 * card's language, by which SetShowLogo picks the code node and asks QrSpriteFor for its sprite.
 * Pictures and codes go through SpriteLibrary by name, so all views share the two fixed picture
 * names.
 */
#include "share/ShareCardView.h"

#include <map>

#include "platform/app/Log.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/scene/Node.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "share/QRcodeHelper.h"
#include "share/ShareSettings.h"
#include "ui/ScreenNodes.h"

namespace qv {

namespace {

constexpr const char* kPictureSprite = "share_card_picture";
constexpr const char* kCitySprite = "share_card_city";

template <typename T>
void SetShown(const Ref<T>& widget, bool shown) {
    if (widget) widget->GetNode()->SetActive(shown);
}

/// Shows `sprite` under `name`; the name stays the same from card to card, so it is looked up afresh.
void ShowSprite(UiImage& image, const char* name, const std::shared_ptr<Sprite>& sprite) {
    SpriteLibrary::Register(name, sprite);
    image.SetSprite("");
    image.SetSprite(name);
    image.SetNativeSize();
}

}  // namespace

std::string WithLineBreaks(std::string text) {
    // The search resumes just past the inserted break: in "a\nb" the two characters at index 1
    // become one, and the next search starts at index 2.
    for (size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at + 1)) text.replace(at, 2, "\n");
    return text;
}

std::string QrSpriteFor(const std::string& language) {
    // Copied, because QrTextFor returns a reference into a temporary settings object that is gone
    // after this statement.
    const std::string text = ShareSettings::Current().QrTextFor(language);
    // One sprite per text: a changed setting gets a new code, an unchanged one is not redrawn.
    static std::map<std::string, std::string> names;
    const auto known = names.find(text);
    // Numbers follow the count of recorded texts: share_qr_0, then share_qr_1. A text whose code
    // fails is not recorded, so the next new text gets the same number.
    const std::string name = known != names.end() ? known->second : "share_qr_" + std::to_string(names.size());
    // A known text whose sprite has left the library is drawn again under its old name.
    if (known != names.end() && SpriteLibrary::Find(name)) return name;
    auto texture = QRcodeHelper::ShowCode(text);
    if (!texture) return {};
    SpriteLibrary::Register(name, Sprite::Create(std::move(texture), name));
    names.emplace(text, name);
    return name;
}

void ShareCardView::Find(Node* root, const std::string& screen) {
    image = FindScreenWidget<UiImage>(root, screen, "BG/Image");
    qr_zh = FindScreenWidget<UiImage>(root, screen, "QRcode/zh-cn");
    qr_en = FindScreenWidget<UiImage>(root, screen, "QRcode/en-us");
    city = FindScreenWidget<UiImage>(root, screen, "city");
    title = FindScreenWidget<Text>(root, screen, "title");
    info = FindScreenWidget<Text>(root, screen, "height_intro/intro");
    height = FindScreenWidget<Text>(root, screen, "height_intro/height");
}

void ShareCardView::SetShowLogo(bool shown) {
    const bool chinese = m_language == "Chinese";
    SetShown(qr_zh, shown && chinese);
    SetShown(qr_en, shown && !chinese);
    UiImage* code = chinese ? qr_zh.Get() : qr_en.Get();
    if (shown && code) {
        const std::string sprite = QrSpriteFor(m_language);
        if (sprite.empty()) Log::Warning("ShareCardView.SetShowLogo: no QR code for " + m_language);
        code->SetSprite(sprite);
    }
}

void ShareCardView::Show(const ShareCard& card) {
    // Set first, since SetShowLogo reads it. Show turns the code on each time, so a caller that
    // wants none calls SetShowLogo(false) afterwards.
    m_language = card.language;
    SetShowLogo(true);
    if (title) title->SetText(card.title);
    if (info) info->SetText(card.info);
    if (height) height->SetText(card.height);
    SetShown(info, card.showInfo);
    SetShown(height, card.showHeight);
    if (UiImage* picture = image.Get()) {
        // Without a picture the node is hidden and keeps its last sprite and scale.
        SetShown(image, card.picture != nullptr);
        if (card.picture) {
            ShowSprite(*picture, kPictureSprite, card.picture);
            picture->GetNode()->SetLocalScale({card.pictureScale, card.pictureScale, 1});
        }
    }
    SetShown(city, card.city != nullptr);
    if (card.city && city) ShowSprite(*city, kCitySprite, card.city);
}

}  // namespace qv
