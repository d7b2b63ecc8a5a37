#include "arena/data/SkirrowData.h"
#include "arena/gears/SkirrowGearAnimation.h"
#include "arena/gears/SkirrowGearSkeleton.h"
#include "arena/state/SkirrowArena.h"

namespace corvath {
namespace {

/// Vorrask's part hangs below gear 13's joint 12, turned so.
constexpr std::array<s16, 3> kVorraskPartTurn{0, 3072, 1024};

Flags<SkirrowGearFlag> flagsOfGear(u8 gear)
{
    using enum SkirrowGearFlag;
    switch (gear) {
    case 3:
    case 14:
    case 27:
    case 34:
    case 35:
    case 39:
    case 41:
    case 42: return {EdgeHalvesAcceleration};
    case 36:
    case 37: return {NoFootDust, EdgeKeepsBoost};
    case 38: return {EdgeKeepsBoost};
    default: return {};
    }
}

/// The special moves the gear has whose flags say they are ranged. The released game reads the flags of the move
/// before; the setting reads the move's own.
u8 rangedMoves(const SkirrowGearFile& file, const SkirrowGearTableEntry& entry, bool byOwnState)
{
    u8 count = 0;
    for (size_t move = 0; move < entry.specialStrengths.size(); ++move)
        if (entry.specialStrengths[move] != 0 && file.moveFlags[byOwnState ? move + 1 : move].ranged != 0)
            ++count;
    return count;
}

} // namespace

Outcome SkirrowArena::setGear(u32 side, u8 gearNumber, const SkirrowGearFile& file, const SkirrowGearTableEntry& entry,
                              std::vector<MdlPart> parts)
{
    if (match.rules != SkirrowRules::Game)
        CORVATH_CHECK(checkSkirrowFighter(entry, gearNumber));
    SkirrowGear& gear = gears[side & 1];
    if (side & 1)
        gear.status.set(SkirrowGearStatus::Side);
    else
        gear.status.clear(SkirrowGearStatus::Side);
    gear.gearNumber = gearNumber;
    gear.file = &file;
    gear.tableEntry = &entry;
    buildSkirrowGearModel(gear.model, file, std::move(parts));
    // Every motion restarts the one animation state it plays on, so a state for each animation would hold
    // nothing more; the gear starts on none.
    startAnimation(gear.animation, file, kSkirrowNoAnimation);
    gear.gearFlags = flagsOfGear(gearNumber);
    if (gearNumber == kVorraskGear)
        attachSkirrowGearPart(gear.model, kVorraskJoint, data.program.vorraskPart, kVorraskPartTurn);
    gear.soundList = &gearSoundList(data.program, gearNumber);
    gear.colour = file.body.colour();
    gear.rangedMoveCount = rangedMoves(file, entry, match.rangedMovesByOwnState);
    return {};
}

} // namespace corvath
