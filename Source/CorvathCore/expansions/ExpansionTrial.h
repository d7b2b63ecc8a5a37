// An expansion's patches of battle events' messages, and the trial of every map and battle event an expansion
// changes on the player's disc before play: documents written for another disc, and faults that would stop the
// game, are known at start-up.
#pragma once

#include "mapmods/Disc2Expansion.h"

namespace corvath {

struct DiscFileIndex;
struct DiscImage;
struct FieldFixes;

/// The table the event's messages are shown from, when at least one text went on. `table` is the event's table as
/// the game uses it, `discTable` as the disc holds it; a text that does not go on is appended to `notOn`.
std::optional<Bytes> patchBattleEventTexts(const Disc2Expansion& expansion, s32 event, ByteSpan table, bool include,
                                           ByteSpan discTable, BattleTextsNotOn* notOn);

struct ExpansionTrial {
    /// The expanded disc's documents that do not fit this disc: maps first, by number, then battle events.
    std::vector<std::string> forAnotherDisc;
    /// "field map N: " and the error, one for each changed map whose loading fails.
    std::vector<std::string> stops;
};

/// Fails only when the disc's battle events cannot be read.
Result<ExpansionTrial> tryExpansion(const Disc2Expansion& expansion, const DiscImage& disc, const DiscFileIndex& index,
                                    const FieldFixes& fixes);

} // namespace corvath
