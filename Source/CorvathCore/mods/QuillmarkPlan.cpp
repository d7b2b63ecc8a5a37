/*
 * Turns Quillmark settings into one list of replacement files for a disc. The planner lays folders
 * into a map by file number, so a folder added later replaces what earlier ones gave for the same
 * number, and the order of the steps in plan decides the result. At the end it drops files that
 * may not be used. The free functions settle whether the party and arena options are really in
 * use; the planner and quillmarkFlags both ask them, so files and flags agree when given the same
 * mod and settings.
 */
#include "mods/QuillmarkPlan.h"

#include "mods/ModFolderListing.h"

#include <algorithm>

namespace corvath {

namespace {

struct NumberRange {
    s32 first;
    s32 last;

    bool holds(s32 number) const { return number >= first && number <= last; }
};

// Its last number lies below its first, so it holds no number and add leaves nothing out.
constexpr NumberRange kNoFiles{0, -1};
constexpr NumberRange kNotTakenFromArena{2617, 2768};
// Both ends of a range belong to it. Files 38 and 2597, which decide whether the items are known,
// are themselves in here: they are checked but not planned.
constexpr NumberRange kNeverTaken[] = {{19, 19},     {21, 22},     {36, 40},     {591, 591},   {595, 595},
                                       {2143, 2143}, {2596, 2604}, {2606, 2606}, {2611, 2611}, {2615, 2615},
                                       {3087, 3087}, {3381, 3387}, {3957, 3960}};

/// Is taken only together with the known version of the file before it.
constexpr s32 kScriptCompanionFile = 3088;

constexpr std::string_view kScriptVersions[] = {"script1"};
constexpr std::string_view kFurtherArenaVersions[] = {"other"};

// Must keep the order of kQuillmarkArenaFolders: basic is 0, or 1 with the script, and expert 2 or
// 3. Original would fall on the basic slots, so callers rule it out first.
size_t arenaSlot(QuillmarkArena arena, bool script)
{
    return (arena == QuillmarkArena::Expert ? 2 : 0) + script;
}

/// Lays the chosen folders over one another, file by file.
class Planner {
public:
    Planner(const QuillmarkFiles& mod, const QuillmarkSettings& settings, int discNumber)
        : mod_(mod), settings_(settings), disc1_(discNumber == 1), script_(settings.script),
          items_(quillmarkPartyValue(mod, settings))
    {
    }

    std::vector<ModEntry> plan()
    {
        addStory();
        addPortraits();
        addMonsters();
        // Without the new script the music's maps go in whole, before the arena and the single
        // changes, which may therefore replace them.
        if (settings_.music && !script_)
            add(musicFolder());
        addArena();
        addSingleChanges();
        // With the script this follows every add, because it only marks files already planned, and
        // a later add would replace the entry together with its mark.
        if (settings_.music && script_)
            placeMusicInScriptMaps();
        dropWhatCannotBeUsed();

        std::vector<ModEntry> entries;
        // The map yields one entry for each number, in ascending order.
        for (auto& [number, entry] : files_)
            entries.push_back(std::move(entry));
        return entries;
    }

private:
    void add(std::string_view folder, NumberRange except = kNoFiles)
    {
        for (const auto& [number, path] : listNumberedFiles(mod_.gamefiles / folder)) {
            // The whole entry is replaced, not merged with the earlier one.
            if (!except.holds(number))
                files_[number] = {.recordNumber = number, .file = path};
        }
    }

    void addForDisc(std::string_view disc1, std::string_view disc2) { add(disc1_ ? disc1 : disc2); }

    std::string_view musicFolder() const { return disc1_ ? "music_1" : "music_2"; }

    void addStory()
    {
        // The items are off in story mode, so the story files below go over the script's folder or
        // over nothing.
        if (items_ && script_)
            addForDisc("Script_items", "Script_items2");
        else if (items_)
            addForDisc("items1", "items2");
        else if (script_)
            addForDisc("script1", "script2");

        if (settings_.storyMode && script_)
            addForDisc("storyfiles_script_cd1", "storyfiles_script_cd2");
        else if (settings_.storyMode)
            addForDisc("storyfiles_cd1", "storyfiles_cd2");

        // The bug fixes are used only when neither script nor items are. They come after the story
        // files and win where both have a number.
        if (!script_ && !items_)
            addForDisc("bug_fix1", "bug_fix2");
    }

    void addPortraits()
    {
        if (settings_.portraits == QuillmarkPortraits::Fixed)
            add("portraits");
        else if (settings_.portraits == QuillmarkPortraits::Resized)
            add("resized_portraits");
    }

    void addMonsters()
    {
        // Only the "Monsters" folder is checked against a digest; that one answer also admits its
        // three variants.
        if (!settings_.rebalancedEnemies || settings_.storyMode || !mod_.monstersKnown)
            return;
        if (items_)
            add(script_ ? "monsters_both" : "monsters_items");
        else
            add(script_ ? "monsters_script" : "Monsters");
    }

