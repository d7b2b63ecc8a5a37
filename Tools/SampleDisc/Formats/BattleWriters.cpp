/*
 * Writes the battle's data, growth, scene, stage layout and event files from records that are
 * already in byte form. The data file spreads the kernel's compact records into wider ones, packs
 * each section and leaves a small packed placeholder where there is no content. The scene and
 * event files carry offsets from their own start, worked out while the parts are appended or from
 * their packed sizes. Scene and layout input of the wrong size is thrown out as a BuildError.
 */
#include "Formats/BattleWriters.h"

#include "Formats/BuildError.h"
#include "Formats/LzssPacker.h"
#include "base/ByteWriter.h"

#include <algorithm>

namespace sample {

namespace {

constexpr size_t kAttackFileSize = 40;
constexpr size_t kAttackSize = 36;
constexpr size_t kItemFileSize = 16;
constexpr size_t kItemSize = 10;
constexpr size_t kWeaponFileSize = 16;
constexpr size_t kWeaponCount = 98;
constexpr size_t kFirstAmmunitionWeapon = 50;
constexpr size_t kSectionCount = 38;

/// For each byte of a file's record, the byte of the kernel's record that fills it; -1 leaves it 0.
constexpr std::array<s8, kAttackFileSize> kAttackFileSource{0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, -1, -1,
                                                            -1, -1, 12, 13, 14, 15, 16, 17, 18, 19, 20, -1, 21, 22,
                                                            23, 24, 26, 27, 28, 29, 30, 31, 32, 33, -1, 34};
// Read by the file's byte: byte 4 comes from record byte 0, and byte 8 from record byte 2.
constexpr std::array<s8, kItemFileSize> kItemFileSource{-1, -1, -1, -1, 0, 1, -1, -1, 2, 3, 4, 5, 6, 7, 8, 9};

template <size_t N>
Bytes spread(ByteSpan records, size_t recordSize, size_t minimumCount, const std::array<s8, N>& source)
{
    // A short table is still given its minimum number of records, the rest zero: 10 items make 48
    // records, or 768 bytes.
    const size_t count = std::max(minimumCount, records.size() / recordSize);
    Bytes file(count * N, 0);
    for (size_t r = 0; r * recordSize < records.size(); ++r)
        for (size_t b = 0; b < N; ++b)
            if (source[b] >= 0 && r * recordSize + source[b] < records.size())
                file[r * N + b] = records[r * recordSize + source[b]];
    return file;
}

// Widens attacks from 36 to 40 bytes. Bytes 25 and 35 of the kernel's record have no place in the
// file and are left out.
Bytes attackSection(ByteSpan records, size_t count)
{
    return packLzss(spread(records, kAttackSize, count, kAttackFileSource));
}

} // namespace

Bytes writeBattleDataFile(const BattleDataContent& content)
{
    // Every section starts as eight packed zero bytes, so one that is not replaced below still
    // unpacks.
    std::vector<Bytes> sections(kSectionCount, packLzss(Bytes(8, 0)));
    sections[2] = packLzss(spread(content.items, kItemSize, 48, kItemFileSource));
    sections[3] = attackSection(content.enemyAttacks, 98);
    for (size_t c = 0; c < content.characterAttacks.size(); ++c)
        sections[4 + c] = attackSection(content.characterAttacks[c], 38);
    for (size_t g = 0; g < content.gearAttacks.size(); ++g)
        sections[16 + g] = attackSection(content.gearAttacks[g], 41);
    Bytes weapons(kWeaponCount * kWeaponFileSize, 0);
    // Of a weapon's record only byte 12 is filled, and only from weapon 50 on: the first element
    // lands at 50 * 16 + 12 = 812.
    for (size_t i = 0; i < content.ammunitionElements.size(); ++i)
        weapons[(kFirstAmmunitionWeapon + i) * kWeaponFileSize + 12] = content.ammunitionElements[i];
    sections[36] = packLzss(weapons);
    // Sections 1, 2, 16, 36 and 38.
    const std::array<std::pair<size_t, const Bytes*>, 5> hud{{{0, &content.hudSheet},
                                                              {1, &content.hudImages},
                                                              {15, &content.itemHelp},
                                                              {35, &content.faces},
                                                              {37, &content.battleMessages}}};
    // The indexes count from 0 where the list above counts from 1. Empty content keeps its
    // placeholder.
    for (const auto& [index, bytes] : hud)
        if (!bytes->empty())
            sections[index] = packLzss(*bytes);
    return writeSectionedFile(sections);
}

Bytes writeGrowthTableFile(ByteSpan table)
{
    return writeSectionedFile({packLzss(table)});
}

Bytes writeBattleSceneFile(const std::vector<SceneEnemy>& enemies, ByteSpan messages)
{
    if (enemies.empty() || enemies.size() > 8)
        throw BuildError("a battle scene holds one to eight enemy kinds");
    // Eight records are reserved however many kinds there are, so the first script always starts
    // at 50 + 8 * 368 = 2994.
    Bytes file(50 + 8 * 368, 0);
    std::array<u16, 8> scriptAt{};
    for (size_t k = 0; k < enemies.size(); ++k) {
        if (enemies[k].record.size() != 368)
            throw BuildError("an enemy kind's record is 368 bytes");
        std::copy(enemies[k].record.begin(), enemies[k].record.end(), file.begin() + 50 + 368 * k);
        // Taken before the script is appended, so it is the script's own start.
        scriptAt[k] = static_cast<u16>(file.size());
        file.insert(file.end(), enemies[k].script.begin(), enemies[k].script.end());
    }
    // Unused kinds point at the first script rather than at offset 0, which is the header.
    for (size_t k = enemies.size(); k < 8; ++k)
        scriptAt[k] = scriptAt[0];
    // Low byte first: 2994 is stored as 0xB2, 0x0B.
    for (size_t k = 0; k < 8; ++k) {
        file[2 * k] = static_cast<u8>(scriptAt[k]);
        file[2 * k + 1] = static_cast<u8>(scriptAt[k] >> 8);
    }
    // Without messages the offset at 48 stays 0.
    if (!messages.empty()) {
        const size_t at = file.size();
        file[48] = static_cast<u8>(at);
        file[49] = static_cast<u8>(at >> 8);
        file.insert(file.end(), messages.begin(), messages.end());
    }
    // Offsets were cut to 16 bits above; refusing a larger file here ensures that none of them has
    // wrapped.
    if (file.size() > 0xFFFF)
        throw BuildError("a battle scene's file must stay below 64 KiB");
    return file;
}

Bytes writeStageLayoutFile(ByteSpan layout)
{
    if (layout.size() != 836)
        throw BuildError("a stage layout is 836 bytes");
    // Four zero bytes go before the layout, which makes the file 840 bytes.
    Bytes file(4, 0);
    file.insert(file.end(), layout.begin(), layout.end());
    return file;
}

Bytes writeBattleEventArchive(const std::vector<std::pair<Bytes, Bytes>>& events)
{
    // Event n has its script at entry 2n and its messages at 2n + 1.
    std::vector<Bytes> entries;
    for (const auto& [script, messages] : events) {
        entries.push_back(packLzss(script));
        entries.push_back(packLzss(messages));
    }
    ByteWriter out;
    out.write<u32>(static_cast<u32>(entries.size()));
    // One event makes two entries, so its script starts at 4 + 8 = 12. Entries follow each other
    // without padding, and the offsets add up their packed sizes.
    u32 at = static_cast<u32>(4 + 4 * entries.size());
    for (const Bytes& entry : entries) {
        out.write<u32>(at);
        at += static_cast<u32>(entry.size());
    }
    for (const Bytes& entry : entries)
        out.bytes(entry);
    return out.take();
}

} // namespace sample
