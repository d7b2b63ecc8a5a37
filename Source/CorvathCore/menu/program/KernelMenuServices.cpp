/*
 * Carries the Menu's requests to the sound driver, the kernel and the application's callbacks in
 * the factory. The sound core is looked up anew on each call, and the lock lasts for that one
 * statement, so nothing is held between calls. Settings live in the kernel: applying changes them
 * there, and saving hands the application whatever the kernel holds by then. A callback that is
 * empty is skipped or answered with a default.
 */
#include "menu/program/KernelMenuServices.h"

#include "kernel/Kernel.h"
#include "menu/program/MenuProgramFactory.h"
#include "sound/GameSound.h"
#include "sound/SoundCore.h"
#include "sound/driver/SoundDriver.h"

namespace corvath {

void KernelMenuSound::playCue(u16 cue)
{
    if (SoundCore* core = kernel_.soundCore())
        lockSoundDriver(*core)->playEffectOnLastSlot(
            effectReference(kernel_.sound->residentEffects().effects.id(), cue));
}

void KernelMenuSound::pause()
{
    if (SoundCore* core = kernel_.soundCore())
        lockSoundDriver(*core)->pause();
}

void KernelMenuSound::resume()
{
    if (SoundCore* core = kernel_.soundCore())
        lockSoundDriver(*core)->resume();
}

u8 KernelMenuSound::outputMode() const
{
    SoundCore* core = kernel_.soundCore();
    if (!core)
        return 0;
    // Reports 2 at most, so mode 3, which setOutputMode accepts, reads back as 2.
    return std::min<u8>(static_cast<u8>(lockSoundDriver(*core)->outputMode()), 2);
}

void KernelMenuSound::setOutputMode(u8 mode)
{
    // A mode above 3 is dropped before the cast, and the driver keeps its mode.
    if (SoundCore* core = kernel_.soundCore(); core && mode <= 3)
        lockSoundDriver(*core)->setOutputMode(static_cast<OutputMode>(mode));
}

const PlayerSettings& KernelMenuPortHost::settings() const
{
    return kernel_.settings();
}

void KernelMenuPortHost::applySettings(const PlayerSettings& settings)
{
    // The kernel takes the settings first, so the callback runs when they are already in force
    // there.
    kernel_.applySettings(settings);
    if (factory_.settingsChanged)
        factory_.settingsChanged(settings);
}

void KernelMenuPortHost::saveSettings()
{
    if (factory_.saveSettings)
        factory_.saveSettings(kernel_.settings());
}

DisplayModes KernelMenuPortHost::displayModes() const
{
    DisplayModes modes;
    if (factory_.displayModes)
        factory_.displayModes(modes);
    return modes;
}

AssetExports* KernelMenuPortHost::assetExports() const
{
    return factory_.assetExports;
}

DeviceFiles* KernelMenuPortHost::deviceFiles() const
{
    return factory_.deviceFiles;
}

ModsReport KernelMenuPortHost::modsReport() const
{
    ModsReport report;
    if (factory_.modsReport)
        factory_.modsReport(report);
    return report;
}

bool KernelMenuPortHost::hasExampleScenes() const
{
    return factory_.hasExampleScenes;
}

ExampleCopy KernelMenuPortHost::copyExampleScenes(bool replace)
{
    return factory_.copyExampleScenes ? factory_.copyExampleScenes(replace) : ExampleCopy::Failed;
}

// Packs five choices into one number, a byte each, the first lowest. English voices with Quillmark
// subtitles set bytes 0 and 2, giving 0x10001.
u64 KernelMenuPortHost::modSummary() const
{
    const VoiceAndSubtitleChoices choices = kernel_.voiceAndSubtitleChoices();
    const std::array<bool, 5> bytes{choices.englishVoices, choices.japaneseVoices, choices.quillmarkSubtitles,
                                    choices.quillmarkSubtitlesFirst, choices.englishDiscSubtitles};
    u64 summary = 0;
    // Widened to 64 bits before the shift, since the last byte is shifted by 32.
    for (size_t k = 0; k < bytes.size(); ++k)
        summary |= u64{bytes[k]} << (8 * k);
    return summary;
}

bool KernelMenuDiscSource::requestDisc(u32 disc)
{
    return kernel_.requestDisc(disc);
}

} // namespace corvath
