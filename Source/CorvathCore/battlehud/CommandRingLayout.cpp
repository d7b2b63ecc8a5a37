// The command ring of the member whose turn it is: the two lists of a ring page laid out as sheet frames, each
// piece greyed by its entry's flags or by the member's blocked commands, and tagged with the pad button it stands
// for; and the per-slot frames that ring entries and the target display draw in place of others.
#include "battle/session/BattleKernel.h"
#include "battlehud/BattleHud.h"
#include "battlehud/resources/HudResources.h"

#include <algorithm>
#include <optional>

namespace corvath {

namespace {

constexpr u8 kLastRingPage = 25;
constexpr u8 kNoRun = 255;
constexpr u16 kFirstSubstituted = 0x4000;
constexpr u8 kNoSubstitute = 255;
/// Flags from here on name a group of entries, whose block word can grey them.
constexpr u16 kGroupedFlags = 0x2000;
constexpr u8 kDimStep = 16;
constexpr u16 kAdditiveBlend = 0x20;
constexpr u8 kNeverInGear = 7;

/// A command ring's entry in a group, or in none.
std::optional<u8> groupOf(const CommandRingEntry& entry)
{
    if (entry.flags < kGroupedFlags)
        return std::nullopt;
    return static_cast<u8>(entry.flags & 15);
}

bool picturesButton(u16 type)
{
    return (type >= 11 && type <= 14) || (type >= 70 && type <= 73);
}

/// Additive and colour-modulated.
void dimPiece(GpuPrimitive& piece, Rgb colour)
{
    piece.command = static_cast<u8>((piece.command & ~gpu::kRawTexture) | gpu::kSemiTransparent);
    piece.setColour(colour);
    piece.texturePage |= kAdditiveBlend;
}

void writeLong(std::span<u8> bytes, u32 value)
{
    for (size_t k = 0; k < 4; ++k)
        bytes[k] = static_cast<u8>(value >> (8 * k));
}

} // namespace

void BattleHud::prepareFrameSubstitutions()
{
    const HudProgramTables& tables = resources->hudTables;
    for (u8 s = 0; s < kHudPanelCount; ++s) {
        std::array<u8, 28>& bytes = frameSubstitutions[s].bytes;
        bytes.fill(0);
        // The member's combo set is his row of the combo table, which the character numbers.
        if (const u8 comboSet = kernel->combatants[s].character; comboSet < tables.pointedWords.size())
            std::ranges::copy(tables.pointedWords[comboSet], bytes.begin());
        const bool neverInGear = kernel->party.characters[s] == kNeverInGear;
        writeLong(std::span(bytes).subspan(8, 4), tables.pointedLongs[neverInGear ? 1 : 0]);
        writeLong(std::span(bytes).subspan(12, 4), tables.pointedLongs[2]);
    }
}

void BattleHud::buildCommandRing(u8 slot)
{
    CommandRing& ring = commandRing;
    if (kernel->hudBytes.ringFade == 1) {
        const auto fade = [&](s32 first, s32 count) {
            for (s32 k = first; k < first + count; ++k) {
                GpuPrimitive& piece = ring.pairs[k][ring.parity];
                const u8 red = piece.vertices[0].colour.r;
                dimPiece(piece,
                         red != 0 ? Rgb::grey(static_cast<u8>(std::max(red - kDimStep, 0))) : piece.vertices[0].colour);
            }
        };
        fade(0, std::clamp(ring.firstCount, 0, CommandRing::kRoom));
        fade(CommandRing::kSecondRun, std::clamp(ring.secondCount, 0, CommandRing::kRoom - CommandRing::kSecondRun));
        return;
    }
    ring.firstCount = ring.secondCount = 0;
    const u8 page = kernel->input.menuKind;
    if (slot >= kHudPanelCount || page > kLastRingPage) {
        setFault(HudFault::OutOfRange);
        return;
    }
    const HudProgramTables& tables = resources->hudTables;
    const u16 runs = tables.pointedPairsFirst[page], lists = tables.pointedPairsSecond[page];
    for (const auto& [run, list] : {std::pair{static_cast<u8>(runs), static_cast<u8>(lists)},
                                    std::pair{static_cast<u8>(runs >> 8), static_cast<u8>(lists >> 8)}}) {
        if (run == kNoRun)
            continue;
        if (run > 1 || list >= tables.commandRings.size()) {
            setFault(HudFault::OutOfRange);
            return;
        }
        const std::vector<CommandRingEntry>& entries = tables.commandRings[list];
        for (const CommandRingEntry& entry : entries) {
            // The button an entry stands for is that of the first button picture of its group.
            const auto button = std::ranges::find_if(entries, [&](const CommandRingEntry& other) {
                return picturesButton(other.type) && groupOf(other) == groupOf(entry);
            });
            const u16 tag = button != entries.end() ? buttonGlyphTag(button->type, buttonLayout).buttons : 0;
            layoutRingEntry(slot, run, entry, tag);
            if (fault != HudFault::None)
                return;
        }
    }
    ring.parity = parity;
}

void BattleHud::layoutRingEntry(u8 slot, u8 run, const CommandRingEntry& entry, u16 tag)
{
    int frame = entry.type;
    if (entry.type >= kFirstSubstituted) {
        const u8 index = static_cast<u8>(entry.type);
        if (index >= frameSubstitutions[slot].bytes.size()) {
            setFault(HudFault::OutOfRange);
            return;
        }
        frame = frameSubstitutions[slot].bytes[index];
        if (frame == kNoSubstitute)
            return;
    }
    CommandRing& ring = commandRing;
    s32& count = run == 0 ? ring.firstCount : ring.secondCount;
    const s32 start = CommandRing::kSecondRun * run + count;
    const s32 n = composeSheetFrame(frame, ring.pairs, CommandRing::kRoom, start, entry.x, entry.y, 4096);
    count += n;
    u8 grey = static_cast<u8>((entry.flags & 255) >> 1);
    if (const std::optional<u8> group = groupOf(entry))
        grey = kernel->input.commandWords[slot][*group] != 0 ? kDimStep : grey & 0x78;
    for (s32 k = start; k < std::min(start + n, CommandRing::kRoom); ++k) {
        GpuPrimitive& piece = ring.pairs[k][parity];
        piece.textureTag = tag;
        if (grey != 0)
            dimPiece(piece, Rgb::grey(grey));
        else
            piece.setColour(kNeutralColour);
    }
}

void BattleHud::emitCommandRing()
{
    if (kernel->hudBytes.ringShown != 1)
        return;
    const CommandRing& ring = commandRing;
    const std::span<const HudPrimPair> pairs = ring.pairs;
    emitPrimitiveRun(pairs, CommandRing::kRoom, ring.firstCount, ring.parity, 0);
    emitPrimitiveRun(pairs.subspan(CommandRing::kSecondRun), CommandRing::kRoom - CommandRing::kSecondRun,
                     ring.secondCount, ring.parity, 0);
}

} // namespace corvath
