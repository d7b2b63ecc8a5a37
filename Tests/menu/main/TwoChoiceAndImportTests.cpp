// The two-choice panel and the Disc 2 version prompt on it, and the disc import's lines in the disc check's message.
#include "kernel/settings/PlayerSettings.h"
#include "kernel/state/GameState.h"
#include "menu/base/DeviceFiles.h"
#include "menu/main/MenuRig.h"
#include "text/codec/AsciiGlyphs.h"
#include "text/codec/GlyphCode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <tuple>

namespace corvath::test {
namespace {

constexpr PadButton kConfirm = PadButton::Cross;
constexpr PadButton kCancel = PadButton::Circle;

const std::array<std::string, 9> kTexts{"Title", "Left", "Right", "l1", "l2", "l3", "r1", "r2", "r3"};

bool runUntilDone(MenuRig& rig, const std::function<bool()>& done, s32 limit = 400)
{
    for (s32 frame = 0; frame < limit && !done(); ++frame)
        rig.frame();
    return done();
}

TEST(TwoChoicePanel, StartsOnTheRightAndTakesCancelAndSquareOnlyWhenAllowed)
{
    struct Case {
        std::vector<PadButton> presses;
        u8 cancelAllowed, squareAllowed, result;
    };
    const Case cases[] = {
        {{kConfirm}, 1, 1, 1},
        {{PadButton::Left, kConfirm}, 0, 0, 0},
        {{PadButton::Left, PadButton::Right, kConfirm}, 0, 0, 1},
        {{kCancel, PadButton::Square, PadButton::Left, kConfirm}, 2, 2, 0},
        {{kCancel}, 1, 0, 2},
        {{PadButton::Square}, 0, 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << int(c.cancelAllowed) << int(c.squareAllowed) << int(c.result));
        MenuRig rig;
        u8 result = 9;
        rig.run(rig.menu->runTwoChoicePanel(kTexts, c.cancelAllowed, c.squareAllowed, result));
        ASSERT_TRUE(runUntilDone(rig, [&] { return rig.menu->twoChoiceShown != 0; }));
        EXPECT_EQ(rig.menu->cornerMarkerShown[3], 1) << "the right label is not chosen at first";
        for (const PadButton press : c.presses)
            rig.act(press);
        EXPECT_TRUE(runUntilDone(
            rig, [&] { return rig.top.done(); }, 20));
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(rig.menu->twoChoiceShown, 0);
    }
}

TEST(TwoChoicePanel, AnchorsTheHandThreePixelsPastTheEndOfEachLabel)
{
    // A cursor frame anchored at its top left corner shows where the panel puts the anchor.
    MenuRig rig;
    rig.parts.files.sheet.setFrame(264, {SpritePart{.width = 16, .height = 16}});
    u8 result = 9;
    rig.run(rig.menu->runTwoChoicePanel(kTexts, 1, 0, result));
    ASSERT_TRUE(runUntilDone(rig, [&] { return rig.menu->twoChoiceShown != 0; }));
    for (const auto& [marker, label, start] : {std::tuple<size_t, size_t, s32>{2, 1, 63}, {3, 2, 199}}) {
        SCOPED_TRACE(marker);
        const auto& quad = rig.menu->cornerMarkers[marker].front().vertices;
        const auto left = std::ranges::min(quad, {}, [](const auto& v) { return v.x; });
        const auto top = std::ranges::min(quad, {}, [](const auto& v) { return v.y; });
        ASSERT_GT(rig.menu->twoChoiceTexts[label].width, 0);
        EXPECT_EQ(left.x, start + rig.menu->twoChoiceTexts[label].width);
        EXPECT_EQ(top.y, 100);
    }
}

struct PromptRig {
    explicit PromptRig(std::optional<ModListEntry> row)
    {
        rig.parts.services.discNumber = 2;
        rig.parts.services.expansionEdited = 1;
        rig.parts.services.activeExpansionRow = [row] { return row; };
        rig.parts.game.setVariable(kStoryVariable, 249);
        rig.menu = std::make_unique<MainMenu>(rig.parts.services, MenuRequest{.mode = main_mode::kDiscChangePrompt});
        rig.menu->windowsOn = 1;
    }

