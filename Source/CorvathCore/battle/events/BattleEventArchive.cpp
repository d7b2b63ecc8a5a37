/*
 * Loads the archive file, unpacks its alternating script and message entries, picks the text mode
 * and lays the overrides on top. Parsing needs only the bytes, while the text mode and the
 * overrides also need the disc. The vectors of the archive share one index, the event number, and
 * are kept equally long.
 */
#include "battle/events/BattleEventArchive.h"

#include "base/ByteReader.h"
#include "base/Lzss.h"
#include "disc/files/DiscFileIndex.h"
#include "disc/identity/KnownDigests.h"
#include "disc/image/DiscImage.h"
#include "disc/overlays/ModFiles.h"

namespace corvath {

namespace {

constexpr u32 kEventDirectory = 32;
constexpr s32 kArchiveFile = 2;
constexpr s32 kEventProgramFile = 1;

/// Every entry is unpacked up to the file's end; its stream's stated size ends it, so zeros close a stream that
/// runs to the very end.
constexpr size_t kEntryPadding = 2048;

/// The event program of the release whose windows count their widths by its own text's rule.
constexpr std::string_view kTranslatedEventProgram = "program.battle_events.translated";

bool translatedProgram(const DiscImage& disc, const DiscFileIndex& index)
{
    const DiscFileRecord* record = index.find(kEventDirectory, kEventProgramFile);
    // A program that is absent, unreadable or short only means "not translated"; it does not fail
    // the load.
    if (!record || !record->holdsFile())
        return false;
    Result<Bytes> program = disc.readFile(*record);
    if (program.failed() || program->size() < static_cast<size_t>(record->size))
        return false;
    // The digest covers exactly the recorded size, since bytes beyond it would change the result.
    // The size test above keeps first() within the data.
    return disc.knownDigests().recognises(kTranslatedEventProgram,
                                          ByteSpan(*program).first(static_cast<size_t>(record->size)));
}

BattleTextMode chooseTextMode(const DiscImage& disc, const DiscFileIndex& index)
{
    // The mod option wins over the disc's own program, which is then not read at all.
    if (disc.modFiles && disc.modFiles->options.hasFile3088)
        return BattleTextMode::Modded;
    return translatedProgram(disc, index) ? BattleTextMode::Translated : BattleTextMode::Disc;
}

void applyOverrides(const DiscImage& disc, BattleEventArchive& archive)
{
    archive.discMessages.resize(archive.messages.size());
    archive.overrides.resize(archive.messages.size());
    for (size_t i = 0; i < archive.messages.size(); ++i) {
        std::optional<AppliedTable> applied =
            overrideMessageTable(disc, concat("battle-events/", i), archive.messages[i], OverrideMode::BattleEvent);
        if (!applied)
            continue;
        // The exchange puts the override in place and moves the disc's table into discMessages in
        // one step. Events without an override skip this, so their discMessages entry stays empty.
        archive.discMessages[i] = std::exchange(archive.messages[i], std::move(applied->bytes));
        archive.overrides[i] = std::move(applied->overridden);
    }
}

} // namespace

Result<BattleEventArchive> parseBattleEventArchive(ByteSpan file)
{
    if (file.size() < 4)
        return failure("the battle events' archive is empty");
    ByteReader in(file);
    const u32 count = in.read<u32>();
    // Dividing the size avoids overflow from multiplying an untested count. A 20-byte file has
    // room for (20 - 4) / 4 = 4 offsets, so two events at most. A count of 0 passes and gives an
    // empty archive.
    if (count % 2 != 0 || count > (file.size() - 4) / 4)
        return failure("the battle events' archive does not hold pairs of scripts and messages");
    Bytes padded(file.begin(), file.end());
    padded.resize(file.size() + kEntryPadding, 0);
    BattleEventArchive archive;
    archive.scripts.reserve(count / 2);
    archive.messages.reserve(count / 2);
    for (u32 i = 0; i < count; ++i) {
        const u32 offset = in.read<u32>();
        // Tested against the real size, not the padded one, so an entry cannot start inside the
        // added zeros.
        if (offset >= file.size())
            return failure("a battle event's entry starts past its archive");
        // Offsets count from the start of the file, including its count word. Entries 0 and 1
        // become event 0's script and messages, entries 2 and 3 event 1's.
        CORVATH_TRY(entry, decodeLzss(ByteSpan(padded).subspan(offset)));
        (i % 2 == 0 ? archive.scripts : archive.messages).push_back(std::move(entry));
    }
    archive.discMessages.resize(archive.messages.size());
    archive.overrides.resize(archive.messages.size());
    return archive;
}

Result<BattleEventArchive> loadBattleEventArchive(const DiscImage& disc, const DiscFileIndex& index)
{
    const DiscFileRecord* record = index.find(kEventDirectory, kArchiveFile);
    if (!record)
        return failure("the disc lacks the battle events' archive");
    CORVATH_TRY(file, disc.readFile(*record));
    CORVATH_TRY(archive, parseBattleEventArchive(file));
    archive.textMode = chooseTextMode(disc, index);
    // Has to follow parsing, because it walks the parsed message tables.
    applyOverrides(disc, archive);
    return std::move(archive);
}

} // namespace corvath
