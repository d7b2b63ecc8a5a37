// The four modules' pad tables, row by row: the buttons in the programs' pad word, whether a held button repeats,
// the command and the cue. The Shop, Member Change and Enter Name have thirteen rows, the gear shop ten.
#include "menu/modules/gearshop/GearShopModule.h"
#include "menu/modules/members/MemberChangeModule.h"
#include "menu/modules/naming/EnterNameModule.h"
#include "menu/modules/shop/ShopModule.h"

#include <gtest/gtest.h>

#include <vector>

namespace corvath {
namespace {

struct ExpectedRow {
    u16 buttons;
    bool repeats;
    u8 command;
    u8 cue;
};

struct ModuleTable {
    const char* module;
    std::span<const PadCommandRow> (*table)();
    std::vector<ExpectedRow> rows;
};

/// The rows that every table begins with: the directions (repeating, each with `move`), confirm, cancel (with
/// `cancel`), square and triangle.
std::vector<ExpectedRow> faceRows(u8 move, u8 cancel)
{
    return {{0x2000, true, 0, move}, {0x4000, true, 1, move},    {0x8000, true, 2, move}, {0x1000, true, 3, move},
            {0x0020, false, 4, 0},   {0x0040, false, 5, cancel}, {0x0080, false, 6, 0},   {0x0010, false, 7, 0}};
}

/// L1, R1, start, select and L2, pressed, with no cue; L2 gives no command.
std::vector<ExpectedRow> withMenuRows(std::vector<ExpectedRow> rows)
{
    rows.insert(rows.end(), {{0x0004, false, 10, 0},
                             {0x0008, false, 9, 0},
                             {0x0800, false, 11, 0},
                             {0x0100, false, 12, 0},
                             {0x0001, false, kNoPadCommand, 0}});
    return rows;
}

std::vector<ExpectedRow> gearShopRows()
{
    std::vector<ExpectedRow> rows = faceRows(1, 3);
    rows.insert(rows.end(), {{0x0004, true, 10, 0}, {0x0008, true, 9, 0}});
    return rows;
}

TEST(PadTableTest, EachModulesRowsAreItsOwn)
{
    const ModuleTable tables[] = {
        {"Shop", shopPadTable, withMenuRows(faceRows(1, 3))},
        {"gear shop", gearShopPadTable, gearShopRows()},
        {"Member Change", memberChangePadTable, withMenuRows(faceRows(0, 0))},
        {"Enter Name", enterNamePadTable, withMenuRows(faceRows(1, 3))},
    };
    for (const ModuleTable& expected : tables) {
        const std::span<const PadCommandRow> table = expected.table();
        ASSERT_EQ(table.size(), expected.rows.size()) << expected.module;
        for (size_t row = 0; row < table.size(); ++row) {
            const ExpectedRow& want = expected.rows[row];
            EXPECT_EQ(table[row].buttons, want.buttons) << expected.module << " row " << row;
            EXPECT_EQ(table[row].word == PadCommandRow::PressedOrRepeating, want.repeats)
                << expected.module << " row " << row;
            EXPECT_EQ(table[row].command, want.command) << expected.module << " row " << row;
            EXPECT_EQ(table[row].soundCue, want.cue) << expected.module << " row " << row;
        }
    }
}

} // namespace
} // namespace corvath
