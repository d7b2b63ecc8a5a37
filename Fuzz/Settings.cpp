// Any text as the settings file, a mod's description, a digest list and a message text file.
#include "FuzzInput.h"
#include "disc/identity/KnownDigests.h"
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
    std::vector<MessageTextError> errors;
    (void)readMessageText(text, errors);
    return 0;
}
