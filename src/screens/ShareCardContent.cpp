/*
 * Builds the texts and picture settings of a share card from a share record, the localised texts
 * and the level table. The three card builders start from CommonCard and then fill the text fields
 * their own way, except that SavedShareCard hands over to MapShareCard when the record asks for
 * the height. The level manager may be null: the title then names no country and the height line
 * stays empty.
 */
#include "screens/ShareCardContent.h"

#include "data/LocalizationManager.h"
#include "game/levels/LevelInfo.h"
#include "game/levels/LevelManager.h"
#include "platform/app/Log.h"
#include "platform/render/Sprite.h"
#include "screens/AlbumIcon.h"
#include "screens/FigureText.h"
#include "share/ShareParameters.h"

namespace qv {

namespace {

const LocalizationManager& Texts() { return LocalizationManager::Current(); }

// The introduction is filed under the building's id with "_info" added, and its line breaks are
// converted for display.
std::string Intro(const std::string& id) { return WithLineBreaks(Texts().Get(id + "_info")); }

/// Picture, continent, title and language: the same on every card of the building.
ShareCard CommonCard(const ShareParameters& record, LevelManager* levels) {
    ShareCard card;
    card.language = Texts().Language();
    card.picture = record.sprite;
    if (record.sprite) card.pictureScale = AlbumIconScale({record.sprite->Rect().width, record.sprite->Rect().height});
    card.city = record.city;
    const std::string country = levels ? levels->Country(record.id).value_or("") : "";
    card.title = Texts().Get(record.id) + " • " + (country.empty() ? std::string() : Texts().Get(country));
    return card;
}

/// The height line of the building's target height; empty (logged) when the level is unknown.
std::string TargetHeightLine(const std::string& id, LevelManager* levels) {
    std::shared_ptr<const LevelInfo> level;
    // Moving the shared pointer out keeps the level record alive after the callback, so its height
    // can be read below.
    if (levels) levels->GetLevelInfo(id, [&](std::shared_ptr<const LevelInfo> info) { level = std::move(info); });
    if (!level) {
        Log::Warning("UIShare.Display: no level record of \"" + id + "\"; the height line stays empty");
        return {};
    }
    return ShareHeightLine(level->height);
}

}  // namespace

std::string ShareHeightLine(float metres) {
    // GeneralNumber adds no trailing zeros: 12.5 gives "12.5" and 30 gives "30".
    return Texts().Get("high") + ": " + GeneralNumber(metres) + " " + (Texts().Language() == "Chinese" ? "米" : "m");
}

ShareCard MapShareCard(const ShareParameters& record, LevelManager* levels) {
    ShareCard card = CommonCard(record, levels);
    card.info = Intro(record.id);
    card.height = TargetHeightLine(record.id, levels);
    return card;
}

ShareCard ResultShareCard(const ShareParameters& record, LevelManager* levels) {
    ShareCard card = CommonCard(record, levels);
    card.showInfo = false;
    std::string sentence = Texts().Get("share_no_info");
    const std::string name = Texts().Get(record.id);
    // The search goes on behind the inserted name, so a name that itself contained "xxx" could not
    // loop forever. With the mark at 8 and a name of 5 bytes, the next search starts at 13.
    for (size_t at = sentence.find("xxx"); at != std::string::npos; at = sentence.find("xxx", at + name.size()))
        sentence.replace(at, 3, name);
    // The sentence travels in the height field, as the introduction is switched off on this card.
    card.height = WithLineBreaks(sentence);
    return card;
}

ShareCard SavedShareCard(const ShareParameters& record, LevelManager* levels) {
    if (record.showHeight) return MapShareCard(record, levels);
    ShareCard card = CommonCard(record, levels);
    card.showInfo = false;
    card.height = Intro(record.id);
    return card;
}

}  // namespace qv
