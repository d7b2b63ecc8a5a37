// Member Change, the Menu module in which the player swaps members of the party with the characters waiting on the
// bench. Window 2 shows the three party panels and up to six bench panels; a member picked in one column and a
// character picked in the other change places. Cancel leaves, and the party is written back.
//
// Byte 3 of the request is the gear rule (a bench character may need a gear, and a member who is not both joined
// and available stays in his place); byte 4 says whether, under the rule, a bench character needs a gear.
#pragma once

#include "kernel/state/StateBlock.h"
#include "menu/base/MenuModule.h"
#include "menu/modules/members/MemberChangeLayout.h"

namespace corvath {

/// One row of the screen: the decorations, the face, the name and five numbers of one character.
struct MemberChangePanel {
    std::vector<GpuPrimitive> decorations;
    std::vector<GpuPrimitive> face;
    GpuPrimitive nameQuad{};
    std::array<std::vector<GpuPrimitive>, 5> numbers;
    u8 shown = 0;
};

/// Member Change's pad commands; 8 is none.
namespace member_command {
using namespace direction_command;
constexpr u8 kConfirm = 4;
constexpr u8 kCancel = 5;
} // namespace member_command

std::span<const PadCommandRow> memberChangePadTable();

class MemberChangeModule final : public MenuModule {
public:
    static constexpr size_t kCharacterSlots = 16;
    static constexpr u8 kLastCharacter = 10;
    static constexpr size_t kBenchSize = 11;
    static constexpr s32 kBenchRows = 6;
    static constexpr s32 kPartyRows = 3;
    static constexpr s32 kPartyRowHeight = 56;
    static constexpr s32 kBenchRowHeight = 32;
    static constexpr u8 kEmpty = 255;

    enum Column : u8 { Party, Bench };

    MemberChangeModule(const MenuServices& services, const MenuRequest& request);
    /// The cursors go first, then the panels from the last to the first, as their order below gives.
    ~MemberChangeModule() override = default;

    MenuScreen start() override { return runMain(); }
    void finishFrame() override;

    bool gearRule() const { return request.memberChangeByButton == 1; }
    bool gearRequired() const { return request.partyInGear != 0; }

    // The party and the bench.

    void prepareParty();
    void buildBench();
    void renderNamePair(s32 pair);
    /// The swap of the party position and bench entry that the cursor and the pick name; false when refused.
    bool trySwap(Column column, s32 row, s32 pickRow);
    /// The party as the positions now show it, in the slots they came from.
    PartySlots shownParty() const;

    // Drawing.

    void drawPanel(MemberChangePanel& panel, u8 character, s32 row, const MemberPanelLayout& place, s32 rowHeight);
    void drawCursor(Column column, s32 row, size_t list);
    void queueCursors();
    void queuePanel(const MemberChangePanel& panel);

    // Screens.

    MenuScreen runMain();
    MenuScreen runSelection();
    MenuScreen redrawPanels(s32 firstBenchEntry);
    MenuScreen runFinish();

    MemberChangeLayout layout{};
    std::array<u8, kCharacterSlots> selectable{};
    /// The character shown at each party position, or `kEmpty`.
    PartySlots displaySlots{kEmpty, kEmpty, kEmpty};
    /// The party slot whose member each position shows, or `kNoSlot`.
    PartySlots slotOfPosition{0, 1, 2};
    u8 orderMatch = 0;
    std::array<u8, kBenchSize> bench{};
    std::array<MemberChangePanel, kPartyRows> partyPanels;
    std::array<MemberChangePanel, kBenchRows> benchPanels;
    u8 panelsReady = 0;
    /// The moving cursor, then the pick mark.
    std::array<std::vector<GpuPrimitive>, 2> cursors;
    std::array<u8, 2> cursorShown{};
    u8 cursorsQueued = 0;
};

} // namespace corvath
