/*
 * Finds the mods, settles the player's choices against what was found, and lays the chosen files
 * over the discs. The constructor does this once, on its own copy of the settings, so the player's
 * stored choices are not altered. The Italian translation is settled first because it can switch
 * Quillmark off; the discs are assembled last, from the settled choices.
 */
#include "Shell/GameModsSubsystem.h"

#include "CorvathLog.h"
#include "Shell/GameDiscsSubsystem.h"
#include "mods/DiscSetAssembly.h"
#include "mods/QuillmarkPlan.h"

namespace corvath {
namespace {

const char* InUseText(bool inUse)
{
    return inUse ? "in use" : "not in use";
}

const char* HasMoviePatchText(const ItalianTranslation& translation, bool japaneseAudio)
{
    // One patch is enough: "yes" can mean a patch for 1, for 2 or for both.
    const bool found =
        italianMoviePatchPath(translation, 1, japaneseAudio) || italianMoviePatchPath(translation, 2, japaneseAudio);
    return found ? "yes" : "no";
}

} // namespace

UGameModsSubsystem::UGameModsSubsystem(const std::string& modsFolder, UGameDiscsSubsystem& discs,
                                       const ModSettings& settings)
    : discs_(discs), mods_(findContentMods(modsFolder, discs.Digests())), settings_(settings)
{
    ChooseItalian();
    ChooseQuillmark(modsFolder);
    ApplyModsToDiscs();
}

void UGameModsSubsystem::ApplyModsToDiscs()
{
    // A failure is only logged, so the constructor still completes. A later call uses the mods and
    // choices settled at the start; it does not search the folder again.
    if (const Outcome applied = assembleDiscSet(discs_.Discs(), mods_, settings_); applied.failed())
        LogCorvath.warning("The mods' files are not used: %s", applied.error().c_str());
}

void UGameModsSubsystem::ChooseItalian()
{
    if (!mods_.italian) {
        settings_.italian = {};
        return;
    }
    const ItalianTranslation& translation = *mods_.italian;
    LogCorvath.log("The Italian translation's patch found: %s (movie patches: English sound %s, Japanese sound %s): %s",
                   translation.packPath.parent_path().filename().c_str(), HasMoviePatchText(translation, false),
                   HasMoviePatchText(translation, true), InUseText(settings_.italian.enabled));
    // The exchange switches Quillmark off and tells whether it had been on, so the message appears
    // only when the player had chosen both. It has to happen before ChooseQuillmark, which logs
    // whether the build is in use.
    if (settings_.italian.enabled && std::exchange(settings_.quillmark.enabled, false))
        LogCorvath.log("Quillmark Build is not used with the Italian translation");
}

void UGameModsSubsystem::ChooseQuillmark(const std::string& modsFolder)
{
    QuillmarkSettings& choices = settings_.quillmark;
    if (!mods_.quillmark) {
        // Only the switch is cleared; the other Quillmark choices stay as the player set them.
        choices.enabled = false;
        return;
    }
    const QuillmarkFiles& build = *mods_.quillmark;
    LogCorvath.log("Quillmark Build %s found in %s: %s", build.version.c_str(), modsFolder.c_str(),
                   InUseText(choices.enabled));
    // These warnings do not depend on `choices.enabled`, so a build that is found but not in use
    // can give them too.
    WarnOfUnknownQuillmarkParts();

    if (quillmarkPartyValue(build, choices))
        LogCorvath.log("Quillmark Build's rebalanced party and items in use, with its rules");
    if (const QuillmarkArena arena = quillmarkArenaMode(build, choices); arena != QuillmarkArena::Original) {
        LogCorvath.log("Quillmark Build's arena (%s mode) in use, with its rules",
                       arena == QuillmarkArena::Expert ? "Expert" : "Basic");
    }
}

void UGameModsSubsystem::WarnOfUnknownQuillmarkParts() const
{
    // Read without a check: ChooseQuillmark calls this only after it has found a build.
    const QuillmarkFiles& build = *mods_.quillmark;
    const QuillmarkSettings& choices = settings_.quillmark;
    // Each entry pairs a condition with the end of a sentence, which the loop begins with the
    // build's name and version. The first two conditions look at the build alone. The other three
    // also need the player's choice: with `rebalancedParty` off, unknown items give no warning.
    const std::pair<bool, const char*> warnings[] = {
        {!build.discParts[0] && !build.discParts[1], "gives no movie subtitles Corvath can read"},
        {!build.scriptKnown, "changes the battle dialogue's windows in a way Corvath doesn't know: the battles keep "
                             "the original dialogue"},
        {choices.rebalancedParty && !build.itemsKnown,
         "rebalances the party and items with code Corvath doesn't know: the game keeps the original party, items and "
         "rules"},
        {choices.rebalancedEnemies && !build.monstersKnown,
         "rebalances the enemies with code Corvath doesn't know: the game keeps the original enemies"},
        {choices.arena != QuillmarkArena::Original && !quillmarkArenaAvailable(build, choices.arena, choices.script),
         "rebalances the Skirrow arena with code Corvath doesn't know: the arena keeps its original gears and rules"},
    };
    for (const auto& [applies, text] : warnings) {
        if (applies)
            LogCorvath.warning("Quillmark Build %s %s", build.version.c_str(), text);
    }
}

} // namespace corvath
