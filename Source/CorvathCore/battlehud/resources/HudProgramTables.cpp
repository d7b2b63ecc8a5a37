/*
 * Copies the HUD's tables out of the Battle program's image, from fixed offsets and through
 * pointers stored in it. readHudProgramTables checks that the image holds the fixed tables, reads
 * them with copyAt, and then has readPointedTables follow the pointers and read the labels.
 * Pointers go through pointedOffset, which turns console addresses into image offsets. A pointer
 * or list that leaves the image fails the whole read, so no partly filled tables are returned. The
 * layout values do not come from the image: its digest picks one of two built-in sets.
 */
#include "battlehud/resources/HudProgramTables.h"

#include "base/ByteReader.h"
#include "disc/identity/KnownDigests.h"

namespace corvath {

const HudLayout kFirstHudLayout{200, 202, 99, 48,  152, 208, 56, 32,  218, 254, 140, 88,  148, 252, 124, 72,
                                136, 56,  56, 28,  160, 172, 56, 32,  44,  280, 112, 208, 164, 80,  24,  230,
                                192, 76,  24, 116, 160, 172, 56, 132, 76,  156, 80,  28,  160, 80,  24};
const HudLayout kSecondHudLayout{196, 198, 97, 50,  154, 211, 55, 36,  216, 259, 151, 87,  160, 264, 136, 79,
                                 148, 60,  60, 28,  160, 172, 56, 32,  44,  280, 112, 208, 164, 94,  24,  230,
                                 192, 76,  24, 128, 160, 172, 56, 144, 76,  156, 80,  28,  160, 94,  24};

namespace {

constexpr std::string_view kSecondLayoutKey = "program.battle.second_hud_layout";

// Image offsets of the tables.
constexpr u32 kShortestImage = 0x53776;
// Both limits are ends of tables. The panels' x values, three rows of 6 bytes from 0x53764, end at
// 0x53776, and the menu labels' y values, 16 words from 0x53914, end at 0x53954. A table moved or
// lengthened past its limit needs the limit raised too.
constexpr u32 kLabelsEnd = 0x53954;
constexpr u32 kPanelX = 0x53764;
constexpr u32 kFigureOffsets = 0x53578;
constexpr u32 kListRowY = 0x53712;
constexpr u32 kRingPagePointers = 0x53510;
constexpr u32 kRingListPointers = 0x5345C;
constexpr u32 kSubstitutionPointers = 0x52600;
// In the order of pointedLongs, not of address: entry 1 is read through 0x52648 and entry 2
// through 0x52644.
constexpr std::array<u32, 3> kLongPointers{0x52640, 0x52648, 0x52644};
constexpr u32 kTurnPanelFrames = 0x538C0;
constexpr u32 kMenuLabelFrames = 0x538C4, kMenuLabelX = 0x538D4, kMenuLabelY = 0x53914;
constexpr u32 kRowLabelFrames = 0x53778, kRowLabelX = 0x5378C, kRowLabelY = 0x537B0;
constexpr u32 kPageLabelBytes = 0x537D4, kPageLabelX = 0x53828, kPageLabelY = 0x53860;
constexpr u32 kSpoilsLabelFrames = 0x53898, kSpoilsLabelX = 0x538A0, kSpoilsLabelY = 0x538B0;
constexpr u16 kRingListEnd = 0xFFFF;

// Checks no range itself, so the caller has to know that N values from the offset lie inside the
// image.
template <typename T, size_t N>
void copyAt(ByteSpan image, u32 offset, std::array<T, N>& out)
{
    for (size_t i = 0; i < N; ++i)
        out[i] = loadAt<T>(image, offset + i * sizeof(T));
}

/// The image offset that a pointer stored at `at` names, when `size` bytes from there lie inside the image.
std::optional<u64> pointedOffset(ByteSpan image, u32 at, u64 size)
{
    const u32 address = loadAt<u32>(image, at);
    // Rejected before the subtraction, which would otherwise wrap round to a huge offset. An
    // address of 0x8006FB00 gives offset 0x10.
    if (address < kBattleProgramBase)
        return std::nullopt;
    const u64 offset = u64{address} - kBattleProgramBase;
    return spanHolds(image, offset, size) ? std::optional(offset) : std::nullopt;
}

bool readRingPages(ByteSpan image, HudProgramTables& tables)
{
    for (u32 k = 0; k < kCommandRingPages; ++k) {
        const std::optional<u64> at = pointedOffset(image, kRingPagePointers + 4 * k, 4);
        if (!at)
            return false;
        tables.pointedPairsFirst[k] = loadAt<u16>(image, *at);
        tables.pointedPairsSecond[k] = loadAt<u16>(image, *at + 2);
    }
    return true;
}

bool readRingList(ByteSpan image, u32 pointerAt, std::vector<CommandRingEntry>& list)
{
    // The length is unknown until the end mark is met, so a size of 0 is asked for here and the
    // loop checks entry by entry.
    const std::optional<u64> start = pointedOffset(image, pointerAt, 0);
    if (!start)
        return false;
    for (u64 at = *start;; at += sizeof(CommandRingEntry)) {
        // Past the end of the console's addresses the walk fails like one past the image.
        if (at + kBattleProgramBase + sizeof(CommandRingEntry) - 1 > 0xFFFFFFFF ||
            !spanHolds(image, at, sizeof(CommandRingEntry)))
            return false;
        const CommandRingEntry entry{loadAt<u16>(image, at), loadAt<s16>(image, at + 2), loadAt<s16>(image, at + 4),
                                     loadAt<u16>(image, at + 6)};
        // The end mark is not stored, but it still needs a full eight bytes inside the image to be
        // recognised.
        if (entry.type == kRingListEnd)
            return true;
        list.push_back(entry);
    }
}

bool readSubstitutions(ByteSpan image, HudProgramTables& tables)
{
    for (u32 k = 0; k < tables.pointedWords.size(); ++k) {
        const std::optional<u64> at = pointedOffset(image, kSubstitutionPointers + 4 * k, 8);
        if (!at)
            return false;
        for (u32 b = 0; b < 8; ++b)
            tables.pointedWords[k][b] = image[*at + b];
    }
    for (size_t k = 0; k < kLongPointers.size(); ++k) {
        const std::optional<u64> at = pointedOffset(image, kLongPointers[k], 4);
        if (!at)
            return false;
        tables.pointedLongs[k] = loadAt<u32>(image, *at);
    }
    return true;
}

template <size_t N>
void readLabels(ByteSpan image, u32 frames, u32 xs, u32 ys, u32 coordinateSize, std::array<HudLabel, N>& labels)
{
    // A label's parts come from three parallel tables. Frames are single bytes, while
    // coordinateSize is the distance between coordinates, of which 16 bits are read.
    for (u32 k = 0; k < N; ++k)
        labels[k] = {image[frames + k], loadAt<s16>(image, xs + coordinateSize * k),
                     loadAt<s16>(image, ys + coordinateSize * k)};
}

void readLabelTables(ByteSpan image, HudProgramTables& tables)
{
    copyAt(image, kTurnPanelFrames, tables.turnPanelFrames);
    // The menu's coordinates are the low halves of 32-bit words.
    readLabels(image, kMenuLabelFrames, kMenuLabelX, kMenuLabelY, 4, tables.commandMenuLabels);
    readLabels(image, kRowLabelFrames, kRowLabelX, kRowLabelY, 2, tables.resultRowLabels);
    // A page label has three bytes, frame, tinted and tint, stored apart from its coordinates:
    // those of label 2 start at 0x537D4 + 6 = 0x537DA.
    for (u32 k = 0; k < tables.resultPageLabels.size(); ++k) {
        const u32 at = kPageLabelBytes + 3 * k;
        tables.resultPageLabels[k] = {image[at], image[at + 1] != 0, image[at + 2],
                                      loadAt<s16>(image, kPageLabelX + 2 * k), loadAt<s16>(image, kPageLabelY + 2 * k)};
    }
    readLabels(image, kSpoilsLabelFrames, kSpoilsLabelX, kSpoilsLabelY, 2, tables.spoilsLabels);
}

bool readPointedTables(ByteSpan image, HudProgramTables& tables)
{
    if (!readRingPages(image, tables))
        return false;
    for (u32 t = 0; t < kCommandRingLists; ++t)
        if (!readRingList(image, kRingListPointers + 4 * t, tables.commandRings[t]))
            return false;
    // The label tables reach past kShortestImage, and readLabelTables tests no length itself, so
    // this has to come before the call.
    if (!readSubstitutions(image, tables) || image.size() < kLabelsEnd)
        return false;
    readLabelTables(image, tables);
    return true;
}

} // namespace

Result<HudProgramTables> readHudProgramTables(ByteSpan program, const KnownDigests& digests)
{
    if (program.size() < kShortestImage)
        return failure("the Battle program is too short to hold the HUD's tables");
    HudProgramTables tables;
    // The strides are the rows' sizes in bytes: three 16-bit values make 6 here, 24 of them make
    // the 48 of figureOffsets, and six single bytes the 6 of listRowY.
    for (size_t layout = 0; layout < tables.panelX.size(); ++layout)
        copyAt(program, kPanelX + 6 * layout, tables.panelX[layout]);
    for (size_t slot = 0; slot < tables.figureOffsets.size(); ++slot)
        copyAt(program, kFigureOffsets + 48 * slot, tables.figureOffsets[slot]);
    for (size_t row = 0; row < tables.listRowY.size(); ++row)
        copyAt(program, kListRowY + 6 * row, tables.listRowY[row]);
    if (!readPointedTables(program, tables))
        return failure("the Battle program's command ring tables run past it");
    // A program whose digest is not recognised gets the first layout; that is no failure.
    tables.layout = digests.recognises(kSecondLayoutKey, program) ? kSecondHudLayout : kFirstHudLayout;
    return tables;
}

} // namespace corvath
