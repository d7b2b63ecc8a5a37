/*
 * Checks the primitives that the base displays build for the party's member panels, the bars, the
 * pips and the highlight box. A test sets the kernel's combatant values, runs a frame through the
 * fixture and reads back the half that the panel's parity names. Pieces are compared as a sheet
 * frame and a top left corner, with the frame worked out from the texel position. The last test
 * swaps the part of one frame and follows its palette and page into the primitives made from it.
 */
#include "HudFixture.h"

namespace corvath::test {
namespace {

/// The fixture's sheet has one 8 x 8 part a frame, 32 frames to a row of texels.
int frameOf(const GpuPrimitive& piece)
{
    // Inverts the sheet's layout: texel (56, 24) gives 7 + 32 * 3 = 103.
    return piece.vertices[0].u / 8 + 32 * (piece.vertices[0].v / 8);
}

// What a test compares: which sheet frame is drawn and where its first corner stands. The stream
// operator makes a failed comparison readable.
struct Piece {
    int frame;
    int x, y;
    friend bool operator==(const Piece&, const Piece&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Piece& p)
    {
        return out << "frame " << p.frame << " at (" << p.x << ", " << p.y << ")";
    }
};

// Reads the first `count` pairs, taking the half `parity` from each. Pairs past the count may hold
// leftovers of an earlier frame and are not looked at.
template <typename Pairs>
std::vector<Piece> piecesOf(const Pairs& pairs, s32 count, u8 parity)
{
    std::vector<Piece> out;
    for (s32 k = 0; k < count; ++k) {
        const GpuPrimitive& p = pairs[k][parity];
        out.push_back({frameOf(p), p.vertices[0].x, p.vertices[0].y});
    }
    return out;
}

/// Slot 1 of a party of three, whose panel stands 5 to the right of its place in the table.
class MemberPanelTest : public HudTest {
protected:
    static constexpr s16 kShift = 5;
    void SetUp() override
    {
        // Row 2 serves a party of three. It is written before HudTest::SetUp opens the bridge, so
        // that the panels are placed with the shift.
        resources.hudTables.panelX[2][1] = kShift;
        HudTest::SetUp();
    }
    MemberPanel& panel() { return hud().memberPanels[1]; }
    /// Entry `k` of slot 1's row of offsets, which the fixture sets to 96 + 8k, and the panel's own place.
    static s16 entry(s16 k) { return static_cast<s16>(96 + 8 * k + kShift); }
    void refresh()
    {
        // Marks slot 1 as affected before drawing, so that the frame takes up the combatant values
        // the test has just set. It is set again before each frame that needs it.
        kernel.turn.affectedCopy[1] = 1;
        frame();
    }
};

TEST_F(MemberPanelTest, HitPointsStandRightAlignedBeforeTheSeparatorAndTheMaximumPackedAfterIt)
{
    // Digit d is frame 103 + d. The single digit 5 takes entry 2, right against the separator at
    // entry 3, and 120 fills entries 4 to 6. Entry 2 is at x 96 + 16 + 5 = 117.
    kernel.combatants[1].hp = 5;
    kernel.combatants[1].maxHp = 120;
    refresh();
    const std::vector<Piece> expected{
        {103 + 5, entry(2), 16}, {113, entry(3), 16},     {103 + 1, entry(4), 16},
        {103 + 2, entry(5), 16}, {103 + 0, entry(6), 16},
    };
    EXPECT_EQ(piecesOf(panel().hitPoints, panel().hitPointCount, panel().hitPointParity), expected);
}

TEST_F(MemberPanelTest, AGearsHitPointsTakeTheirOwnFiveEntries)
{
    kernel.states[1].gearState = CombatantState::InGear;
    kernel.combatants[1].gearMaxHp = 20000;
    // In a gear the figure has entries 7 to 11 to itself, with no separator or maximum. It is
    // right-aligned without leading zeros, so 9 stands alone at entry 11, while the zeros inside
    // 10000 are drawn.
    for (const auto& [hp, digits] : std::vector<std::pair<u32, std::vector<std::pair<int, s16>>>>{
             {12345, {{1, 7}, {2, 8}, {3, 9}, {4, 10}, {5, 11}}},
             {10000, {{1, 7}, {0, 8}, {0, 9}, {0, 10}, {0, 11}}},
             {9, {{9, 11}}},
         }) {
        kernel.combatants[1].gearHp = hp;
        refresh();
        std::vector<Piece> expected;
        for (const auto& [digit, at] : digits)
            expected.push_back({103 + digit, entry(at), 16});
        EXPECT_EQ(piecesOf(panel().hitPoints, panel().hitPointCount, panel().hitPointParity), expected) << hp;
    }
}

TEST_F(MemberPanelTest, TheLowerFigureShowsItsLastFourDigitsSixApart)
{
    const s16 x = 96 + kShift;
    // On foot the lower figure is the action points, in the digit frames from 131 on. 255 ends at
    // x + 92 and its first digit is two steps of 6 before that.
    kernel.states[1].actionPoints = 255;
    refresh();
    EXPECT_EQ(piecesOf(panel().lowerFigure, panel().lowerFigureCount, panel().lowerFigureParity),
              (std::vector<Piece>{{131 + 2, x + 80, 37}, {131 + 5, x + 86, 37}, {131 + 5, x + 92, 37}}));

    // The mode is set on the panel itself; from here on the figure shows the fuel.
    panel().mode = MemberPanelMode::InGear;
    // Only the last four digits are kept, so 12345 shows as 2345, its first digit at x + 92 - 18.
    // A fuel of 0 still shows one 0.
    for (const auto& [fuel, digits] : std::vector<std::pair<u16, std::vector<int>>>{
             {12345, {2, 3, 4, 5}}, {1234, {1, 2, 3, 4}}, {1000, {1, 0, 0, 0}}, {0, {0}}}) {
        kernel.combatants[1].fuel = fuel;
        refresh();
        std::vector<Piece> expected;
        for (size_t k = 0; k < digits.size(); ++k)
            expected.push_back({131 + digits[k], x + 92 - 6 * static_cast<int>(digits.size() - 1 - k), 37});
        EXPECT_EQ(piecesOf(panel().lowerFigure, panel().lowerFigureCount, panel().lowerFigureParity), expected) << fuel;
    }
}

TEST_F(MemberPanelTest, AGearsLowFiguresTakeTheirColourInTheHalfBeingWritten)
{
    // 2,500 of 20,000 is an eighth: critical, red; 2,501 a little above it: low, yellow.
    kernel.states[1].gearState = CombatantState::InGear;
    kernel.combatants[1].gearMaxHp = 20000;
    for (const auto& [hp, colour] : {std::pair<u32, Rgb>{2500, {128, 0, 0}}, {2501, {128, 128, 0}}}) {
        // Two frames in a row write both halves of the pairs, so a colour put into the wrong half
        // would show in one of them.
        for (s32 twice = 0; twice < 2; ++twice) {
            kernel.combatants[1].gearHp = hp;
            refresh();
            ASSERT_EQ(panel().hitPointCount, 4);
            for (s32 k = 0; k < panel().hitPointCount; ++k)
                EXPECT_EQ(panel().hitPoints[k][panel().hitPointParity].vertices[0].colour, colour) << hp << ", " << k;
        }
    }
}

TEST_F(MemberPanelTest, AStandingPanelShowsItsStateFrameAndTheMarkerWithItsShadow)
{
    // Runs without refresh(): the state frame and the marker have to appear on a panel that
    // nothing has marked as affected.
    frame();
    const s16 x = 96 + kShift;
    std::vector<Piece> pieces = piecesOf(panel().statePairs, panel().statePartCount, panel().barParity);
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(pieces[0], (Piece{143, x + 68, 31}));
    EXPECT_EQ(pieces[1].frame, 82);
    EXPECT_EQ(pieces[2].frame, 83);
    const GpuPrimitive& shadow = panel().statePairs[2][panel().barParity];
    // Of the command's low bits, bit 1 asks for blending and bit 0 for the texture's raw colours.
    // A value of 2 means blended and modulated by the vertex colour.
    EXPECT_EQ(shadow.command & 3, 2);
    EXPECT_EQ(shadow.vertices[0].colour, Rgb::grey(64));
}

TEST_F(HudTest, EachPanelsLabelsMarkAndTagsStandAtTheirPlaces)
{
    for (u8 s = 0; s < 3; ++s) {
        SCOPED_TRACE("slot " + std::to_string(s));
        const MemberPanel& panel = hud().memberPanels[s];
        // Row 2 of the fixture's panel table is all zeros, so the panels stand exactly 96 apart.
        const s16 x = static_cast<s16>(96 * s);
        const u8 parity = panel.labelParity;
        // The mark is a single pair; the span presents it as a run of one so that piecesOf can
        // read it.
        EXPECT_EQ(piecesOf(std::span(&panel.slotMark, 1), 1, parity), (std::vector<Piece>{{97 + s, x + 28, 20}}));
        EXPECT_EQ(piecesOf(panel.tags, panel.tagCount, parity), (std::vector<Piece>{{144, x + 56, 39}}));
        EXPECT_EQ(piecesOf(panel.secondTags, panel.secondTagCount, parity), (std::vector<Piece>{{145, x + 60, 39}}));
        ASSERT_EQ(panel.labelCount, 2);
        EXPECT_EQ(frameOf(panel.labels[0][parity]), 82);
        EXPECT_EQ(frameOf(panel.labels[1][parity]), 83);
        // The second label is dimmed: modulated by grey 64, semi-transparent, in blend mode 2.
        const GpuPrimitive& dimmed = panel.labels[1][parity];
        EXPECT_EQ(dimmed.command & 3, 2);
        EXPECT_EQ(dimmed.vertices[0].colour, Rgb::grey(64));
        EXPECT_EQ(dimmed.texturePage & 0x40, 0x40);
        EXPECT_EQ(panel.labels[0][parity].command & 3, 1) << "the first keeps the sheet's colours";
    }
}

TEST_F(HudTest, BarsPipsAndTheHighlightBoxTakeFrame92sPaletteAndPage)
{
    // Position, depth, palette and page all differ from the other frames' parts, so values taken
    // from another frame would not match.
    SpritePart part = sheetPart(0, 0);
    part.depth = 1;
    part.paletteX = 48;
    part.paletteY = 481;
    part.pageX = 704;
    part.pageY = 768;
    resources.sheet.setFrame(92, {part});
    // The first opening has already read the old part, so the HUD is opened again.
    openWithParty({3, 4, 5});
    const TextureRecord& record = hud().frame92Record;
    ASSERT_EQ(record.clutX, 48);
    ASSERT_EQ(record.clutY, 481);
    ASSERT_EQ(record.textureX, 704);
    ASSERT_EQ(record.textureY, 768);

    // C = 481 << 6 | 48 >> 4; the words are one, zero, three and two rows up.
    const u16 c = 481 << 6 | 3;
    // The palette's row starts at bit 6 of the word, so one row up is 64 less: c - 64 names row
    // 480.
    EXPECT_EQ(hud().cycledClutWords, (std::array<u16, 4>{u16(c - 64), c, u16(c - 192), u16(c - 128)}));
    // Depth 1 at bit 7, page x 704 / 64, bits 8 and 9 of page y 768 at bits 4 and 11.
    const u16 page = 0x80 | 11 | 0x10 | 0x800;
    for (const HudPrimPair* bar :
         {&hud().memberPanels[0].gradientBar, &hud().memberPanels[2].gradientBar, &hud().cornerBar}) {
        for (const GpuPrimitive& half : bar->halves) {
            // 0x3C is an opaque, shaded and textured quad. Grey 128 leaves a texel's brightness as
            // it is, and the shading falls off towards the last two corners.
            EXPECT_EQ(half.command, 0x3C);
            EXPECT_EQ(half.texturePage, page);
            EXPECT_EQ(half.vertices[0].colour, Rgb::grey(128));
            EXPECT_EQ(half.vertices[1].colour, Rgb::grey(128));
            EXPECT_EQ(half.vertices[2].colour, Rgb{});
            EXPECT_EQ(half.vertices[3].colour, Rgb{});
        }
    }
    // 0x38 is the same kind of quad without a texture, so its greys are the colours drawn.
    for (const GpuPrimitive& half : hud().memberPanels[1].shadeBar.halves) {
        EXPECT_EQ(half.command, 0x38);
        EXPECT_EQ(half.vertices[0].colour, Rgb::grey(128));
        EXPECT_EQ(half.vertices[1].colour, Rgb::grey(128));
        EXPECT_EQ(half.vertices[2].colour, Rgb::grey(79));
        EXPECT_EQ(half.vertices[3].colour, Rgb::grey(79));
    }
    for (const HudPrimPair& pip : hud().pips) {
        EXPECT_EQ(pip[0].command, 0x40);
        EXPECT_EQ(pip[1].lineCount, 2);
        EXPECT_EQ(pip[1].vertices[1].colour, (Rgb{255, 255, 255}));
    }
    for (u8 half = 0; half < 2; ++half) {
        EXPECT_EQ(hud().highlightBox[half].command, 0x2A);
        EXPECT_EQ(hud().highlightBox[half].vertices[3].colour, (Rgb{255, 255, 255}));
        EXPECT_EQ(hud().highlightDrawMode[half].command, 0xE1);
        // Blend mode 2 is 0x40. The page bits are those of the bars without the depth bit 0x80.
        EXPECT_EQ(hud().highlightDrawMode[half].drawMode, 0xE1000040u | 11 | 0x10 | 0x800);
        EXPECT_EQ(hud().highlightDrawMode[half].textureWindow, 0xE2000000u);
    }
    EXPECT_EQ(hud().highlightBrightness, 255);
}

} // namespace
} // namespace corvath::test
