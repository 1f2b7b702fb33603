// The message-name tables: every field holds its table's name followed by its position, as the
// saved data and templates expect, and the tag names are the texts the templates carry.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/hub/Define.h"
#include "core/hub/GameField.h"
#include "core/hub/Global.h"

namespace qv::test {
namespace {

// Pairs the address of a static string with the text it must hold, in one array for each of
// Global, GameField and Define. ExpectValues walks an array, compares the texts and collects them
// in a set, so that a wrong text and a repeated one are both reported. The walk sees just the rows
// listed here, so the two numbered tables also have their field count checked.
struct NameCase {
    // An address and not a copy: these arrays are set up at static initialisation, when strings
    // defined in another source file may not be constructed yet. The text is read when a test
    // runs.
    const std::string* field;
    const char* expected;
};

// Expected values written out by hand from the table of names, in field order.
const NameCase kGlobal[] = {
    {&Global::FrameWork_StartUp, "Global0"}, {&Global::Language_Switch, "Global1"},
    {&Global::App_Pause, "Global2"},         {&Global::App_UnPause, "Global3"},
    {&Global::App_Focus, "Global4"},         {&Global::App_UnFocus, "Global5"},
    {&Global::App_Quit, "Global6"},          {&Global::Game_Pause, "Global7"},
    {&Global::Game_UnPause, "Global8"},      {&Global::Game_StartUp, "Global9"},
    {&Global::Game_Run, "Global10"},         {&Global::Game_Over, "Global11"},
    {&Global::Sound_Sfx, "Global12"},        {&Global::Volume, "Global13"},
    {&Global::Open_UIPanel, "Global14"},     {&Global::Colse_UIPanel, "Global15"},
};

// Numbering starts again at 0 for this table. A field inserted before Restart would turn its text
// from GameField2 into GameField3 and shift those after it too.
const NameCase kGameField[] = {
    {&GameField::StartUpLoading, "GameField0"},     {&GameField::LoadGameFinish, "GameField1"},
    {&GameField::Restart, "GameField2"},            {&GameField::SaveGame, "GameField3"},
    {&GameField::Gameover, "GameField4"},           {&GameField::RefreshHeight, "GameField5"},
    {&GameField::HeightCalibrate, "GameField6"},    {&GameField::HeightCalibrateOver, "GameField7"},
    {&GameField::MakerBlock, "GameField8"},         {&GameField::DestoryBlock, "GameField9"},
    {&GameField::LevelParameters, "GameField10"},   {&GameField::OpenMap, "GameField11"},
    {&GameField::OverParameters, "GameField12"},    {&GameField::ShareParameters, "GameField13"},
    {&GameField::Guide_Tips, "GameField14"},        {&GameField::Guide_Move, "GameField15"},
    {&GameField::Guide_RotateStart, "GameField16"}, {&GameField::Guide_RotateEnd, "GameField17"},
    {&GameField::Guide_Drop, "GameField18"},        {&GameField::Guide_Droping, "GameField19"},
    {&GameField::Guide_Movable, "GameField20"},     {&GameField::Guide, "GameField21"},
    {&GameField::GuideSkip, "GameField22"},         {&GameField::GuideOver, "GameField23"},
    {&GameField::Tip_Show, "GameField24"},          {&GameField::Tip_Hide, "GameField25"},
    {&GameField::CoundDown_Start, "GameField26"},   {&GameField::CoundDown_End, "GameField27"},
    {&GameField::BlockClick, "GameField28"},       {&GameField::BlockLanded, "GameField29"},
};

// These texts can't be worked out from position or field name: Tag_Collider_MoveBlock holds
// "Move", not "MoveBlock".
const NameCase kDefine[] = {
    {&Define::Tag_Collider_Area, "Area"},     {&Define::Tag_Collider_Drop, "Drop"},
    {&Define::Tag_Collider_Block, "Block"},   {&Define::Tag_Collider_Wall, "Wall"},
    {&Define::Tag_Collider_Ground, "Ground"}, {&Define::Tag_Collider_Ruler, "Ruler"},
    {&Define::Tag_Collider_Direction, "Direction"}, {&Define::Tag_Collider_Build, "Build"},
    {&Define::Tag_Collider_MoveBlock, "Move"},
};

// Taking the array by reference lets the compiler deduce N, so the loop covers the whole table
// without a length being passed.
template <size_t N>
void ExpectValues(const NameCase (&cases)[N]) {
    // Made anew for each call, so a text is compared for repeats within its own table and not
    // across tables.
    std::set<std::string> seen;
    for (const auto& c : cases) {
        EXPECT_EQ(*c.field, c.expected);
        // insert reports false when the text is already there. EXPECT lets the remaining rows run
        // after a failure.
        EXPECT_TRUE(seen.insert(*c.field).second) << "duplicate " << *c.field;
    }
}

TEST(NameTablesTest, GlobalFieldsAreNumberedByPosition) {
    // Sixteen fields end at Global15. A field added without a row above would go unnoticed by the
    // walk, but changes this count.
    EXPECT_EQ(Global::kCount, 16);
    ExpectValues(kGlobal);
}

TEST(NameTablesTest, GameFieldFieldsAreNumberedByPosition) {
    EXPECT_EQ(GameField::kCount, 30);
    ExpectValues(kGameField);
}

TEST(NameTablesTest, DefineHoldsTheTagTextsAndTheAdvertSwitchStartsOff) {
    ExpectValues(kDefine);
    EXPECT_FALSE(Define::ShowOtherAD);
}

}  // namespace
}  // namespace qv::test
