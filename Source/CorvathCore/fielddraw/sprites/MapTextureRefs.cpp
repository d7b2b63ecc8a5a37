/*
 * Collects the texture regions that a map's sprites and its script's backdrop images refer to. The
 * two listings work apart from each other: each parses its own section of the archive and gives an
 * empty list when that fails. The sprite list is gathered file by file, the script list
 * instruction by instruction.
 */
#include "fielddraw/sprites/MapTextureRefs.h"

#include "base/ByteReader.h"
#include "field/camera/Backdrop.h"
#include "field/map/EventScriptImage.h"
#include "field/map/MapArchive.h"
#include "field/sprites/SpriteSection.h"
#include "fieldscript/code/Opcode.h"
#include "fieldscript/code/ScriptFlow.h"
#include "graphics/sprite/SpritePartRecord.h"
#include "graphics/vram/Vram.h"

#include <algorithm>
#include <iterator>

namespace corvath {
namespace {

Skybox readBackdropOperands(ByteReader& in)
{
    Skybox image;
    // The operands are read in the order in which they lie in the bytecode, so these reads cannot
    // change places.
    image.textureX = in.read<s16>();
    image.textureY = in.read<s16>();
    const s16 width = in.read<s16>();
    image.width = width == 0 ? s16{1} : width;
    image.height = in.read<s16>();
    image.clutY = in.read<s16>();
    image.textureMode = in.read<u16>();
    return image;
}

} // namespace

std::vector<TextureRef> listMapSpriteTextureRefs(const MapArchive& archive)
{
    const Result<std::vector<SpriteFile>> files = parseSpriteSection(archive.spriteSection);
    if (files.failed())
        return {};

    std::vector<TextureRef> listed;
    Vram scratch;
    for (u32 i = 0; i < std::min(files->size(), kSpriteSlotCount); ++i) {
        const SpriteFile& file = (*files)[i];
        if (!file.hasCompactFrames())
            continue;
        std::vector<TextureRef> textures;
        const auto appendSpritePartRefs = [&](std::span<const SpritePartRecord> parts) {
            std::ranges::transform(parts, std::back_inserter(textures), textureRefOfSpritePart);
        };
        // Each palette set is walked, since the placement depends on the set.
        for (u32 set = 0; set < file.paletteSetCount(); ++set)
            file.forEachFrame(spriteFilePlacement(archive.spriteSlots, i, static_cast<s32>(set)), set, scratch,
                              appendSpritePartRefs, false);
        std::ranges::copy(boundTextureRefs(std::move(textures)), std::back_inserter(listed));
    }
    return listed;
}

std::vector<TextureRef> listScriptImageTextureRefs(const MapArchive& archive)
{
    const Result<EventScriptImage> scripts = parseEventScriptSection(archive.scriptBytes);
    if (scripts.failed())
        return {};

    std::vector<TextureRef> listed;
    bool shown = false;
    // Only instruction starts found by the flow check are looked at, so an operand byte that
    // equals the prefix is not taken for one.
    for (const u16 start : checkScriptFlow(*scripts).instructionStarts) {
        ByteReader in(scripts->bytecode(), start);
        if (in.read<u8>() != kExtendedPrefix)
            continue;
        const Opcode opcode = extendedOpcode(in.read<u8>());
        shown |= opcode == Opcode::SkyboxColors;
        if (opcode == Opcode::SkyboxParams)
            std::ranges::copy(listImageTextureRegions(readBackdropOperands(in)), std::back_inserter(listed));
    }
    // SkyboxParams alone lists nothing. The SkyboxColors may come before or after it in the
    // script, so this is settled once the loop is done.
    if (!shown)
        return {};
    // `unique` drops only neighbouring repeats, so the list must be sorted first.
    std::ranges::sort(listed);
    listed.erase(std::unique(listed.begin(), listed.end()), listed.end());
    return listed;
}

} // namespace corvath
