// Any text as the settings file, a mod's description, a digest list, a gear sprite list, a message text file and a
// texture sheet's description.
#include "FuzzInput.h"
#include "disc/identity/KnownDigests.h"
#include "disc/identity/KnownGearSprites.h"
#include "graphics/texture/PngSheet.h"
#include "kernel/settings/SettingsText.h"
#include "mods/ModList.h"
#include "text/overrides/MessageTextFile.h"

using namespace corvath;

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    const std::string_view text = fuzz::textOf(data, size);
    (void)parseSettingsText(text);
    (void)parseModDescription(text);
    KnownDigests digests;
    (void)digests.addLines(text);
    KnownGearSprites gearSprites;
    (void)gearSprites.addLines(text);
    (void)readSheetDescription(text);
    std::vector<MessageTextError> errors;
    (void)readMessageText(text, errors);
    return 0;
}
