/*
 * Turns the parts of a field map into its two disc files. `addMap` stores the archive that
 * `makeMapArchive` puts together, and beside it the pictures as a VRAM stream. The archive's
 * script section comes from `assembleMapScript`, which also settles the actor count that is
 * checked against the actor definitions. The `withCameraLayer` functions serve whoever prepares
 * the walkmesh beforehand, and must come after the actors' layers are complete.
 */
#include "Formats/MapWriter.h"

#include "Formats/FieldArchiveWriter.h"
#include "Formats/LzssPacker.h"
#include "Formats/MdlWriter.h"
#include "Formats/TimWriter.h"
#include "disc/files/GameDirectories.h"
#include "fieldscript/text/Assembler.h"

#include <algorithm>

namespace sample {

AssembledScript assembleMapScript(const std::string& text)
{
    const char* opening = text.find("entrances") == std::string::npos ? "End\n" : "";
    // The added `End` stops a text that runs off its last line, and the one behind the label is
    // what missing entries are pointed at.
    AssembledScript script = require(assembleFieldScript(opening + text + "\nEnd\njustEnds:\nEnd\n"));

    // A declared count is raised where scripts go past it: with no count and scripts for actors 0
    // and 4, the result is 5.
    s32 count = script.hasActorCount ? script.actorCount : 1;
    for (const ScriptStart& start : script.scripts)
        count = std::max(count, start.actor + 1);
    script.actorCount = count;
    script.hasActorCount = true;
    // An actor inside a gap has no scripts at all and so gets all four entries here.
    for (s32 actor = 0; actor < count; ++actor)
        for (s32 entry = 0; entry < kEntriesThatMustExist; ++entry)
            if (std::ranges::none_of(script.scripts,
                                     [&](const ScriptStart& s) { return s.actor == actor && s.script == entry; }))
                script.scripts.push_back({actor, entry, *script.findLabel("justEnds")});
    return script;
}

Walkmesh withCameraLayer(std::vector<WalkmeshLayer> layers, std::vector<u32> attributeWords, s16 reach)
{
    return withCameraLayer(std::move(layers), std::move(attributeWords), wrap16(-reach), wrap16(-reach), reach, reach);
}

Walkmesh withCameraLayer(std::vector<WalkmeshLayer> layers, std::vector<u32> attributeWords, s16 west, s16 south,
                         s16 east, s16 north)
{
    // The camera follows the leader only over triangles that have this attribute.
    attributeWords.push_back(static_cast<u32>(FloorFlag::Blocking));
    // The face refers to its attribute word by index, so this is read after the word is added. The
    // index is a byte, which leaves room for 256 words.
    const u8 attribute = static_cast<u8>(attributeWords.size() - 1);
    layers.push_back(makeWalkmeshLayer({floorRectangle(west, south, east, north, 0, attribute)}));
    return {std::move(layers), std::move(attributeWords)};
}

FieldArchive makeMapArchive(const MapArt& art)
{
    const AssembledScript script = assembleMapScript(art.script);
    // This is the raised count, so a script for a high actor number needs definitions for the
    // numbers below it too.
    if (static_cast<size_t>(script.actorCount) > art.actors.size())
        refuse("a map's scripts have ", script.actorCount, " actors, but it defines only ", art.actors.size());

    // Sections that are not assigned below keep what the empty archive gives them.
    FieldArchive archive = makeEmptyFieldArchive();
    archive.actorDefinitions = art.actors;
    archive.lightVectors = art.lights;
    archive.spriteSlots = art.spriteSlots;
    archive.section(MapSection::Scripts) = require(buildScriptImage(script));
    archive.section(MapSection::Walkmesh) = writeWalkmesh(art.walkmesh);
    archive.section(MapSection::Models) = writeMdlModelList(art.models);
    archive.section(MapSection::Sprites) = writeSectionedFile(art.spriteFiles);
    archive.section(MapSection::Messages) = writeMessageTable(art.messages);
    archive.section(MapSection::Zones) = writeMapZones(art.zones);
    archive.section(MapSection::Battles) = art.battles;
    return archive;
}

void addMap(DiscBuilder& disc, u32 number, const MapArt& art)
{
    disc.addFile(kFieldDirectory, fieldArchiveFile(number), writeFieldArchive(makeMapArchive(art)));
    disc.addFile(kFieldDirectory, fieldTextureFile(number), writeVramStream(art.pictures));
}

} // namespace sample
