// The two-choice panel and the Disc 2 version prompt on it, and the disc import's lines in the disc check's message.
#include "kernel/settings/PlayerSettings.h"
#include "kernel/state/GameState.h"
#include "menu/base/DeviceFiles.h"
#include "menu/main/MenuRig.h"
#include "text/TextFixtures.h"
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

// Index 0 is the title, 1 and 2 are the left and right labels, and the last six are the lines of
// the two choices, three each. The panel has room for six texts, so it shows the three lines of
// the label that is chosen.
const std::array<std::string, 9> kTexts{"Title", "Left", "Right", "l1", "l2", "l3", "r1", "r2", "r3"};

bool runUntilDone(MenuRig& rig, const std::function<bool()>& done, s32 limit = 400)
{
    // The condition is asked before each frame, so one that already holds costs no frame, and at
    // most limit frames are run.
    for (s32 frame = 0; frame < limit && !done(); ++frame)
        rig.frame();
    // Asked once more, so that a condition met by the very last frame still counts. The predicate
    // is therefore called again after it has held and must not change anything itself.
    return done();
}

TEST(TwoChoicePanel, StartsOnTheRightAndTakesCancelAndSquareOnlyWhenAllowed)
{
    // The presses go in one after the other once the panel is up. The result is 0 for the left
    // label, 1 for the right, 2 for cancel and 3 for Square.
    struct Case {
        std::vector<PadButton> presses;
        u8 cancelAllowed, squareAllowed, result;
    };
    // The fourth row passes 2 for both permissions: Circle and Square are then ignored, and the
    // panel lives on to take Left and Cross and give 0. Only the value 1 allows a button here, not
    // just any value other than 0.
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
        // 9 is none of the four results, so a panel that ends without writing one is noticed.
        u8 result = 9;
        rig.run(rig.menu->runTwoChoicePanel(kTexts, c.cancelAllowed, c.squareAllowed, result));
        ASSERT_TRUE(runUntilDone(rig, [&] { return rig.menu->twoChoiceShown != 0; }));
        // Marker 2 belongs to the left label and marker 3 to the right one.
        EXPECT_EQ(rig.menu->cornerMarkerShown[3], 1) << "the right label is not chosen at first";
        for (const PadButton press : c.presses)
            rig.act(press);
        // After the last press the panel gets 20 frames to end, far fewer than the 400 allowed for
        // it to appear.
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
    // Each entry gives the marker, the index of its label's text and the x three pixels into the
    // label: 60 + 3 = 63 on the left, 196 + 3 = 199 on the right. A left label 30 pixels wide
    // would put the hand at x 93.
    for (const auto& [marker, label, start] : {std::tuple<size_t, size_t, s32>{2, 1, 63}, {3, 2, 199}}) {
        SCOPED_TRACE(marker);
        const auto& quad = rig.menu->cornerMarkers[marker].front().vertices;
        // The smallest x and y over the four vertices give the top left corner whatever order the
        // quad lists them in.
        const auto left = std::ranges::min(quad, {}, [](const auto& v) { return v.x; });
        const auto top = std::ranges::min(quad, {}, [](const auto& v) { return v.y; });
        ASSERT_GT(rig.menu->twoChoiceTexts[label].width, 0);
        EXPECT_EQ(left.x, start + rig.menu->twoChoiceTexts[label].width);
        // The labels' row starts at y 92, so the hand is anchored 8 pixels below its top.
        EXPECT_EQ(top.y, 100);
    }
}

