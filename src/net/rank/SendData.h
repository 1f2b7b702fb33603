#pragma once
// SendData: one ranking entry, every member text, and the reading of the server's reply.

#include <optional>
#include <string>
#include <vector>

#include "net/http/FormFields.h"

namespace qv {

struct SendData {
    std::string listNumber;
    std::string idPaim;
    std::string ip;
    std::string userAge;
    std::string userNickPic;
    std::string userID;
    std::string userSex;
    std::string userNickname;
    std::string userGameTime;
    std::string buildHeight;
    std::string buildCount;
    std::string country;
    std::string creatTime;

    /// The form of a new result, fields in the server's order.
    FormFields ToForm() const;
    /// A slot the server had no result for (a ranking of fewer than six).
    bool IsBlank() const { return userID.empty(); }
};

/// "a.b.c.d" -> "a***d" (first and last dot-separated parts around "***").
std::string MaskedAddress(const std::string& address);

/// The entries of "obj" -> "rotineRankList", in server order, display names built ("country",
/// a blank, the masked address). None, with `error` set, when the reply is not such an object.
std::optional<std::vector<SendData>> ReadRankReply(const std::string& body, std::string& error);

}  // namespace qv
