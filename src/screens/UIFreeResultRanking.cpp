// The ranking part of UIFreeResult: the top three rows and the player's own line.
#include <cstdlib>

#include "data/LocalizationManager.h"
#include "platform/app/Log.h"
#include "platform/scene/Node.h"
#include "platform/scene/Time.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "screens/CurrentPlayer.h"
#include "screens/FigureText.h"
#include "screens/PopIn.h"
#include "screens/UIFreeResult.h"

namespace qv {
namespace {

void SetText(const Ref<Text>& text, const std::string& value) {
    if (Text* t = text.Get()) t->SetText(value);
}

const char* GenderIcon(const std::string& userSex) { return userSex == "0" ? "icon_Boy" : "icon_Girl"; }

/// A height the server wrote, as a number; 0 when it is not one.
double HeightOf(const std::string& text) {
    std::string plain = text;
    for (char& c : plain)
        if (c == ',') c = '.';
    char* end = nullptr;
    const double value = std::strtod(plain.c_str(), &end);
    return end && *end == '\0' && !plain.empty() ? value : 0.0;
}

}  // namespace

std::string UIFreeResult::NameOf(const SendData& entry, const std::string& ownUserID) const {
    const bool noAddress = entry.ip.empty();
    if (noAddress && !ownUserID.empty() && entry.userID == ownUserID) return OwnName();
    return entry.userNickname;
}

void UIFreeResult::LoadPhB(const LeaderParameters& result) {
    Time::SetTimeScale(1);
    if (ts_part) ts_part->SetActive(false);
    if (phb_part) phb_part->SetActive(true);
    PopIn(phb_part.Get());
    // The player's own entry is the sixth; a shorter reply (or a blank sixth) falls back to the
    // figures of the game just played, without a rank.
    SendData own;
    if (SendDataPhList.size() >= 6 && !SendDataPhList[5].IsBlank()) {
        own = SendDataPhList[5];
    } else {
        Log::Warning("UIFreeResult.LoadPhB: the reply holds no own entry; showing the game's own figures");
        own = BuildSendData(result, IpMy, "");
        own.buildHeight = GeneralNumber(result.high);
        own.userNickname = OwnName();
    }
    const std::string ownUserID = CurrentPlayer("UIFreeResult").userID;
    // The headline counts in with the notice's figures when the reply comes while they count.
    m_PhbHeight = own.buildHeight;
    ShowFigures();
    SetText(me.id, own.idPaim);
    SetText(me.name, NameOf(own, ownUserID));
    SetText(me.time, own.userGameTime + "s");
    SetText(me.height, own.buildHeight + "m");
    if (UiImage* icon = me.gender.Get()) icon->SetSprite(GenderIcon(own.userSex));
    for (std::size_t k = 0; k < rows.size(); ++k) {
        Row& row = rows[k];
        const bool present = k < SendDataPhList.size() && !SendDataPhList[k].IsBlank();
        if (Node* node = row.node.Get()) node->SetActive(present);
        if (!present) continue;
        const SendData& entry = SendDataPhList[k];
        const bool mine = !own.userID.empty() && entry.userID == own.userID && HeightOf(own.buildHeight) >= HeightOf(entry.buildHeight);
        if (Node* highlight = row.highlight.Get()) highlight->SetActive(mine);
        SetText(row.time, entry.userGameTime + "s");
        SetText(row.height, entry.buildHeight + "m");
        SetText(row.name, NameOf(entry, ownUserID));
        if (UiImage* icon = row.gender.Get()) icon->SetSprite(GenderIcon(entry.userSex));
    }
    if (UiImage* image = title.Get()) image->SetSprite(LocalizationManager::Current().Language() + "_leader");
}

}  // namespace qv