struct PromptRig {
    explicit PromptRig(std::optional<ModListEntry> row)
    {
        // Together with an expansion mode not yet chosen, disc 2 and a story variable of 249 are
        // what makes the prompt wanted. The menu is made anew once all of this is in place.
        rig.parts.services.discNumber = 2;
        rig.parts.services.expansionEdited = 1;
        // The row is captured by value, so the service can still give it after the constructor's
        // argument is gone. An empty optional means that no expansion is in play.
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
    // The answer is worked out anew at each call. Below, one condition is broken at a time and put
    // back before the next, so each refusal has a single cause.
    EXPECT_TRUE(menu.wantsDisc2VersionPrompt());
    menu.services.discNumber = 1;
    EXPECT_FALSE(menu.wantsDisc2VersionPrompt());
    menu.services.discNumber = 2;
    prompt.rig.parts.game.setVariable(kStoryVariable, 250);
    EXPECT_FALSE(menu.wantsDisc2VersionPrompt());
    prompt.rig.parts.game.setVariable(kStoryVariable, 249);
    // A version chosen earlier, even the original one, is what keeps the prompt from being asked
    // twice.
    prompt.rig.parts.game.expansionMode = ExpansionMode::OriginalDisc2;
    EXPECT_FALSE(menu.wantsDisc2VersionPrompt());
}

TEST(Disc2VersionPrompt, KeepsTheChosenVersionInTheGameState)
{
    for (const bool extended : {true, false}) {
        PromptRig prompt(ModListEntry{.folderName = "quillmark", .name = "An expansion with a long name"});
        GameState& game = prompt.rig.parts.game;
        // A name from an earlier choice must not survive: the original version clears it and the
        // extended one replaces it.
        game.expansionName = "left over";
        prompt.rig.run(prompt.rig.menu->runDisc2VersionPrompt());
        ASSERT_TRUE(runUntilDone(prompt.rig, [&] { return prompt.rig.menu->twoChoiceShown != 0; }));
        // The right label, the extended version, is chosen at first, so only the original needs a
        // press of Left.
        if (!extended)
            prompt.rig.act(PadButton::Left);
        prompt.rig.act(kConfirm);
        EXPECT_TRUE(runUntilDone(
            prompt.rig, [&] { return prompt.rig.top.done(); }, 20));
        EXPECT_EQ(game.expansionMode, extended ? ExpansionMode::Expansion : ExpansionMode::OriginalDisc2);
        // What is kept is the row's folder name, not the longer name that the player reads.
        EXPECT_EQ(game.expansionName, extended ? "quillmark" : "");
    }
}

TEST(Disc2VersionPrompt, EndsAtOnceWithoutAnExpansionInPlay)
{
    PromptRig prompt(std::nullopt);
    // The prompt runs to its end inside this call, without a single frame, and leaves the mode as
    // it was.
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
        // The call is counted before the comparison: with startsAllowed at 1 the first start
        // succeeds and a second fails; at 0 even the first one fails.
        return starts <= startsAllowed;
    }
    DeviceFileStatus status() const override
    {
        // Each reading uses up one status, so the script keeps step with the frames only while the
        // import reads once a frame. The queue must hold at least one entry before the first
        // reading, because front() of an empty deque is undefined.
        const DeviceFileStatus status = statuses.front();
        if (statuses.size() > 1)
            statuses.pop_front();
        return status;
    }
    std::vector<DeviceContentItem> installedContent() const override { return {}; }
    DeviceRemoval remove(const DeviceContentItem&) override { return DeviceRemoval::Failed; }

    // Mutable because status() is const and yet moves the script on.
    mutable std::deque<DeviceFileStatus> statuses;
    s32 starts = 0;
    s32 startsAllowed = 1;
};

class FetchingHost final : public MenuPortHost {
public:
    // The host borrows the device files, which must outlive it. Null is a device that offers no
    // fetch.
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
    // The glyph is dereferenced unchecked, so a line may hold only characters that have one.
    for (const char character : line)
        appendGlyph(text, *asciiToGlyph(character));
    // The end mark is part of the comparison: even an empty line gives one byte here, while a
    // message line that was not drawn has none.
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
        // The import writes its answer through the reference while frames run, so available has to
        // live until the import is done.
        rig.run(rig.menu->importDisc(1, 134, available));
        runUntilDone(
            rig, [&] { return rig.top.done(); }, frames);
        // An import still running gives no line at all, so a hang fails the comparison and the
        // line drawn so far is not taken for the last one.
        if (!rig.top.done())
            return std::nullopt;
        return rig.menu->messageLine;
    }

    // The host and the discs are declared before the rig, whose services point to them. Members
    // are destroyed in reverse order, so the menu goes first.
    FetchingHost host;
    RecordingDiscs discs;
    MenuRig rig;
};

TEST(CommandLists, WithTheOptionsPagesTheMainListGainsAnEighthEntryAndItsCursorPlace)
{
    // A host without device files is enough for the Options pages.
    FetchingHost host(nullptr);
    MenuRig rig;
    MainModuleTables& tables = rig.parts.files.mainTables;
    // Place k reads (100 + k, 200 + k), so a coordinate tells which place it came from. The tables
    // are filled for places 0 to 10; place 11 is the menu's own addition.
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

    // Only the host is taken away and quitGame stays set, so the seven entries, and the shadow
    // frame 518 where 521 stood, follow from the host alone.
    rig.parts.services.portHost = nullptr;
    // The reference named menu is left dangling by this assignment, so the checks below go through
    // rig.menu.
    rig.menu = std::make_unique<MainMenu>(rig.parts.services, MenuRequest{});
    EXPECT_EQ(rig.menu->mainEntries().size(), 7u);
    EXPECT_EQ(std::pair(rig.menu->startEntries()[1].labelFrame, rig.menu->startEntries()[1].shadowFrame),
              std::pair(515u, 518u));
}

