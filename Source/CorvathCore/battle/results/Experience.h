// Experience toward levels and ether levels, and the growth of a character's stats at each level, from the
// growth table: eleven rows of 272 bytes, one for each character, then a column of what each level needs.
#pragma once

#include "base/Types.h"

namespace corvath {

class BattleKernel;

/// The growth table, read held to its size: a read past it is a fault and gives 0.
class GrowthTable {
public:
    static constexpr u32 kRowSize = 272;

    GrowthTable(BattleKernel& kernel, ByteSpan bytes) : kernel_(kernel), bytes_(bytes) {}

    u8 byte(u32 character, u32 offset) const;
    u16 word(u32 character, u32 offset) const;
    /// What level `level` needs, from level 1.
    u32 toNext(u32 level) const;
    /// Bytes anywhere in the table.
    u8 tableByte(u32 offset) const;

private:
    BattleKernel& kernel_;
    ByteSpan bytes_;
};

enum class ExperienceTrack : u8 { Level, EtherLevel };

/// Adds `amount` to character `c`'s track, raising its level, with one step of growth, for each amount of the
/// table's column that it covers.
void addExperience(BattleKernel& kernel, const GrowthTable& table, u32 c, ExperienceTrack track, u32 amount);
void growLevelStats(BattleKernel& kernel, const GrowthTable& table, u32 c);
void growEtherStats(BattleKernel& kernel, const GrowthTable& table, u32 c);

} // namespace corvath
