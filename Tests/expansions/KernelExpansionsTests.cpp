/*
 * Checks which expansion the kernel takes as active and how the chapter card gets its subtitle
 * from it. The fixture writes two expansions to a folder, builds a set from them, wraps the set in
 * a view and hands the kernel a plain pointer to that view. Tests then change the player's
 * settings or the game state and ask the kernel again: a game in Expansion mode goes by the name
 * it carries, and otherwise the settings choose. The last test restores a saved state and expects
 * its chapter and subtitle to count as already shown.
 */
#include "ExpansionFixtures.h"
#include "Support/BootedGame.h"
#include "Support/Results.h"
#include "expansions/Disc2ExpansionSet.h"
#include "expansions/ExpansionDocuments.h"
#include "expansions/KernelExpansions.h"
#include "saves/state/StateCapture.h"

#include <gmock/gmock.h>

namespace corvath::test {
namespace {

namespace fs = std::filesystem;

/// The sample's second disc booted with two expansions in its Mods folder, the first with chapter subtitles.
class KernelExpansionChoice : public testing::Test {
protected:
    KernelExpansionChoice()
    {
        // The documents go to disk before the set is built from their folders.
        mods.write("Rain/disc2/a.txt", kPatchOfTheSquare);
        mods.write("Rain/disc2/s.txt", "subtitles\nstory 2 Rain\nstory 3 Thunder\n");
        mods.write("Sun/disc2/a.txt", kBattleChanges);
        const std::vector<ModFolder> folders = {{"Rain", mods / "Rain/disc2", "Rain", "", ""},
                                                {"Sun", mods / "Sun/disc2", "Sun", "", ""}};
        set = std::make_unique<Disc2ExpansionSet>(Disc2Expansion{}, folders);
        view = std::make_unique<KernelExpansions>(*set);
        kernel.expansions = view.get();
    }

    // Gives the address of the content inside the set, so that tests compare identity and not
    // equal contents. The folder must be one the fixture listed and its documents must have been
    // read, as neither is checked.
    const Disc2Expansion* content(std::string_view folder) const
    {
        return &*std::ranges::find(set->entries(), folder, [](const auto& entry) {
                     return entry.folder.folderName;
                 })->content;
    }

    void choose(bool on, std::string name)
    {
        // Works on a copy of the current settings, so applying it changes the two expansion fields
        // and keeps the rest.
        PlayerSettings settings = kernel.settings();
        settings.mods.disc2Expansions = on;
        settings.mods.disc2Expansion = std::move(name);
        kernel.applySettings(settings);
    }

    TemporaryFolder mods;
    std::unique_ptr<Disc2ExpansionSet> set;
    std::unique_ptr<KernelExpansions> view;
    // Declared after the set and the view, so it is destroyed before them and the kernel's pointer
    // to the view stays valid for as long as the kernel lives.
    BootedGame game{2};
    Kernel& kernel = *game.kernel;
};

TEST_F(KernelExpansionChoice, TheGamesOwnExpansionElseTheSettingsChoiceElseTheDefault)
{
    choose(true, "Sun");
    EXPECT_EQ(kernel.activeExpansion(), content("Sun"));
    // A name that no folder has falls back to the first expansion, Rain, while expansions are
    // switched on.
    choose(true, "Nobody");
    EXPECT_EQ(kernel.activeExpansion(), content("Rain"));
    choose(false, "Sun");
    EXPECT_EQ(kernel.activeExpansion(), &set->defaultContent());

    // The settings are still switched off here, so finding Sun shows that the game's own choice
    // goes before them.
    kernel.gameState.expansionMode = ExpansionMode::Expansion;
    kernel.gameState.expansionName = "Sun";
    EXPECT_EQ(kernel.activeExpansion(), content("Sun"));
    // Unlike an unknown name in the settings, an unknown name in a game gives the default content,
    // not the first expansion.
    kernel.gameState.expansionName = "Nobody";
    EXPECT_EQ(kernel.activeExpansion(), &set->defaultContent());

    Disc2Expansion fallback;
    kernel.expansions = nullptr;
    kernel.fallbackExpansion = &fallback;
    EXPECT_EQ(kernel.activeExpansion(), &fallback);
}

TEST_F(KernelExpansionChoice, TheChapterCardCarriesTheExpansionsSubtitleInItsOwnGames)
{
    // The sample's chapter 2 begins at story value 2.
    kernel.gameState.expansionMode = ExpansionMode::Expansion;
    kernel.gameState.expansionName = "Rain";
    kernel.gameState.setVariable(kStoryVariable, 3);
    EXPECT_EQ(kernel.expansionSubtitleStory(), 3);
    // Story value 1 comes before the first subtitle at 2, and 0 stands for no subtitle.
    EXPECT_EQ(kernel.subtitleStoryAt(1), 0);
    kernel.chapterCard.showingChapter = 2;
    kernel.chapterCard.showingSubtitle = 3;
    EXPECT_EQ(kernel.chapterCardText(), "Chapter 2b: Thunder");
    // The story variable is still 3, so the card's text follows the subtitle being shown and not
    // the current story value. Letters count subtitles within the chapter: story 2 gives 2a, story
    // 3 gives 2b.
    kernel.chapterCard.showingSubtitle = 2;
    EXPECT_EQ(kernel.chapterCardText(), "Chapter 2a: Rain");

    kernel.gameState.expansionMode = ExpansionMode::OriginalDisc2;
    // Rain is now active through the settings, yet a game in this mode gets no subtitle. The card
    // falls back to the chapter's own title, at index 1 for chapter 2.
    choose(true, "Rain");
    EXPECT_EQ(kernel.expansionSubtitleStory(), 0);
    EXPECT_EQ(kernel.chapterCardText(), "Chapter 2: " + kernel.chapters.entries.at(1).title);
}

/// Stands still; enough for a restored state to have a program to start.
struct IdleProgram : Program {
    s32 vblanksPerFrame() const override { return 1; }
    Outcome runFrame(std::span<const PadSample>) override { return {}; }
    ProgramStatus status() const override { return ProgramStatus::KeepRunning; }
};

TEST_F(KernelExpansionChoice, ARestoredStateShowsNeitherItsChapterNorItsSubtitleAgain)
{
    SaveState state{kernel.gameState, {}, 0, {}};
    state.game.expansionMode = ExpansionMode::Expansion;
    state.game.expansionName = "Rain";
    state.game.setVariable(kStoryVariable, 3);
    state.request.nextProgram = ProgramId::Field;
    state.request.discIndex = 1;
    // Cleared first, so that the values checked below can come from the restore alone.
    kernel.chapterCard = {};
    const ProgramFactories idle{{ProgramId::Field, [](Kernel&) -> Result<std::unique_ptr<Program>> {
                                     return std::make_unique<IdleProgram>();
                                 }}};
    ASSERT_OK(restoreSaveState(kernel, state, idle));

    const ChapterCard restored = kernel.chapterCard;
    EXPECT_EQ(restored.highestChapter, 2);
    EXPECT_EQ(restored.highestSubtitle, 3);
    // Chapter 2 and subtitle 3 are no higher than what the restore recorded, so the update must
    // start no card.
    kernel.chapterCard.update(kernel.currentChapter(), kernel.expansionSubtitleStory(), true, 1);
    EXPECT_EQ(kernel.chapterCard.showingChapter, 0);
}

} // namespace
} // namespace corvath::test
