/*
 * Writes a disc's field maps and battle event messages out as text documents, a few at a time.
 * startDisc2Export checks the folder, takes a snapshot of the disc, loads the battle archive from
 * that snapshot and hands everything to the job. Each step then writes mod.txt if that is still to
 * do and works through one run of item numbers, maps first and battle events after them. The
 * counter done_ is the only record of progress, so a step carries on where the last one ended.
 */
#include "expansions/Disc2Export.h"

#include "expansions/DiscMaps.h"
#include "expansions/JobDisc.h"
#include "field/map/FieldArchive.h"
#include "mapmods/MapTextWriter.h"
#include "mapmods/documents/BattleEventTextWriter.h"
#include "mods/AssetFolder.h"
#include "text/tables/MessageTable.h"

namespace corvath {

namespace fs = std::filesystem;

const std::string_view kDisc2ExportModList =
    "; Disc 2 as your disc holds it, written by Corvath's Export Disc 2: every map the\n"
    "; second disc plays and every battle event's text, in the disc2 folder. As it is,\n"
    "; it plays as the original Disc 2; edit a file and it is a Disc 2 expansion\n"
    "; (Docs/Modding.md, \"Disc 2 expansions\"). Rename the folder and the name below to\n"
    "; make it your own, and add \"author\" and \"version\" lines.\n"
    "name Disc 2 (export)\n";

namespace {

constexpr s32 kItemsPerStep = 8;
constexpr std::string_view kDocumentsFolder = "disc2";

ByteSpan bytesOf(std::string_view text)
{
    return {reinterpret_cast<const u8*>(text.data()), text.size()};
}

} // namespace

std::string exportFileName(std::string_view prefix, u32 number)
{
    std::string digits = std::to_string(number);
    // Pads short numbers only: 7 with the prefix "map-" gives map-007.txt, while 1234 keeps its
    // four digits.
    if (digits.size() < 3)
        digits.insert(0, 3 - digits.size(), '0');
    return concat(prefix, digits, ".txt");
}

Disc2Export::Disc2Export(DiscImage disc, DiscFileIndex fileIndex, BattleEventArchive archive, fs::path folder)
    : disc_(std::move(disc)), fileIndex_(std::move(fileIndex)), archive_(std::move(archive)), folder_(std::move(folder))
{
}

s32 Disc2Export::total() const
{
    return static_cast<s32>(kFieldMapCount + archive_.messages.size());
}

Outcome Disc2Export::write(const std::string& fileName, std::string_view text) const
{
    CORVATH_CHECK(AssetFolder::writeFile(folder_, fs::path(kDocumentsFolder) / fileName, bytesOf(text)));
    return {};
}

Outcome Disc2Export::writeModList()
{
    CORVATH_CHECK(AssetFolder::writeFile(folder_, "mod.txt", bytesOf(kDisc2ExportModList)));
    modListWritten_ = true;
    return {};
}

Outcome Disc2Export::exportMap(u32 map)
{
    const Result<FieldArchive> archive = readFieldMapArchive(disc_, fileIndex_, map);
    // A map the disc does not have counts as handled and leaves no file. Any other read failure
    // ends the step with its error.
    if (archive.failed())
        return discLacksFieldMap(disc_, fileIndex_, map) ? Outcome() : Outcome(failure(archive.error()));
    const std::string fileName = exportFileName("map-", map);
    CORVATH_TRY(text,
                writeWholeMapText(map, archive->section(MapSection::Scripts), archive->section(MapSection::Messages))
                    .withContext(fileName));
    return write(fileName, text);
}

Outcome Disc2Export::exportBattleEvent(u32 event)
{
    // A non-empty discMessages entry is the event's table as the disc holds it, so it goes before
    // the one in messages, which may carry overrides.
    const bool overridden = event < archive_.discMessages.size() && !archive_.discMessages[event].empty();
    const Bytes& table = overridden ? archive_.discMessages[event] : archive_.messages[event];
    const Result<MessageTable> parsed = parseMessageTable(table);
    // Only a table that parses and holds no messages is passed over. One that does not parse goes
    // on to the writer.
    if (parsed.ok() && parsed->count() == 0)
        return {};
    const std::string fileName = exportFileName("battle-event-", event);
    CORVATH_TRY(text, writeBattleEventText(static_cast<s32>(event), table).withContext(fileName));
    return write(fileName, text);
}

Outcome Disc2Export::handleItem(s32 item)
{
    const u32 number = static_cast<u32>(item);
    // Item numbers from kFieldMapCount up are shifted down by it, so item kFieldMapCount is battle
    // event 0. total() must count in the same order.
    return number < kFieldMapCount ? exportMap(number) : exportBattleEvent(number - kFieldMapCount);
}

Result<bool> Disc2Export::step()
{
    // The flag is set only after the write succeeds, so a failed write is tried again at the next
    // step.
    if (!modListWritten_)
        CORVATH_CHECK(writeModList());
    for (s32 handled = 0; handled < kItemsPerStep && done_ < total(); ++handled) {
        CORVATH_CHECK(handleItem(done_));
        // Moves on only after success: a failing item is the first one the next step takes up.
        ++done_;
    }
    return done_ >= total();
}

Result<std::unique_ptr<Disc2Export>> startDisc2Export(const DiscImage& disc, const DiscFileIndex& index,
                                                      const fs::path& folder)
{
    CORVATH_CHECK(checkJobFolder(folder));
    DiscImage copy = snapshotForJob(disc);
    CORVATH_TRY(archive, loadBattleEventArchive(copy, index));
    return std::make_unique<Disc2Export>(std::move(copy), index, std::move(archive), folder);
}

Result<bool> exportDisc2(Disc2Export& job)
{
    return job.step();
}

} // namespace corvath
