// The end-of-battle screen: a row for each party member, a character page with the member's growth, a line naming
// what he learned and the spoils, each built ahead of time as runs of pairs. Command 43 builds it afresh.
#pragma once

#include "battlehud/HudPrimPair.h"
#include "graphics/vram/VramImage.h"

namespace corvath {

/// A party member's row: face, captions, hit points and the second figures, the levels, the long values and the
/// rewards, each second group on the row's second line.
struct ResultRow {
    HudPairRun<4> rowFace{};
    HudPairRun<20> rowLabels{};
    HudPairRun<3> rowLevel{};
    HudPairRun<3> rowLevelSecond{};
    HudPairRun<3> rowHitPoints{};
    HudPairRun<3> rowMaxHitPoints{};
    HudPairRun<2> rowSecondValue{};
    HudPairRun<2> rowSecondMax{};
    HudPairRun<8> rowLongValue{};
    HudPairRun<8> rowLongValueSecond{};
    HudPairRun<7> rowReward{};
    HudPairRun<7> rowRewardSecond{};
};

/// One of the seven stats of the character page: its value before growth, the arrow and amount of its change and
/// two bars, the second showing the growth.
struct ResultStat {
    HudPairRun<3> statValue{};
    HudPairRun<4> statChange{};
    HudPrimPair valueBar{};
    HudPrimPair changeBar{};
    u8 barParity = 0;
};

inline constexpr size_t kResultStatCount = 7;
inline constexpr size_t kSpoilsLineCount = 8;

struct ResultScreen {
    std::array<ResultRow, 3> rows{};

    // The character page and the spoils page, which show one member or the whole party at a time.
    HudPairRun<4> pageFace{};
    HudPairRun<67> pageLabels{};
    HudPairRun<3> pageHitPoints{};
    HudPairRun<2> pageSecond{};
    HudPairRun<4> pageHitPointsChange{};
    HudPairRun<3> pageSecondChange{};
    std::array<ResultStat, kResultStatCount> stats{};
    /// The end piece after the learned name, and the typed name itself.
    HudPrimPair learnedEndPiece{};
    HudPrimPair learnedName{};
    u8 learnedEndParity = 0;
    u8 learnedNameParity = 0;
    /// Empty until command 53 makes it 30 x 13 units.
    VramImage learnedNamePicture{};
    HudPairRun<7> spoilsLabels{};
    HudPairRun<6> moneyWon{};
    HudPairRun<9> partyMoney{};
    /// Two of the menu labels: the captions of the items found and of the party's money.
    std::array<HudPrimPair, 2> wordQuads{};
    u8 wordParity = 0;
    std::array<HudPrimPair, kSpoilsLineCount> itemNames{};
    std::array<HudPrimPair, kSpoilsLineCount> itemCounts{};
    u8 itemLineCount = 0;
    u8 itemLineParity = 0;

    /// Command 43 has built the record; the other result steps wait for it.
    u8 resultBuilt = 0;
};

} // namespace corvath