    void addArena()
    {
        // An arena that is not available comes back as Original and adds nothing. File 2700 in an
        // arena folder is passed over, so whatever an earlier step planned for it stays.
        if (const QuillmarkArena arena = quillmarkArenaMode(mod_, settings_); arena != QuillmarkArena::Original)
            add(kQuillmarkArenaFolders[arenaSlot(arena, script_)], kNotTakenFromArena);
    }

    void addSingleChanges()
    {
        if (settings_.titleScreen)
            add("title_screen");
        if (settings_.tavielPortrait)
            add(settings_.portraits == QuillmarkPortraits::Resized ? "taviel_qmk/resized" : "taviel_qmk/default");
        if (settings_.quennaCafe && disc1_)
            add(script_ ? "quenna_fix/new_script" : "quenna_fix/og_script");
    }

    /// The music's own maps have the game's text, so the script's maps take only their scripts from it.
    void placeMusicInScriptMaps()
    {
        for (const auto& [number, path] : listNumberedFiles(mod_.gamefiles / musicFolder())) {
            const std::filesystem::path scripts = mod_.gamefiles / "music_subfiles" / concat(path.filename(), "_5");
            // A music map that no chosen folder has planned is not added, and one without a
            // scripts file leaves the planned map as it is.
            if (files_.contains(number) && isRegularFile(scripts))
                files_[number].scriptsFile = scripts;
        }
    }

    /// Whether the planned file is the known version of that file in one of the folders.
    bool isKnownVersion(s32 number, std::span<const std::string_view> folders) const
    {
        // Tests the file that won its number, whichever folder it came from. The digest is worked
        // out once and compared with that of each folder; a file that is not planned or cannot be
        // read is not known.
        const auto bytes = files_.contains(number) ? readIfReadable(files_.at(number).file) : std::nullopt;
        return bytes && std::ranges::any_of(folders, [&, digest = sha1(*bytes)](std::string_view folder) {
                   return mod_.digests.matches(quillmarkDigestKey(folder, number), digest);
               });
    }

    void dropWhatCannotBeUsed()
    {
        // This must come before the ranges are erased: file 3087 is in one of them, and without it
        // the check would fail and file 3088 would always be lost.
        if (!isKnownVersion(kQuillmarkScriptFile, kScriptVersions))
            files_.erase(kScriptCompanionFile);
        if (!isKnownVersion(kQuillmarkArenaFile, kQuillmarkArenaFolders) &&
            !isKnownVersion(kQuillmarkArenaFile, kFurtherArenaVersions))
            files_.erase(kQuillmarkArenaFile);
        // The upper bound is the first number past the range, so {21, 22} erases both files, and a
        // range with nothing planned erases nothing.
        for (const NumberRange range : kNeverTaken)
            files_.erase(files_.lower_bound(range.first), files_.upper_bound(range.last));
    }

    // The planner keeps references, so the mod and the settings must outlive it.
    const QuillmarkFiles& mod_;
    const QuillmarkSettings& settings_;
    bool disc1_;
    bool script_;
    bool items_;
    std::map<s32, ModEntry> files_;
};

} // namespace

std::vector<ModEntry> planQuillmarkFolders(const QuillmarkFiles& mod, const QuillmarkSettings& settings, int discNumber)
{
    return settings.enabled ? Planner(mod, settings, discNumber).plan() : std::vector<ModEntry>();
}

ModOptions quillmarkFlags(const QuillmarkFiles& mod, const QuillmarkSettings& settings,
                          std::span<const ModEntry> entries)
{
    // Expects the finished plan, since file 3088 may have been dropped at its end.
    return {.hasFile3088 = std::ranges::count(entries, kScriptCompanionFile, &ModEntry::recordNumber) > 0,
            .partyValue = quillmarkPartyValue(mod, settings),
            .arenaMode = static_cast<u8>(quillmarkArenaMode(mod, settings))};
}

bool quillmarkPartyValue(const QuillmarkFiles& mod, const QuillmarkSettings& settings)
{
    // Story mode overrides the rebalanced party, as it does the enemies and the arena.
    return settings.enabled && settings.rebalancedParty && !settings.storyMode && mod.itemsKnown;
}

QuillmarkArena quillmarkArenaMode(const QuillmarkFiles& mod, const QuillmarkSettings& settings)
{
    const bool inUse =
        settings.enabled && !settings.storyMode && quillmarkArenaAvailable(mod, settings.arena, settings.script);
    return inUse ? settings.arena : QuillmarkArena::Original;
}

bool quillmarkArenaAvailable(const QuillmarkFiles& mod, QuillmarkArena arena, bool script)
{
    // The script has arena folders of its own, so switching it can make the same arena available
    // or not.
    return arena != QuillmarkArena::Original && mod.arenaKnown[arenaSlot(arena, script)];
}

} // namespace corvath
