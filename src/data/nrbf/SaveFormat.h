#pragma once
// SaveFormat: the three saved records in the .NET binary formatter's form, class by class:
//   QuorvelGame.Modules.Data.SystemSetting  MusicVolume, SfxVolume (Single), language (String),
//                                           childLock (Boolean)
//   QuorvelGame.Modules.Data.GameData       levels, leader: generic lists of StarData and
//                                           LeaderParameters (_items, _size, _version)
//   QuorvelGame.Modules.Data.UserData       userID, username, usersix (String), gender, age:
//                                           enumeration values (value__, Int32)
//   QuorvelGame.Modules.Data.StarData       id (String), star (Int32)
//   QuorvelGame.Modules.Data.LeaderParameters  id, num, time (Int32), high (Single), sname, sex
// in the library kLibraryName.
//
// Reading also takes what older runtimes write (the short library name "Assembly-CSharp",
// positive ids for enumeration values, single nulls instead of null runs), finds members by
// name (a missing member keeps its default), reads a null string as empty and a null list as
// a new one. A stream of another class, a value of the wrong kind, an unknown enumeration value
// or a list whose count does not fit its array throws NrbfError.

#include <string>
#include <string_view>

#include "data/nrbf/NrbfTypes.h"
#include "data/records/SaveRecord.h"

namespace qv::nrbf {

inline constexpr std::string_view kLibraryName =
    "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
inline constexpr std::string_view kDataNamespace = "QuorvelGame.Modules.Data.";

std::string EncodeRecord(const SaveRecord& record);
/// Throws NrbfError when the bytes are not one of the three records.
SaveRecord DecodeRecord(std::string_view bytes);

/// "SystemSetting", "GameData" or "UserData": the class a record is saved as.
const char* RecordClassName(const SaveRecord& record);

}  // namespace qv::nrbf
