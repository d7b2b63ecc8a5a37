/*
 * Converts the host's display modes and its packed summary word into the plain values that the
 * Options keep in their state.
 */
#include "options/hub/HostOffers.h"

#include "menu/base/MenuServices.h"

namespace corvath {

DisplayChoices displayChoicesOf(const DisplayModes& modes)
{
    DisplayChoices choices{.defaultSize = {modes.desktop.width, modes.desktop.height},
                           .offersFullScreen = modes.flag != 0};
    for (const DisplayMode& mode : modes.fullScreen) {
        const WindowSizeSetting size{mode.width, mode.height};
        // Equal sizes are neighbours in an ascending list, so the last one is enough to compare:
        // 640x480, 640x480, 800x600 gives two sizes.
        if (choices.windowSizes.empty() || choices.windowSizes.back() != size)
            choices.windowSizes.push_back(size);
    }
    return choices;
}

VoiceAvailability voiceAvailabilityOf(u64 modSummary)
{
    // From 0x0201, byte(0) is 1 and byte(1) is 2.
    const auto byte = [&](int n) { return static_cast<u8>(modSummary >> (8 * n)); };
    return {.englishVoices = byte(0),
            .undubVoices = byte(1),
            .quillmarkSubtitles = byte(2),
            .quillmarkSubtitlesByDefault = byte(3),
            .translationSubtitles = byte(4)};
}

} // namespace corvath