    MenuRig rig;
};

TEST(Disc2VersionPrompt, IsAskedOnlyOnTheSecondDiscAtItsStartAndOnce)
{
    PromptRig prompt(ModListEntry{.folderName = "quillmark", .name = "The Quillmark"});
    MainMenu& menu = *prompt.rig.menu;
    EXPECT_TRUE(menu.wantsDisc2VersionPrompt());
    menu.services.discNumber = 1;
    EXPECT_FALSE(menu.wantsDisc2VersionPrompt());
    menu.services.discNumber = 2;
    prompt.rig.parts.game.setVariable(kStoryVariable, 250);
    EXPECT_FALSE(menu.wantsDisc2VersionPrompt());
    prompt.rig.parts.game.setVariable(kStoryVariable, 249);
    prompt.rig.parts.game.expansionMode = ExpansionMode::OriginalDisc2;
    EXPECT_FALSE(menu.wantsDisc2VersionPrompt());
}

TEST(Disc2VersionPrompt, KeepsTheChosenVersionInTheGameState)
{
    for (const bool extended : {true, false}) {
        PromptRig prompt(ModListEntry{.folderName = "quillmark", .name = "An expansion with a long name"});
        GameState& game = prompt.rig.parts.game;
        game.expansionName = "left over";
        prompt.rig.run(prompt.rig.menu->runDisc2VersionPrompt());
        ASSERT_TRUE(runUntilDone(prompt.rig, [&] { return prompt.rig.menu->twoChoiceShown != 0; }));
        if (!extended)
            prompt.rig.act(PadButton::Left);
        prompt.rig.act(kConfirm);
        EXPECT_TRUE(runUntilDone(
            prompt.rig, [&] { return prompt.rig.top.done(); }, 20));
        EXPECT_EQ(game.expansionMode, extended ? ExpansionMode::Expansion : ExpansionMode::OriginalDisc2);
        EXPECT_EQ(game.expansionName, extended ? "quillmark" : "");
    }
}

TEST(Disc2VersionPrompt, EndsAtOnceWithoutAnExpansionInPlay)
{
    PromptRig prompt(std::nullopt);
    prompt.rig.run(prompt.rig.menu->runDisc2VersionPrompt());
    EXPECT_TRUE(prompt.rig.top.done());
    EXPECT_EQ(prompt.rig.parts.game.expansionMode, ExpansionMode::NotChosen);
}

/// A fetch whose statuses are given one a frame; the last one stays.
class ScriptedFetch final : public DeviceFiles {
public:
    bool start(DeviceJobKind, std::string_view) override
    {
        ++starts;
        return starts <= startsAllowed;
    }
    DeviceFileStatus status() const override
    {
        const DeviceFileStatus status = statuses.front();
        if (statuses.size() > 1)
            statuses.pop_front();
        return status;
    }
    std::vector<DeviceContentItem> installedContent() const override { return {}; }
    DeviceRemoval remove(const DeviceContentItem&) override { return DeviceRemoval::Failed; }

    mutable std::deque<DeviceFileStatus> statuses;
    s32 starts = 0;
    s32 startsAllowed = 1;
};

class FetchingHost final : public MenuPortHost {
public:
    explicit FetchingHost(DeviceFiles* files) : files_(files) {}
    const PlayerSettings& settings() const override { return settings_; }
    void applySettings(const PlayerSettings&) override {}
    void saveSettings() override {}
    DisplayModes displayModes() const override { return {}; }
    AssetExports* assetExports() const override { return nullptr; }
    DeviceFiles* deviceFiles() const override { return files_; }
    ModsReport modsReport() const override { return {}; }
    bool hasExampleScenes() const override { return false; }
    ExampleCopy copyExampleScenes(bool) override { return ExampleCopy::Failed; }
    u64 modSummary() const override { return 0; }

private:
    DeviceFiles* files_;
    PlayerSettings settings_{};
};

/// The line as the message window gets it: a glyph for each character, then the end.
Bytes lineText(std::string_view line)
{
    Bytes text;
    for (const char character : line)
        appendGlyph(text, *asciiToGlyph(character));
    text.push_back(0);
    return text;
}

struct ImportRig {
    explicit ImportRig(DeviceFiles* files) : host(files)
    {
        rig.parts.services.portHost = &host;
        rig.parts.services.discSource = &discs;
        rig.menu = std::make_unique<MainMenu>(rig.parts.services, MenuRequest{});
        rig.menu->windowsOn = 1;
    }

    /// Runs the import to its end and gives the last line it drew.
    std::optional<Bytes> import(bool& available, s32 frames = 20)
    {
        rig.run(rig.menu->importDisc(1, 134, available));
        runUntilDone(
            rig, [&] { return rig.top.done(); }, frames);
        if (!rig.top.done())
            return std::nullopt;
        return rig.menu->messageLine;
    }

