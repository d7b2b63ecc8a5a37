// Any bytes as a field archive, a map and its texture stream, a walkmesh, an event script section and a
// sprite section.
#include "FuzzInput.h"
#include "field/map/EventScriptImage.h"
#include "field/map/FieldArchive.h"
#include "field/map/MapArchive.h"
#include "field/map/Walkmesh.h"
#include "field/sprites/SpriteSection.h"

using namespace corvath;

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    const ByteSpan bytes = fuzz::bytesOf(data, size);
    (void)parseFieldArchive(bytes);
    (void)parseWalkmesh(bytes);
    (void)parseEventScriptSection(bytes);
    (void)parseSpriteSection(bytes);
    const auto [archive, textures] = fuzz::splitOf(bytes);
    (void)loadMapArchive(archive, textures);
    return 0;
}