DeviceFileStatus copying(u64 copied, u64 total, u64 stamp)
{
    // The stamp is passed apart from the counts, so a test can move either without the other.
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
        // The import first finds the picker open and then, at its second reading, the state under
        // test.
        fetch.statuses = {{.state = DeviceJobState::WaitingForPicker}, {.state = c.state}};
        ImportRig rig(&fetch);
        rig.rig.menu->soundCuesOn = 1;
        // Starts as true, so that the false expected below has to be written by the import.
        bool available = true;
        EXPECT_EQ(rig.import(available), lineText(c.line));
        EXPECT_FALSE(available);
        // The refusal sounds for a wrong disc and for a failed copy, but not when the job is back
        // at None, where the line asks the player to confirm again.
        EXPECT_EQ(std::ranges::count(rig.rig.parts.sound.cues, menu_cue::kRefused), c.refusedCue ? 1 : 0);
        // The disc source is asked exactly once, for disc 1, in all three cases.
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
    // Here device files exist but their start fails, which must read the same to the player as
    // having none.
    refusing.startsAllowed = 0;
    // A status is given all the same, so that status() would have something to read if it were
    // called.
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
    // The import goes as far as its first wait inside this call and uses up the first status, so
    // each frame below takes one more.
    rig.rig.run(rig.rig.menu->importDisc(1, 134, available));
    EXPECT_TRUE(rig.rig.menu->messageLine.empty());
    // The second status has a total of 0, which must show as 0% and not divide by it.
    rig.rig.frame();
    EXPECT_EQ(rig.rig.menu->messageLine, lineText("Copying: 0%"));
    // 7 of 10 would be 70%, but the stamp is still 1, so the line stays as it was.
    rig.rig.frame();
    EXPECT_EQ(rig.rig.menu->messageLine, lineText("Copying: 0%"));
    // 30 of 20 would be 150%; the share stops at 100%.
    rig.rig.frame();
    EXPECT_EQ(rig.rig.menu->messageLine, lineText("Copying: 100%"));
    rig.rig.frame();
    EXPECT_TRUE(rig.rig.top.done());
    // The fetch has only said that it ended; the disc counts as available because the disc source
    // answers yes.
    EXPECT_TRUE(available);
}

/// A main Menu that renders its texts in the sample game's font, so that a text image shows which words it holds.
void useSampleFont(MenuRig& rig, MenuRequest request = {})
{
    // The font is set before the menu is made. The rig's former menu is destroyed here, so call
    // this before running anything on it or keeping a reference to it.
    rig.parts.services.text.font = &sampleAssets().font;
    rig.menu = std::make_unique<MainMenu>(rig.parts.services, request);
    rig.menu->windowsOn = 1;
}

