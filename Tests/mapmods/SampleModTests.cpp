// The sample's own mod, as the sample's build writes it into the Mods folder beside its games.
#include "Game/Actors.h"
#include "Game/PebbleMod.h"
#include "Support/ModdingGuide.h"
#include "Support/Results.h"
#include "Support/SampleDiscs.h"
#include "Support/TestFiles.h"
#include "base/PlainFiles.h"
#include "field/map/EventScriptImage.h"
#include "field/map/MapArchive.h"
#include "fieldscript/code/InstructionSet.h"
#include "kernel/settings/FixSettings.h"
#include "mapmods/DiscTextSource.h"
#include "mapmods/MapModBuild.h"
#include "mapmods/MapModLoad.h"
#include "mapmods/MapPatchWriter.h"
#include "text/codec/GameText.h"
#include "text/codec/GameTextCodec.h"
#include "text/tables/MessageTable.h"

#include <gtest/gtest.h>

#include <set>

namespace corvath::test {

namespace {

// Needs the sample's build to have written its `Mods` folder first. If the file is absent, the
// expectation names its path, and the empty text put in its place is one `readMapMod` refuses.
MapMod readPebbleMod()
{
    const std::filesystem::path file =
        buildFolder() / "sample" / "Mods" / sample::kPebbleModFolder / "disc2" / sample::kPebbleMapFile;
    const std::optional<Bytes> bytes = readFileIfPresent(file).value();
    EXPECT_TRUE(bytes) << file;
    return readMapMod(bytes ? asText(*bytes) : "").value();
}

// The table must be readable, which is not checked here, and the index must lie within it.
std::string messageText(ByteSpan table, s32 index)
{
    return decodeGameText(cutGameText(parseMessageTable(table)->message(index)));
}

/// The instructions a script runs from `offset` until its flow ends, going where each `Jump` goes and past each
/// branch, each written as its name and its operands other than jump targets: what it does, wherever it lies.
std::vector<std::string> threadFrom(const EventScriptImage& image, size_t offset)
{
    std::vector<std::string> thread;
    std::set<size_t> seen;
    // The insertion fails at an offset that was already visited, so a script that loops ends its
    // thread there instead of running on for ever.
    while (seen.insert(offset).second) {
        const std::optional<DecodedInstruction> instruction = decodeInstruction(image.bytecode(), offset);
        if (!instruction) {
            // A flow that leads to no instruction becomes part of the thread, so it shows up as a
            // difference when two threads are compared.
            thread.push_back(concat("no instruction at ", offset));
            break;
        }
        if (instruction->info->name == "Jump") {
            // The jump moves `offset` to its target and adds nothing to the thread. Code that was
            // moved elsewhere and reached by jumps thus gives the same thread as code left in
            // place.
            instruction->forEachOperand(OperandKind::Jump, [&](u32 target) { offset = target; });
            continue;
        }
        std::string written(instruction->info->name);
        for (size_t i = 0; i < instruction->layout->count; ++i) {
            // Targets are offsets and differ between two layouts of the same script, so they are
            // left out of the written form.
            if (instruction->layout->descriptors[i].kind != OperandKind::Jump)
                written += concat(" ", instruction->operands[i]);
        }
        thread.push_back(written);
        if (instruction->info->endsFlow)
            break;
        // A branch goes on here as well, with the instruction behind it; its other side is not
        // followed.
        offset = instruction->end();
    }
    return thread;
}

} // namespace

TEST(SampleMod, ChangesTheChildsLineAndHerTalkOnTheSquare)
{
    const sample::OpenedDisc disc = openSampleDisc();
    const Disc2Expansion expansion{
        .maps = {{.name = "Pebble/disc2/map-001.txt", .mod = readPebbleMod(), .expandedDisc = true}}};
    const FieldFixes fixes;
    // Loads the map with the mod or without it, as `include` says. It returns the scripts and
    // leaves the messages in `files`, which `applyMapMods` may change, so both have to be looked
    // at.
    const auto load = [&](bool include, MapArchive& files) {
        MapModsNotOn notOn;
        const MapModContext context{.expansion = &expansion, .fixes = &fixes, .include = include};
        // The number to read comes from the context and is not simply 1, so the files fit the mods
        // that are applied to them next.
        files = readFieldMap(disc.image, disc.index, discMapNumberFor(1, context)).value();
        Result<EventScriptImage> image = applyMapMods(1, files, disc.image, disc.index, context, notOn);
        EXPECT_TRUE(notOn.empty());
        return std::move(image).value();
    };

    MapArchive original;
    const EventScriptImage disc2 = load(false, original);
    MapArchive modded;
    const EventScriptImage pebble = load(true, modded);
    EXPECT_NE(messageText(original.messageBytes, 0), sample::kPebbleLine);
    EXPECT_EQ(messageText(modded.messageBytes, 0), sample::kPebbleLine);
    // The new message's number is the disc's count of messages: it stands right behind them, and
    // theirs do not shift.
    EXPECT_EQ(messageText(modded.messageBytes, parseMessageTable(original.messageBytes)->count()),
              sample::kPebbleLanding);

    // The child's talk shakes the ground after her line, which the compass's hiding and showing stand round.
    const u16 talk = pebble.entries[sample::square::Child][2];
    const ByteSpan code = pebble.bytecode().subspan(talk);
    EXPECT_EQ(code[2], 0xD2);
    EXPECT_EQ(code[9], 0xF2);
    // The unmodded script has another byte at the same place, so the one found above comes from
    // the mod.
    EXPECT_NE(disc2.bytecode()[disc2.entries[sample::square::Child][2] + 9], 0xF2);

    // Its shareable copy holds only what it changes, and is proved to play alike.
    DiscTextSource source(disc.image, disc.index);
    // The whole map is compared with the messages and scripts loaded without the mod, so the patch
    // holds just what sets them apart.
    const Result<std::string> patch =
        writeMapPatch(expansion.maps[0].mod, original.scriptBytes, original.messageBytes, &source, disc2);
    ASSERT_OK(patch);
    EXPECT_NE(patch->find("message msg0 anew size 64 2\n"), std::string::npos);
    EXPECT_NE(patch->find("message Landing size "), std::string::npos);
    EXPECT_NE(patch->find("    CameraShake #0 #3 #0 #6\n"), std::string::npos);
    EXPECT_EQ(patch->find("Particle"), std::string::npos);

    // Laid on the disc's map, the copy's patch gives the whole map's messages byte for byte, and every thread of
    // every script does what the whole map's does.
    const Disc2Expansion shared{
        .maps = {
            {.name = "Pebble (shareable)/disc2/map-001.txt", .mod = readMapMod(*patch).value(), .expandedDisc = true}}};
    // The same loading steps as above, with the patch in the whole map's place.
    const MapModContext sharedContext{.expansion = &shared, .fixes = &fixes, .include = true};
    MapModsNotOn notOn;
    MapArchive patchedFiles = readFieldMap(disc.image, disc.index, discMapNumberFor(1, sharedContext)).value();
    const EventScriptImage patched =
        applyMapMods(1, patchedFiles, disc.image, disc.index, sharedContext, notOn).value();
    EXPECT_TRUE(notOn.empty());
    EXPECT_EQ(patchedFiles.messageBytes, modded.messageBytes);
    // The loops index both images by the whole map's actors, so the counts must agree before they
    // start.
    ASSERT_EQ(patched.actorCount(), pebble.actorCount());
    for (size_t actor = 0; actor < pebble.actorCount(); ++actor) {
        for (size_t entry = 0; entry < kEntriesPerActor; ++entry) {
            ASSERT_EQ(patched.hasEntry(actor, entry), pebble.hasEntry(actor, entry)) << actor << " " << entry;
            if (pebble.hasEntry(actor, entry)) {
                // The patch reaches its changes through detours, which puts code at other offsets
                // than in the whole map. Bytes could not be compared, but the instructions each
                // script runs can.
                EXPECT_EQ(threadFrom(patched, patched.entries[actor][entry]),
                          threadFrom(pebble, pebble.entries[actor][entry]))
                    << "actor " << actor << " script " << entry;
            }
        }
    }
}

} // namespace corvath::test

namespace corvath::test {

TEST(SampleMod, TheModdingGuidesMapModGoesOnTheSquare)
{
    // Takes the first example of that section of the guide; `at` throws if there is none.
    const std::string example = guideExamples("## Map mods").at(0);

    const sample::OpenedDisc disc = openSampleDisc();
    MapArchive square = readFieldMap(disc.image, disc.index, 1).value();
    EventScriptImage image = parseEventScriptSection(square.scriptBytes).value();
    // Counted before the patch goes on, because the message it adds gets this number.
    const s32 count = parseMessageTable(square.messageBytes)->count();
    // Neither a source of disc messages nor a digest is handed over, so the example has to go on
    // without borrowing a message or naming a disc map.
    const Result<bool> added = addMapPatch(readMapMod(example).value(), image, square.messageBytes, nullptr, {});
    ASSERT_OK(added);
    ASSERT_TRUE(*added);
    EXPECT_EQ(messageText(square.messageBytes, count), "Nothing but dust in here.");
    // On the disc's map the instruction that shows `msg2` begins at 0xF1, so this looks at the
    // first byte of what the example changes.
    EXPECT_EQ(image.bytecode()[0xF1], 0x01);
}

} // namespace corvath::test