    FetchingHost host;
    RecordingDiscs discs;
    MenuRig rig;
};

TEST(CommandLists, WithTheOptionsPagesTheMainListGainsAnEighthEntryAndItsCursorPlace)
{
    FetchingHost host(nullptr);
    MenuRig rig;
    MainModuleTables& tables = rig.parts.files.mainTables;
    for (size_t k = 0; k < 11; ++k) {
        tables.commandCursorX.values[k] = static_cast<s32>(100 + k);
        tables.commandCursorY.values[k] = static_cast<s32>(200 + k);
    }
    rig.parts.services.portHost = &host;
    rig.parts.services.quitGame = [] {};
    rig.menu = std::make_unique<MainMenu>(rig.parts.services, MenuRequest{});
    const MainMenu& menu = *rig.menu;
    ASSERT_EQ(menu.mainEntries().size(), 8u);
    EXPECT_EQ(std::pair(menu.mainEntries()[7].labelFrame, menu.mainEntries()[7].shadowFrame), std::pair(513u, 514u));
    // Place 11, where the cursor stands on the eighth entry: place 6 moved by (-10, -16).
    EXPECT_EQ(std::pair(menu.listCursorX[11], menu.listCursorY[11]), std::pair(96, 190));
    EXPECT_EQ(std::pair(menu.listCursorX[6], menu.listCursorY[6]), std::pair(106, 206));
    const std::span<const CommandEntry> start = menu.startEntries();
    ASSERT_EQ(start.size(), 4u);
    EXPECT_EQ(std::pair(start[1].labelFrame, start[1].shadowFrame), std::pair(515u, 521u));
    EXPECT_EQ(std::pair(start[2].labelFrame, start[2].shadowFrame), std::pair(516u, 519u));
    EXPECT_EQ(std::pair(start[3].labelFrame, start[3].shadowFrame), std::pair(517u, 520u));

    rig.parts.services.portHost = nullptr;
    rig.menu = std::make_unique<MainMenu>(rig.parts.services, MenuRequest{});
    EXPECT_EQ(rig.menu->mainEntries().size(), 7u);
    EXPECT_EQ(std::pair(rig.menu->startEntries()[1].labelFrame, rig.menu->startEntries()[1].shadowFrame),
              std::pair(515u, 518u));
}

DeviceFileStatus copying(u64 copied, u64 total, u64 stamp)
{
    return {.state = DeviceJobState::Working, .bytesDone = copied, .bytesTotal = total, .generation = stamp};
}

TEST(DiscImport, TellsWhyAFetchGaveNoDisc)
{
    struct Case {
        DeviceJobState state;
        const char* line;
        bool refusedCue;
    };
    for (const Case& c : {Case{DeviceJobState::Finished, "Not the right disc.", true},
                          Case{DeviceJobState::Failed, "Couldn't copy them.", true},
                          Case{DeviceJobState::None, "Confirm to pick it.", false}}) {
        SCOPED_TRACE(c.line);
        ScriptedFetch fetch;
        fetch.statuses = {{.state = DeviceJobState::WaitingForPicker}, {.state = c.state}};
        ImportRig rig(&fetch);
        rig.rig.menu->soundCuesOn = 1;
        bool available = true;
        EXPECT_EQ(rig.import(available), lineText(c.line));
        EXPECT_FALSE(available);
        EXPECT_EQ(std::ranges::count(rig.rig.parts.sound.cues, menu_cue::kRefused), c.refusedCue ? 1 : 0);
        EXPECT_EQ(rig.discs.asked, std::vector<u32>{1});
    }
}

TEST(DiscImport, WithoutAFetchThereIsNothingToFind)
{
    ImportRig none(nullptr);
    bool available = true;
    EXPECT_EQ(none.import(available), lineText("Not found in Games."));
    EXPECT_FALSE(available);

    ScriptedFetch refusing;
    refusing.startsAllowed = 0;
    refusing.statuses = {{.state = DeviceJobState::WaitingForPicker}};
    ImportRig refused(&refusing);
    EXPECT_EQ(refused.import(available), lineText("Not found in Games."));
}

TEST(DiscImport, ShowsTheCopysShareWhenItsStampMovesAndEndsWithTheDisc)
{
    ScriptedFetch fetch;
    // The first frame's stamp 0 draws nothing; an unchanged stamp draws nothing new, even with other counts.
    fetch.statuses = {copying(5, 10, 0),
                      copying(5, 0, 1),
                      copying(7, 10, 1),
                      copying(30, 20, 2),
                      {.state = DeviceJobState::EndedWithNothingToShow}};
    ImportRig rig(&fetch);
    rig.discs.answer = true;
    bool available = false;
    rig.rig.run(rig.rig.menu->importDisc(1, 134, available));
    EXPECT_TRUE(rig.rig.menu->messageLine.empty());
    rig.rig.frame();
    EXPECT_EQ(rig.rig.menu->messageLine, lineText("Copying: 0%"));
    rig.rig.frame();
    EXPECT_EQ(rig.rig.menu->messageLine, lineText("Copying: 0%"));
    rig.rig.frame();
    EXPECT_EQ(rig.rig.menu->messageLine, lineText("Copying: 100%"));
    rig.rig.frame();
    EXPECT_TRUE(rig.rig.top.done());
    EXPECT_TRUE(available);
}

} // namespace
} // namespace corvath::test
