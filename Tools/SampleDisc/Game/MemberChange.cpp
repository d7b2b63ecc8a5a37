// Member Change's program (directory 16, file 6), whose layout tables lie at fixed places: the party's panels down the
// left of the screen, three rows of 56 pixels, and the bench's in window 2 on the right, six rows of 32. A panel
// shows the character's face and name, his level and his hit and ether points.
#include "Formats/MemoryImage.h"
#include "Game/MenuSample.h"
#include "Game/ModulesSample.h"

namespace sample {

namespace {

constexpr size_t kMemberChangeSize = 25604;
constexpr u32 kCursorPlaces = 24992;
constexpr u32 kBenchX = 25064;
constexpr u32 kPartyX = 25132;
constexpr u32 kBenchY = 25204;
constexpr u32 kPartyY = 25272;
constexpr u32 kNameX = 25412;
constexpr u32 kNameY = 25488;
constexpr u32 kPartFrames = 25564;
constexpr s32 kNoFrame = 0xFFFF;

/// A panel's places, by the layout's entries: decorations 0 to 8, the face, the five numbers, the name.
struct PanelPlaces {
    std::array<std::array<s32, 2>, 17> at;

    std::array<s32, 17> column(size_t axis) const
    {
        std::array<s32, 17> values{};
        for (size_t k = 0; k < at.size(); ++k)
            values[k] = at[k][axis];
        return values;
    }
};

// Decorations: the level's and the hit points' labels, and the ether points' in two letters: the third part is its
// P, the seventh its first letter, which the game's fix draws as an E. Those two letters stand 2 pixels lower, as
// they have no room above their ink. The fourth and fifth parts are the slashes between the hit points and their
// most, and the ether points and theirs, as the Menu shows them. The most EP ends short of the bench's window at
// x 116.
constexpr PanelPlaces kParty{{{{12, 42},
                               {12, 54},
                               {62, 44},
                               {52, 54},
                               {90, 42},
                               {0, 0},
                               {56, 44},
                               {0, 0},
                               {0, 0},
                               {12, 14},
                               {28, 42},
                               {0, 0},
                               {28, 54},
                               {60, 54},
                               {74, 42},
                               {98, 42},
                               {40, 18}}}};
constexpr PanelPlaces kBench{{{{240, 15},
                               {164, 28},
                               {246, 30},
                               {204, 28},
                               {276, 28},
                               {0, 0},
                               {240, 30},
                               {0, 0},
                               {0, 0},
                               {136, 14},
                               {256, 15},
                               {0, 0},
                               {180, 28},
                               {212, 28},
                               {260, 28},
                               {284, 28},
                               {164, 15}}}};

} // namespace

Bytes memberChangeModuleProgram()
{
    using namespace menu_sample;
    MemoryImage program(0);
    program.padTo(kMemberChangeSize);
    std::array<s32, 18> cursor{};
    for (size_t row = 0; row < 9; ++row) {
        const bool party = row < 3;
        cursor[row] = party ? 8 : 132;
        cursor[9 + row] = party ? 26 + 56 * static_cast<s32>(row) : 26 + 32 * static_cast<s32>(row - 3);
    }
    program.place("the cursor's places", kCursorPlaces, cursor);
    program.place("the bench panels' x", kBenchX, kBench.column(0));
    program.place("the party panels' x", kPartyX, kParty.column(0));
    program.place("the bench panels' y", kBenchY, kBench.column(1));
    program.place("the party panels' y", kPartyY, kParty.column(1));
    // One pair of names to a 13-pixel row of the text page.
    std::array<s32, 6> nameX{};
    std::array<s32, 6> nameY{};
    for (size_t pair = 0; pair < nameY.size(); ++pair)
        nameY[pair] = 13 * static_cast<s32>(pair);
    program.place("the name images' x", kNameX, nameX);
    program.place("the name images' y", kNameY, nameY);
    program.place("the decorations' frames", kPartFrames,
                  std::array<s32, 9>{kLevelLabel, kHpLabel, kPointsSecondLetter, kSlashMark, kSlashMark, kNoFrame,
                                     kPointsFirstLetter, kNoFrame, kNoFrame});
    return program.bytes();
}

} // namespace sample