TEST(TwoChoicePanel, StandsItsSixTextsAtTheirPlacesOnThreeRowsOfItsTextImage)
{
    MenuRig rig;
    useSampleFont(rig);
    u8 result = 9;
    rig.run(rig.menu->runTwoChoicePanel(kTexts, 1, 0, result));
    ASSERT_TRUE(runUntilDone(rig, [&] { return rig.menu->windowOpening[2] != 0; }));
    // Its window grows on the screen spun in, to a panel of 272 x 120 at (24, 52) that follows the transition.
    EXPECT_EQ(rig.menu->transitionState, TransitionState::Idle);
    EXPECT_EQ(rig.menu->transition.depth, 512);
    EXPECT_EQ(rig.menu->shown[main_shown::kCursorLists], 1) << "the hand is not among the shown markers";
    // A reference, so that currentWidth can be read again further down, after more frames have
    // passed.
    const MenuWindowTarget& window = rig.menu->windowTargets[2];
    EXPECT_EQ((std::array<s32, 7>{window.x, window.y, window.width, window.height, window.followsTransition,
                                  static_cast<s32>(window.layer), window.hasSideBar}),
              (std::array<s32, 7>{24, 52, 272, 120, 1, 4, 0}));
    ASSERT_TRUE(runUntilDone(rig, [&] { return rig.menu->twoChoiceShown != 0; }));
    EXPECT_EQ(window.currentWidth, 272) << "the texts come before their window has grown";
    // The title, the left and right labels, the three lines; two texts to a 13-pixel row of the image at (320, 128).
    constexpr std::array<std::pair<s16, s16>, 6> kPlaces{
        {{40, 64}, {60, 92}, {196, 92}, {40, 120}, {40, 134}, {40, 148}}};
    for (size_t k = 0; k < kPlaces.size(); ++k) {
        SCOPED_TRACE(k);
        const TextSprite& sprite = rig.menu->twoChoiceTexts[k];
        const auto [x, y] = kPlaces[k];
        const s32 width = sprite.width;
        ASSERT_GT(width, 0);
        const QuadCorners& corners = sprite.front.corners;
        // Corners 0 and 3 are the top left and bottom right, counted from the screen's centre at
        // (160, 112). The fourth text, at (40, 120), runs from (-120, 8) down to y 21.
        EXPECT_EQ((std::array<s32, 4>{corners[0].x, corners[0].y, corners[3].x, corners[3].y}),
                  (std::array<s32, 4>{x - 160, y - 112, x + width - 160, y + 13 - 112}));
        const s32 row = static_cast<s32>(k / 2);
        const auto& vertices = sprite.front.vertices;
        // Both texts of a row start at u 0 and cover the same lines of the image, so it is the
        // palette that tells them apart. The fourth text, k = 3, is on row 1 and takes v 141 to
        // 154.
        EXPECT_EQ((std::array<s32, 4>{vertices[0].u, vertices[0].v, vertices[3].u, vertices[3].v}),
                  (std::array<s32, 4>{0, 128 + 13 * row, width, 141 + 13 * row}));
        // Texture pages are counted in steps of 64 across video memory: 320 / 64 = 5. The page
        // starts at y 0, which is why v begins at 128.
        EXPECT_EQ(sprite.front.texturePage, 5);
        // Palette x 0 for the first text of a row and 16 for the second, on row 465.
        EXPECT_EQ(sprite.front.clut, 465 << 6 | (k % 2));
        EXPECT_EQ(sprite.style, k % 2);
        // This only proves that something was drawn in the row, not which words.
        const VramImage image = rig.menu->vram.readImage(VramRect::of(320, static_cast<s16>(128 + 13 * row), 64, 13));
        EXPECT_TRUE(std::ranges::any_of(image.pixels, [](u16 pixel) { return pixel != 0; }));
    }
}

MenuScreen waitAFrame(MainMenu& menu)
{
    // One suspension makes this a screen that ends on the next frame, which is all the prompt
    // needs from the Options here.
    co_await menu.suspendUntilNextFrame();
}

/// The Disc 2 version prompt over a row that a test may change, with the Options pages or without them.
struct LinesRig {
    LinesRig(ModListEntry shown, bool options) : row(std::move(shown)), host(nullptr)
    {
        MenuServices& services = rig.parts.services;
        services.discNumber = 2;
        services.expansionEdited = 1;
        // The row is read from this object at each call, so a change made by the Options is seen
        // the next time the prompt asks. The services hold this object's address, so it must stay
        // where it was built.
        services.activeExpansionRow = [this] { return std::optional(row); };
        // Only the host is withheld without the Options; openOptions is set either way, so an idle
        // Square is the prompt's own decision.
        services.portHost = options ? &host : nullptr;
        services.openOptions = [this](MainMenu& menu, bool lastPage) {
            optionsPages.push_back(lastPage);
            // Puts another expansion in play while the Options are open, as a player might.
            row = afterOptions;
            return waitAFrame(menu);
        };
        rig.parts.game.setVariable(kStoryVariable, 249);
        useSampleFont(rig, {.mode = main_mode::kDiscChangePrompt});
        rig.run(rig.menu->runDisc2VersionPrompt());
    }

    bool asking()
    {
        return runUntilDone(rig, [&] { return rig.menu->twoChoiceShown != 0; });
    }

    /// Whether a row of the panel's image holds these two texts as the panel renders them.
    testing::AssertionResult showsRow(s32 r, std::string_view first, std::string_view second)
    {
        // The expected words are rendered in a second menu with the same font, and the pixels of
        // the row are compared. Two texts share a row, so both have to match at once.
        MenuRig expected;
        useSampleFont(expected);
        TextSprite a, b;
        expected.menu->renderOptionsTextPair(r, first, second, a, b);
        const VramRect rect = VramRect::of(320, static_cast<s16>(128 + 13 * r), 64, 13);
        if (rig.menu->vram.readImage(rect).pixels == expected.menu->vram.readImage(rect).pixels)
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "row " << r << " does not show \"" << first << "\", \"" << second << '"';
    }

