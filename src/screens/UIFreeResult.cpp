/*
 * Runs a free game's result card from the moment it opens to the ranking's answer. OnEnable takes
 * a copy of the stored result, shows it on the notice part and posts it, or leaves the post to the
 * end of a running address lookup. SendPost hands the answer to OnReply, which saves the result
 * locally and then either fills the ranking part through LoadPhB or falls back to the notice.
 * Callbacks reach the panel only through m_Self, and m_Generation tells them whether the showing
 * they belong to is still the current one.
 */
#include "screens/UIFreeResult.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "core/hub/GameField.h"
#include "core/hub/Global.h"
#include "core/hub/Loom.h"
#include "data/ConfigManager.h"
#include "data/LocalizationManager.h"
#include "data/SaveLoadManager.h"
#include "net/rank/PublicIp.h"
#include "net/rank/RankingClient.h"
#include "net/rank/RankingSettings.h"
#include "platform/app/DecimalSeparator.h"
#include "platform/net/HttpClient.h"
#include "platform/scene/Node.h"
#include "platform/scene/Time.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "screens/CurrentPlayer.h"
#include "screens/FigureText.h"
#include "screens/PopIn.h"
#include "screens/ScreenButtons.h"
#include "util/GameConstants.h"

namespace qv {

namespace {

constexpr const char* kScreen = "UIFreeResult";

// A widget the template lacks is skipped, so the remaining figures still appear.
void SetText(Text* text, const std::string& value) {
    if (text) text->SetText(value);
}

// `idChild` also decides the kind of line: the top three rows pass null and get a highlight node,
// while the player's own line passes "id" and gets that text but no highlight.
UIFreeResult::Row FindRow(Node* root, const std::string& path, const char* idChild) {
    UIFreeResult::Row row;
    row.node = FindScreenNode(root, kScreen, path);
    row.name = FindScreenWidget<Text>(root, kScreen, path + "/name");
    row.time = FindScreenWidget<Text>(root, kScreen, path + "/time");
    row.height = FindScreenWidget<Text>(root, kScreen, path + "/height");
    if (idChild) row.id = FindScreenWidget<Text>(root, kScreen, path + "/" + idChild);
    row.gender = FindScreenWidget<UiImage>(root, kScreen, path + "/boyGril");
    if (!idChild) row.highlight = FindScreenNode(root, kScreen, path + "/bg_select");
    return row;
}

}  // namespace

void UIFreeResult::Awake() {
    CurrentUIType().UIForm_Type = UIFormType::PopUp;
    CurrentUIType().UIForm_Lucency = UILucency::Translucence;
    Node* root = GetNode();
    phb_part = FindScreenNode(root, kScreen, "phb_part");
    ts_part = FindScreenNode(root, kScreen, "ts_part");
    title = FindScreenWidget<UiImage>(root, kScreen, "phb_part/Bg/Image/Image");
    phb_height = FindScreenWidget<Text>(root, kScreen, "phb_part/Title/hight/Text");
    ts_height = FindScreenWidget<Text>(root, kScreen, "ts_part/Title/hight/Text");
    ts_id = FindScreenWidget<Text>(root, kScreen, "ts_part/Me/id");
    ts_name = FindScreenWidget<Text>(root, kScreen, "ts_part/Me/name");
    ts_blocks = FindScreenWidget<Text>(root, kScreen, "ts_part/Me/blocks");
    ts_time = FindScreenWidget<Text>(root, kScreen, "ts_part/Me/time");
    ts_myHeight = FindScreenWidget<Text>(root, kScreen, "ts_part/Me/height");
    ts_gender = FindScreenWidget<UiImage>(root, kScreen, "ts_part/Me/boyGril");
    ts_status = FindScreenNode(root, kScreen, "ts_part/Status");
    // Row k is node Num(k + 1), so rows[0] is "phb_part/Num1", matching the first entry of the
    // reply.
    for (int k = 0; k < 3; ++k) rows[k] = FindRow(root, "phb_part/Num" + std::to_string(k + 1), nullptr);
    me = FindRow(root, "phb_part/Me", "id");
    // Each part has its own pair of buttons under the same names, so both pairs lead to the same
    // two handlers.
    for (const char* part : {"phb_part", "ts_part"}) {
        const std::string path(part);
        WireButton(root, kScreen, path + "/btn_home", [this] { OnHome(); });
        WireButton(root, kScreen, path + "/btn_cancel", [this] { OnAgain(); });
    }
    if (phb_part) {
        for (UiImage* picture : phb_part->GetComponentsInChildren<UiImage>(true)) m_RankingPictures.emplace_back(picture);
        phb_part->SetActive(false);
    }
    if (ts_part) ts_part->SetActive(false);
    // Starting here lets the lookup run before the first OnEnable, which then finds m_LookingUp
    // set and defers its post.
    StartLookup();
}

void UIFreeResult::OnEnable() {
    // From here on, an answer to an earlier showing's post no longer matches and cannot replace
    // what this one displays.
    ++m_Generation;
    // The result is shown at normal speed, whatever the field ran at.
    Time::SetTimeScale(1);
    m_Result = StoredResult();
    m_FiguresIn.JumpTo(0);
    m_FiguresIn.RiseTo(1, kFiguresSeconds);
    // Must be empty before ShowOwnResult, whose ShowFigures would otherwise write the previous
    // reply's headline again.
    m_PhbHeight.clear();
    ShowOwnResult(m_Result, true);
    // A lookup that found nothing is tried again at the next showing. StartLookup may return
    // without starting one, so the flag is tested again below.
    if (IpMy.empty() && !m_LookingUp) StartLookup();
    if (m_LookingUp) m_PostWhenFound = true;  // the post waits for the address
    else SendPost();
}

void UIFreeResult::Update() {
    if (m_FiguresIn.Step(Time::unscaledDeltaTime())) ShowFigures();
    // m_PicturesReady is not reset between showings: each picture gets one turn in the panel's
    // life, and a later wait resumes where the last one stopped.
    if ((m_Posting || m_LookingUp) && m_PicturesReady < m_RankingPictures.size())
        if (const UiImage* picture = m_RankingPictures[m_PicturesReady++].Get()) picture->Warm();
}

void UIFreeResult::OnDisable() {
    ++m_Generation;
    m_FiguresIn.JumpTo(1);
    // A lookup that ends after closing still stores its address but no longer posts.
    m_PostWhenFound = false;
}

// The callbacks share this pointer's holder, which outlives the panel; null there tells them that
// the panel is gone.
void UIFreeResult::OnDestroy() { *m_Self = nullptr; }

void UIFreeResult::StartLookup() {
    const std::vector<std::string> services = RankingSettings::Current().ipEchoUrls;
    // m_LookingUp stays false here, so OnEnable posts at once with an empty address.
    if (services.empty()) return;  // ranking on this device: no public address to find
    m_LookingUp = true;
    http::HttpClient::Prepare();
    Loom::RunAsync([self = m_Self, services] {
        std::string found = PublicIp::Find(services);
        Loom::QueueOnMainThread([self, found] {
            UIFreeResult* panel = *self;
            if (!panel) return;
            panel->m_LookingUp = false;
            if (panel->IpMy.empty()) panel->IpMy = found;
            // The waiting post goes out even when `found` is empty: a failed lookup delays the
            // ranking but does not cancel it.
            if (panel->m_PostWhenFound) {
                panel->m_PostWhenFound = false;
                panel->SendPost();
            }
        });
    });
}

LeaderParameters UIFreeResult::StoredResult() {
    if (auto result = ConfigManager::Current().GetClassT<LeaderParameters>(GameField::OverParameters)) return *result;
    Log::Warning("UIFreeResult.OnEnable: no free-game result in the cache; showing an empty one");
    return {};
}

// Only the decimal point is exchanged: 12.5 with ',' gives "12,5".
std::string UIFreeResult::HeightField(float high, char separator) {
    std::string text = GeneralNumber(high);
    for (char& c : text)
        if (c == '.') c = separator;
    return text;
}

SendData UIFreeResult::BuildSendData(const LeaderParameters& result, const std::string& ip, const std::string& userID) {
    SendData data;
    data.ip = ip;
    data.userID = userID;
    data.buildCount = std::to_string(result.num);
    data.userGameTime = std::to_string(result.time);
    data.buildHeight = HeightField(result.high, DeviceDecimalSeparator());
    // "Boy" becomes "0" and any other value "1", the same code GenderIcon reads when the ranking
    // rows choose their icons.
    data.userSex = result.sex == "Boy" ? "0" : "1";
    return data;
}

// The callback carries its own copy of the result and the generation at posting, since m_Result
// may belong to another showing by the time the answer arrives.
void UIFreeResult::SendPost() {
    const LeaderParameters result = m_Result;
    const SendData data = BuildSendData(result, IpMy, CurrentPlayer(kScreen).userID);
    m_Posting = true;
    const unsigned generation = m_Generation;
    RankingClient::Submit(RankingSettings::Current(), data.ToForm(), [self = m_Self, result, generation](const RankOutcome& outcome) {
        if (UIFreeResult* panel = *self) panel->OnReply(outcome, result, generation);
        else if (outcome.ok) SaveLocalLeader(result);  // the panel went away: the result still counts
    });
}

// The order matters: a result the server accepted is saved before the generation check, so closing
// the card early does not lose it. A successful answer whose body cannot be read counts as a
// failure and saves nothing.
void UIFreeResult::OnReply(const RankOutcome& outcome, const LeaderParameters& result, unsigned generation) {
    m_Posting = false;
    std::string error = outcome.error;
    std::optional<std::vector<SendData>> entries;
    if (outcome.ok) entries = ReadRankReply(outcome.body, error);
    if (entries) SaveLocalLeader(result);
    if (generation != m_Generation) return;  // shown again or closed meanwhile
    SendDataPhList.clear();
    if (!entries) {
        Log::Error("connect server faild=" + error);
        // `looking` is left at false, which takes the looking line away and leaves the player's
        // own figures standing.
        ShowOwnResult(result);
        return;
    }
    SendDataPhList = std::move(*entries);
    // LoadPhB reads SendDataPhList, so the entries have to be moved in first.
    LoadPhB(result);
}

// Static because it also runs from SendPost's callback after the panel is destroyed. An exception
// while saving is logged and goes no further, so the ranking is still shown.
void UIFreeResult::SaveLocalLeader(const LeaderParameters& result) {
    int order = 0;
    ConfigManager& config = ConfigManager::Current();
    config.AddLeaderParameter(result, order);
    try {
        // The reply's frame does not wait on the disk.
        SaveLoadManager::SaveInBackground(*config.gameData, GameData::File, SaveLoadManager::kFolder);
    } catch (const std::exception& e) {
        Log::Error(std::string("UIFreeResult.LoadPhB: the local ranking could not be saved: ") + e.what());
    }
}

std::string UIFreeResult::OwnName() const {
    const auto& user = ConfigManager::Current().userData;
    if (user && !user->username.empty()) return user->username;
    if (!IpMy.empty()) return MaskedAddress(IpMy);
    return LocalizationManager::Current().Get("ranking_me");  // rather than a bare "***"
}

void UIFreeResult::ShowOwnResult(const LeaderParameters& result, bool looking) {
    if (phb_part) phb_part->SetActive(false);
    if (ts_part) ts_part->SetActive(true);
    if (ts_status) ts_status->SetActive(looking);
    PopIn(ts_part.Get());
    // ShowFigures reads m_Shown, so it has to be set before the call.
    m_Shown = result;
    ShowFigures();
    SetText(ts_id.Get(), "");
    SetText(ts_name.Get(), OwnName());
    if (ts_gender) ts_gender->SetSprite(result.sex == "Boy" ? "icon_Boy" : "icon_Girl");
    if (title) title->SetSprite(LocalizationManager::Current().Language() + "_leader");
}

void UIFreeResult::ShowFigures() {
    // A count shows whole blocks and seconds and heights cut to hundredths on the way; once in,
    // the figures are the result's own.
    const bool in = !m_FiguresIn.Counting();
    const float share = m_FiguresIn.Value();
    // Cuts toward zero: 7 blocks at a share of 0.5 show as 3.
    const auto part = [share](int whole) { return static_cast<int>(static_cast<float>(whole) * share); };
    // Halfway to 10.25 the height is 5.125, which is cut to 5.12.
    const std::string height = MetresText(in ? m_Shown.high : std::floor(m_Shown.high * share * 100) / 100);
    SetText(ts_height.Get(), height);
    SetText(ts_myHeight.Get(), height);
    SetText(ts_blocks.Get(), std::to_string(in ? m_Shown.num : part(m_Shown.num)));
    SetText(ts_time.Get(), SecondsText(in ? m_Shown.time : part(m_Shown.time)));
    if (m_PhbHeight.empty()) return;
    // The reply's own text once in; on the way, its number cut to hundredths, written the same
    // way (a text that is not a number is shown as it is).
    const char separator = m_PhbHeight.find(',') != std::string::npos ? ',' : '.';
    std::string number = m_PhbHeight;
    std::replace(number.begin(), number.end(), ',', '.');
    char* end = nullptr;
    const float reply = std::strtof(number.c_str(), &end);
    // The headline counts only when the whole text parsed as a finite number above zero. "12,5" is
    // read as 12.5, and at half way it is written "6,25m" with its comma restored.
    const bool counts = !in && end && *end == '\0' && !number.empty() && std::isfinite(reply) && reply > 0;
    SetText(phb_height.Get(), (counts ? HeightField(std::floor(reply * share * 100) / 100, separator) : m_PhbHeight) + "m");
}

void UIFreeResult::OnHome() {
    OpenPanel("UIHome", "UIHome", true);
    APP().SendMessage(Global::Game_Over);
    APP().SendMessage(Global::Colse_UIPanel, std::string("UIGamePortrait"));
}

void UIFreeResult::OnAgain() {
    APP().SendMessage(Global::Colse_UIPanel, PanelName());
    APP().SendMessage(GameField::Restart);
    // OnEnable set the scale to 1 for the card; the new game needs its own speed back.
    Time::SetTimeScale(kGameTimeScale);
}

}  // namespace qv
