// Records to the writer's graph.
#include <limits>
#include <memory>

#include "data/nrbf/NrbfWriter.h"
#include "data/nrbf/SaveFormat.h"

namespace qv::nrbf {

namespace {

using ClassPtr = std::shared_ptr<const WriteClass>;
using ObjectPtr = std::shared_ptr<WriteObject>;

// The reader's IsDataClass expects exactly this form, so names must be built from the same
// kDataNamespace on both sides.
std::string DataClass(std::string_view name) { return std::string(kDataNamespace) + std::string(name); }

std::string ListClass(std::string_view element) {
    return "System.Collections.Generic.List`1[[" + DataClass(element) + ", " +
           std::string(kLibraryName) + "]]";
}

MemberType Int32Type() { return MemberType::Primitive(PrimitiveType::Int32); }
MemberType SingleType() { return MemberType::Primitive(PrimitiveType::Single); }

// Names and types are paired by position, so both lists need the same length and order.
ClassPtr MakeClass(std::string name, bool system, std::vector<std::string> names,
                   std::vector<MemberType> types) {
    return std::make_shared<const WriteClass>(
        WriteClass{std::move(name), system, std::move(names), std::move(types)});
}

// Built on the first call and shared by later ones. The member order here must match the order of
// values in Root(const SystemSetting&), since values carry no names; the other layouts depend on
// their builders in the same way.
const ClassPtr& SystemSettingClass() {
    static const ClassPtr layout = MakeClass(
        DataClass("SystemSetting"), false, {"MusicVolume", "SfxVolume", "language", "childLock"},
        {SingleType(), SingleType(), MemberType::String(), MemberType::Primitive(PrimitiveType::Boolean)});
    return layout;
}

// Gender and age are declared as classes, not Int32, because EnumValue writes each as a small
// object with one value__ member.
const ClassPtr& UserDataClass() {
    static const ClassPtr layout = MakeClass(
        DataClass("UserData"), false, {"userID", "username", "usersix", "gender", "age"},
        {MemberType::String(), MemberType::String(), MemberType::String(),
         MemberType::Class(DataClass("Gender")), MemberType::Class(DataClass("Age"))});
    return layout;
}

const ClassPtr& EnumClass(const std::string& name) {
    static const ClassPtr gender = MakeClass(DataClass("Gender"), false, {"value__"}, {Int32Type()});
    static const ClassPtr age = MakeClass(DataClass("Age"), false, {"value__"}, {Int32Type()});
    // Any name but "Gender" yields the Age layout, so a third enumeration needs its own branch.
    return name == "Gender" ? gender : age;
}

const ClassPtr& GameDataClass() {
    static const ClassPtr layout = MakeClass(
        DataClass("GameData"), false, {"levels", "leader"},
        {MemberType::SystemClass(ListClass("StarData")),
         MemberType::SystemClass(ListClass("LeaderParameters"))});
    return layout;
}

// The list is a system class and has no library id, while its _items array is declared as a class
// of the game's library, "QuorvelGame.Modules.Data.StarData[]" for the stars. Any element name but
// "StarData" gets the leaders' layout.
const ClassPtr& ListLayout(const std::string& element) {
    auto make = [](std::string_view e) {
        return MakeClass(ListClass(e), true, {"_items", "_size", "_version"},
                         {MemberType::Class(DataClass(e) + "[]"), Int32Type(), Int32Type()});
    };
    static const ClassPtr stars = make("StarData");
    static const ClassPtr leaders = make("LeaderParameters");
    return element == "StarData" ? stars : leaders;
}

const ClassPtr& StarDataClass() {
    static const ClassPtr layout = MakeClass(DataClass("StarData"), false, {"id", "star"},
                                             {MemberType::String(), Int32Type()});
    return layout;
}

const ClassPtr& LeaderClass() {
    static const ClassPtr layout = MakeClass(
        DataClass("LeaderParameters"), false, {"id", "num", "time", "high", "sname", "sex"},
        {Int32Type(), Int32Type(), Int32Type(), SingleType(), MemberType::String(), MemberType::String()});
    return layout;
}

// `members` must hold one value for each member of the layout, in its order; nothing is checked
// here.
ObjectPtr Instance(const ClassPtr& layout, std::vector<WriteValue> members) {
    auto object = std::make_shared<WriteObject>();
    object->layout = layout;
    object->members = std::move(members);
    return object;
}

// Inline puts the object in the middle of its owner's values, where a Reference would place it
// after the current object.
WriteValue EnumValue(const std::string& enumName, int32_t value) {
    return WriteValue::Inline(Instance(EnumClass(enumName), {WriteValue::Int32(value)}));
}

ObjectPtr StarObject(const StarData& s) {
    return Instance(StarDataClass(), {WriteValue::String(s.id), WriteValue::Int32(s.star)});
}

ObjectPtr LeaderObject(const LeaderParameters& p) {
    return Instance(LeaderClass(), {WriteValue::Int32(p.id), WriteValue::Int32(p.num),
                                    WriteValue::Int32(p.time), WriteValue::Single(p.high),
                                    WriteValue::String(p.sname), WriteValue::String(p.sex)});
}

/// A generic list: its array as long as the capacity, the entries first, then nulls.
template <class T, class MakeElement>
WriteValue ListValue(const SavedList<T>& list, const std::string& element, MakeElement make) {
    // The array length and _size are 32-bit in the stream, so a larger capacity has to stop here,
    // before the casts below.
    if (list.Capacity() > std::numeric_limits<int32_t>::max()) {
        throw NrbfError("NrbfWriter: the list of " + element + " is too long to save");
    }
    auto items = std::make_shared<WriteObject>();
    items->elementClass = DataClass(element);
    items->elements.reserve(static_cast<size_t>(list.Capacity()));
    // Every entry becomes a new object, so two equal entries are still written as two objects with
    // ids of their own.
    for (const auto& entry : list) items->elements.push_back(WriteValue::Reference(make(entry)));
    // The added elements are default WriteValues, whose kind is Null. Three entries with a
    // capacity of 8 give five nulls at the end. Capacity must not be below the entry count, as
    // resize would then drop entries.
    items->elements.resize(static_cast<size_t>(list.Capacity()));
    return WriteValue::Reference(Instance(
        ListLayout(element), {WriteValue::Reference(std::move(items)),
                              WriteValue::Int32(static_cast<int32_t>(list.size())),
                              WriteValue::Int32(list.Version())}));
}

ObjectPtr Root(const SystemSetting& s) {
    return Instance(SystemSettingClass(), {WriteValue::Single(s.MusicVolume), WriteValue::Single(s.SfxVolume),
                                           WriteValue::String(s.language), WriteValue::Boolean(s.childLock)});
}

ObjectPtr Root(const UserData& u) {
    return Instance(UserDataClass(), {WriteValue::String(u.userID), WriteValue::String(u.username),
                                      WriteValue::String(u.usersix),
                                      EnumValue("Gender", static_cast<int32_t>(u.gender)),
                                      EnumValue("Age", static_cast<int32_t>(u.age))});
}

// Both lists are references, so the objects come out level by level: GameData, the two list
// objects, their two arrays, then the entries.
ObjectPtr Root(const GameData& g) {
    return Instance(GameDataClass(), {ListValue(g.levels, "StarData", StarObject),
                                      ListValue(g.leader, "LeaderParameters", LeaderObject)});
}

}  // namespace

std::string EncodeRecord(const SaveRecord& record) {
    // The overload of Root is chosen by the type the record holds; a record type without one does
    // not compile.
    const ObjectPtr root = std::visit([](const auto& r) { return Root(r); }, record);
    return WriteGraph(*root, std::string(kLibraryName));
}

const char* RecordClassName(const SaveRecord& record) {
    // The cases follow the order of the types in SaveRecord. Reordering them there would give
    // wrong names here without a compile error, while EncodeRecord goes by type and is not
    // affected.
    switch (record.index()) {
        case 0: return "SystemSetting";
        case 1: return "GameData";
        default: return "UserData";
    }
}

}  // namespace qv::nrbf