    ModListEntry row;
    ModListEntry afterOptions{.folderName = "pebble", .name = "Pebble in the Well"};
    std::vector<bool> optionsPages;
    FetchingHost host;
    MenuRig rig;
};

TEST(Disc2VersionPrompt, SaysWhatEachVersionPlaysAndNamesTheExpansionShortened)
{
    struct Case {
        const char* folder;
        const char* name;
        bool options;
        std::array<const char*, 3> extended;
    };
    // A name of 22 characters is shown whole. One of 23 keeps its first 20 and gets two dots,
    // which makes 22 again. The line about the Menu button appears only where the Options can be
    // opened.
    const Case cases[] = {
        {"", "Disc 2 examples", true, {"The narrated parts become", "playable: new scenes, places", "and battles."}},
        {"quill", "Quillmark", true, {"Quillmark", "makes the narration playable.", "Press Menu to choose another."}},
        {"quill", "Quillmark", false, {"Quillmark", "makes the narration playable.", ""}},
        {"long", "Twenty-two characters!", false, {"Twenty-two characters!", "makes the narration playable.", ""}},
        {"long", "Twenty-three characters", false, {"Twenty-three charact..", "makes the narration playable.", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LinesRig prompt({.folderName = c.folder, .name = c.name}, c.options);
        ASSERT_TRUE(prompt.asking());
        // The six texts lie in pairs: title and left label, right label and first line, then the
        // second and third lines.
        EXPECT_TRUE(prompt.showsRow(0, "Which version of Disc 2?", "Original"));
        EXPECT_TRUE(prompt.showsRow(1, "Extended", c.extended[0]));
        EXPECT_TRUE(prompt.showsRow(2, c.extended[1], c.extended[2]));
        prompt.rig.act(PadButton::Left);
        // The right label shares its row with the first line, so it must still be there after the
        // lines have changed.
        EXPECT_TRUE(prompt.showsRow(1, "Extended", "Disc 2 as in the original,"));
        EXPECT_TRUE(prompt.showsRow(2, "much of it told through", "narration."));
    }
}

TEST(Disc2VersionPrompt, SquareOpensTheOptionsOnlyForANamedExpansionAndAsksAgainFromTheNewRow)
{
    // Without the Options pages, or for the unnamed examples, Square does nothing.
    for (const auto& [folder, options] : {std::pair("quill", false), std::pair("", true)}) {
        SCOPED_TRACE(folder);
        LinesRig prompt({.folderName = folder, .name = "Quillmark"}, options);
        ASSERT_TRUE(prompt.asking());
        prompt.rig.act(PadButton::Square);
        // Ten frames are let pass, so that Options opening with a delay would be caught as well.
        for (s32 frame = 0; frame < 10; ++frame)
            prompt.rig.frame();
        EXPECT_TRUE(prompt.optionsPages.empty());
        EXPECT_FALSE(prompt.rig.top.done());
    }

    LinesRig prompt({.folderName = "quill", .name = "Quillmark"}, true);
    ASSERT_TRUE(prompt.asking());
    // Moves off the right label first; finding it chosen again later shows that the second asking
    // starts afresh.
    prompt.rig.act(PadButton::Left);
    prompt.rig.act(PadButton::Square);
    // Waits for the Options to have been opened, so that the wait for the panel below cannot be
    // met by the first asking.
    ASSERT_TRUE(runUntilDone(prompt.rig, [&] { return !prompt.optionsPages.empty(); }));
    EXPECT_EQ(prompt.optionsPages, std::vector<bool>{true}) << "the Options open on the page of the mods";
    // Asked again, of the expansion now in play, with the right label chosen.
    ASSERT_TRUE(prompt.asking());
    EXPECT_EQ(prompt.rig.menu->cornerMarkerShown[3], 1);
    EXPECT_TRUE(prompt.showsRow(1, "Extended", "Pebble in the Well"));
    prompt.rig.act(kConfirm);
    EXPECT_TRUE(runUntilDone(
        prompt.rig, [&] { return prompt.rig.top.done(); }, 20));
    EXPECT_EQ(prompt.rig.parts.game.expansionMode, ExpansionMode::Expansion);
    // The folder name comes from the row read after the Options closed, not from the one the
    // prompt began with.
    EXPECT_EQ(prompt.rig.parts.game.expansionName, "pebble");
}

} // namespace
} // namespace corvath::test
