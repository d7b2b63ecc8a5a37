/*
 * Takes tables out of two disc files: the command tables inside the Battle program and the growth
 * table. The program is found in the index, read, unpacked from LZSS and then copied piece by
 * piece into one record, partly from fixed offsets and partly through lists of console addresses.
 * The offsets count in the unpacked image, so unpacking has to come first. The parsing functions
 * need bytes alone and the loading ones add the disc access.
 */
#include "base/ByteReader.h"
#include "base/Lzss.h"
#include "battle/data/BattleProgramTables.h"
#include "disc/files/DiscFileIndex.h"
#include "disc/identity/KnownDigests.h"
#include "disc/image/DiscImage.h"

#include <cstring>

namespace corvath {

namespace {

/// Where the console loads the program: an address A stands at offset A - this in its image.
constexpr u32 kBattleProgramAddress = 0x8006FAF0;

// This and the next offset lead to lists of 32-bit addresses, one for each row; the other offsets
// lead to the data itself.
constexpr u64 kComboAddresses = 0x53670;
constexpr u64 kComboDaravuvadAddresses = 0x536BC;
constexpr u64 kTurnDelays = 0x536E4;
constexpr u64 kNextAttacks = 0x539C4;
constexpr u64 kGearAttacks = 0x539DC;
constexpr u64 kCommandMasks = 0x53744;
constexpr u64 kEffectCodes = 0x53B40;
constexpr u64 kEffectsTable = 0x53CF8;
constexpr u64 kVoiceSets = 0x53AEC;
/// The effects table's end, which the whole program must reach.
constexpr u64 kTablesEnd = 0x53F78;

/// The releases whose enemy scripts take the known version's road.
constexpr std::array<std::string_view, 3> kKnownVersions{"program.battle.1", "program.battle.2", "program.battle.3"};

constexpr u32 kGrowthDirectory = 16;
constexpr s32 kGrowthFile = 15;
constexpr u32 kBattleProgramDirectory = 1;
constexpr s32 kBattleProgramFile = 16;

/// Copies the bytes at `offset`, or says that the program ends before them.
template <typename Row>
bool copyAt(ByteSpan program, u64 offset, Row& row)
{
    if (!spanHolds(program, offset, sizeof(row)))
        return false;
    // No byte is swapped, so rows of 16-bit numbers come out right where the host shares the
    // program's byte order.
    std::memcpy(static_cast<void*>(&row), program.data() + offset, sizeof(row));
    return true;
}

/// Rows reached through a list of console addresses.
template <typename Rows>
bool copyThroughAddresses(ByteSpan program, u64 addresses, Rows& rows)
{
    for (size_t i = 0; i < rows.size(); ++i) {
        const u64 wordAt = addresses + 4 * i;
        if (!spanHolds(program, wordAt, 4))
            return false;
        const u32 address = loadAt<u32>(program, wordAt);
        // The lower bound is tested before the subtraction, which is unsigned and would wrap:
        // 0x8006FAEF would become offset 0xFFFFFFFF. Address 0x80070000 stands at offset 0x510.
        if (address < kBattleProgramAddress || !copyAt(program, address - kBattleProgramAddress, rows[i]))
            return false;
    }
    return true;
}

bool copyTables(ByteSpan program, BattleProgramTables& tables)
{
    if (!copyThroughAddresses(program, kComboAddresses, tables.combos) ||
        !copyThroughAddresses(program, kComboDaravuvadAddresses, tables.comboDaravuvads))
        return false;
    if (!copyAt(program, kTurnDelays, tables.turnDelays) || !copyAt(program, kNextAttacks, tables.nextAttacks) ||
        !copyAt(program, kGearAttacks, tables.gearAttacks) || !copyAt(program, kEffectCodes, tables.effectCodes))
        return false;
    // Covers the reads below, whose results are not looked at. The effects table ends last, at
    // 0x53CF8 + 160 * 4 = 0x53F78; the command masks end at 0x53764 and the voice sets at 0x53B18.
    if (program.size() < kTablesEnd)
        return false;
    copyAt(program, kCommandMasks, tables.commandMasks);
    copyAt(program, kVoiceSets, tables.voiceSetBytes);
    // The program keeps 32-bit words here, of which the record takes the low 16 bits.
    for (size_t i = 0; i < tables.effectsTable.size(); ++i)
        tables.effectsTable[i] = static_cast<u16>(loadAt<u32>(program, kEffectsTable + 4 * i));
    return true;
}

bool isKnownVersion(ByteSpan program, const KnownDigests& digests)
{
    // The digest covers the whole unpacked image, so one changed byte anywhere makes the version
    // unknown.
    const Sha1Digest digest = sha1(program);
    for (std::string_view key : kKnownVersions)
        if (digests.matches(key, digest))
            return true;
    return false;
}

} // namespace

Result<BattleProgramTables> readCommandTables(ByteSpan program, const KnownDigests& digests)
{
    // Zeroed at the start, which is what gives carried1007 its value, as nothing here writes it.
    BattleProgramTables tables{};
    if (!copyTables(program, tables))
        return failure("the Battle program is too short to hold its command tables");
    tables.knownVersion = isKnownVersion(program, digests) ? 1 : 0;
    return tables;
}

Result<Bytes> readBattleProgram(const DiscImage& disc, const DiscFileIndex& index)
{
    const DiscFileRecord* record = index.find(kBattleProgramDirectory, kBattleProgramFile);
    if (!record)
        return failure("the disc lacks the Battle program");
    CORVATH_TRY(packed, disc.readFile(*record));
    return decodeLzss(packed);
}

Result<BattleProgramTables> loadBattleProgram(const DiscImage& disc, const DiscFileIndex& index)
{
    CORVATH_TRY(program, readBattleProgram(disc, index));
    return readCommandTables(program, disc.knownDigests());
}

Result<Bytes> loadGrowthTable(const DiscImage& disc, const DiscFileIndex& index)
{
    const DiscFileRecord* record = index.find(kGrowthDirectory, kGrowthFile);
    if (!record)
        return failure("the disc lacks the growth table's file");
    CORVATH_TRY(file, disc.readFile(*record));
    return parseGrowthTable(file);
}

Result<Bytes> parseGrowthTable(ByteSpan file)
{
    CORVATH_TRY(table, decodeLzssSection(file, 1));
    // Eleven records of 272 bytes make 2,992. A longer table passes and keeps its tail.
    if (table.size() < kGrowthTableMinimumSize)
        return failure("the growth table is too short");
    return std::move(table);
}

} // namespace corvath
