#pragma once
// UIFreeResult: the result of a free game, over the game (template "UIFreeResult"). It reads the
// result the free mode left in the configuration cache (GameField::OverParameters, a
// LeaderParameters), sends it to the ranking and shows the reply: the top three builders and the
// player's own place ("phb_part"). Until the reply is there, and when the ranking cannot be
// reached, the notice part ("ts_part") shows the player's own figures; while the address lookup
// and the post run it also says that it is looking. Nothing here waits on the network: the lookup
// runs on a background thread and the post on the HTTP worker, answers arrive through Loom.
// Home leaves the game for the home screen; again starts a new free game on the same field.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "data/records/GameData.h"
#include "net/rank/SendData.h"
#include "platform/scene/Object.h"
#include "screens/NodePaths.h"
#include "ui/UIPanel.h"
#include "util/CountUp.h"

namespace qv {

class Button;
class Node;
class Text;
class UiImage;
struct RankOutcome;

class UIFreeResult : public UIPanel {
public:
    /// The nodes this screen looks up in its template ("UIFreeResult").
    static constexpr NodePath kNodePaths[] = {
        {"phb_part/Bg/Image/Image", NodeNeed::Image},
        {"phb_part/btn_home", NodeNeed::Button},
        {"phb_part/btn_cancel", NodeNeed::Button},
        {"ts_part/Title/hight/Text", NodeNeed::Text},
        {"ts_part/Me/id", NodeNeed::Text},
        {"ts_part/Me/name", NodeNeed::Text},
        {"ts_part/Me/num", NodeNeed::Text},
        {"ts_part/Me/blocks", NodeNeed::Text},
        {"ts_part/Me/time", NodeNeed::Text},
        {"ts_part/Me/height", NodeNeed::Text},
        {"ts_part/Me/boyGril", NodeNeed::Image},
        {"ts_part/btn_home", NodeNeed::Button},
        {"ts_part/btn_cancel", NodeNeed::Button},
    };

    /// The public address of the device; empty until the lookup found one.
    std::string IpMy;
    /// The entries of the last successful reply, in server order.
    std::vector<SendData> SendDataPhList;

    Ref<Node> phb_part;
    Ref<Node> ts_part;
    Ref<UiImage> title;
    Ref<Text> ts_height;
    Ref<Text> ts_id;
    Ref<Text> ts_name;
    Ref<Text> ts_blocks;
    Ref<Text> ts_time;
    Ref<Text> ts_myHeight;
    Ref<UiImage> ts_gender;
    Ref<Node> ts_status;

    /// One ranking row (and the player's own line, which has "id" where rows have "num").
    struct Row {
        Ref<Node> node;
        Ref<Text> name, time, height, id;
        Ref<UiImage> gender;
        Ref<Node> highlight;
    };
    std::array<Row, 3> rows;
    Row me;
    Ref<Text> phb_height;

    /// Real seconds the player's figures take to count in when the card opens.
    static constexpr float kFiguresSeconds = 0.9f;

    void Awake() override;
    void OnEnable() override;
    /// Counts the figures in; readies the ranking part's pictures while the answer is awaited.
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// Fills the notice part with `result` and shows it; `looking` shows the looking line.
    void ShowOwnResult(const LeaderParameters& result, bool looking = false);
    /// Fills the ranking part from SendDataPhList and shows it.
    void LoadPhB(const LeaderParameters& result);

    void OnHome();
    void OnAgain();

    /// True while the address lookup runs.
    bool IsLookingUp() const { return m_LookingUp; }
    /// True from the post until its answer.
    bool IsPosting() const { return m_Posting; }

    /// "buildHeight" of the form: the general format, at most 7 significant digits, with the
    /// device's decimal separator.
    static std::string HeightField(float high, char separator);
    /// The address as a ranking name: "10.0.0.3" -> "10***3"; "***" for an empty address.
    static std::string MaskedAddress(const std::string& address) { return qv::MaskedAddress(address); }
    /// The form of `result` with the address and the player's identifier.
    static SendData BuildSendData(const LeaderParameters& result, const std::string& ip, const std::string& userID);

private:
    static LeaderParameters StoredResult();
    void StartLookup();
    void SendPost();
    void OnReply(const RankOutcome& outcome, const LeaderParameters& result, unsigned generation);
    static void SaveLocalLeader(const LeaderParameters& result);
    /// The player's name: the profile's, else the masked address, else "Me".
    std::string OwnName() const;
    /// An entry's display name; the player's own entries without an address read OwnName().
    std::string NameOf(const SendData& entry, const std::string& ownUserID) const;

    /// The notice part's figures (height, blocks, seconds), `m_FiguresIn` of the way to the
    /// result shown: exactly the result once counted in.
    void ShowFigures();

    /// The result of this showing, read once at enabling.
    LeaderParameters m_Result;
    /// The result the notice part shows.
    LeaderParameters m_Shown;
    /// 0 to 1 while the figures count in at opening.
    CountUp m_FiguresIn;
    /// The ranking part's pictures, readied one a frame while the answer is awaited, so the frame
    /// that shows the answer does not decode them all; how many are ready.
    std::vector<Ref<UiImage>> m_RankingPictures;
    std::size_t m_PicturesReady = 0;
    /// The ranking part's headline height as the reply gave it; empty until a reply is shown.
    std::string m_PhbHeight;
    /// This panel while it lives, for answers from other threads: they hold only this pointer
    /// (safe to copy anywhere) and read it on the main thread, where it is cleared at destroying.
    std::shared_ptr<UIFreeResult*> m_Self = std::make_shared<UIFreeResult*>(this);
    bool m_LookingUp = false;
    bool m_PostWhenFound = false;
    bool m_Posting = false;
    /// Bumped at every enabling and disabling, so a late answer for an earlier showing is not shown.
    unsigned m_Generation = 0;
};

}  // namespace qv
