// The system's own two-choice panel: a window with a title, a left and a right label, and three lines on the label
// under the cursor. The main Menu asks on it, once a game, which version of the second disc to play when a Disc 2
// expansion changes it; the start of a game asks its New Game+ question on it.
#include "base/Strings.h"
#include "kernel/state/GameState.h"
#include "menu/main/MainMenu.h"

namespace corvath {

namespace {

using namespace main_command;

constexpr s32 kPanelWindow = 2;
constexpr s32 kPanelX = 24;
constexpr s32 kPanelY = 52;
constexpr s32 kPanelWidth = 272;
constexpr s32 kPanelHeight = 120;
constexpr s32 kTextHeight = 13;
constexpr s16 kOptionsImageX = 320;
constexpr s16 kOptionsImageY = 128;
constexpr s32 kOptionsImageWidth = 64;
constexpr u8 kTextCommand = gpu::kTexturedQuad;
// Page 5 begins at x 320 in video memory, which is where the text image is loaded, so the page and
// the image's place must change together.
constexpr u16 kTextPage = 5;

/// Where each of the six sprites stands: the title, the left label, the right label, the three lines.
constexpr std::array<std::pair<s32, s32>, 6> kPlaces{{{40, 64}, {60, 92}, {196, 92}, {40, 120}, {40, 134}, {40, 148}}};

// Left and right double as the cursor's two places; 2 and 3 are only results, since the panel ends
// as soon as one of them is set.
constexpr u8 kLeftChoice = 0;
constexpr u8 kRightChoice = 1;
constexpr u8 kCancelled = 2;
constexpr u8 kSquareCommand = 3;
constexpr size_t kLeftMarker = 2;
constexpr size_t kRightMarker = 3;

constexpr u32 kSecondDisc = 2;
constexpr u16 kDisc2Story = 249;
constexpr size_t kShownNameLimit = 22;

} // namespace

// Puts two texts into one image 13 rows high. Both are drawn over the same pixels, told apart by
// the last argument, and each sprite reads them through its own palette, 16 entries from the
// other's. The pair of row 2 lies at y 128 + 26 = 154. The widths come back from the drawing, so
// the quads can be sized only afterwards.
void MainMenu::renderOptionsTextPair(s32 row, std::string_view first, std::string_view second, TextSprite& firstSprite,
                                     TextSprite& secondSprite)
{
    optionsTextImage.rect = VramRect::of(kOptionsImageX, static_cast<s16>(kOptionsImageY + kTextHeight * row),
                                         kOptionsImageWidth, kTextHeight);
    // The image serves each pair in turn, so it is cleared once before both texts go in; clearing
    // between them would wipe the first.
    optionsTextImage.pixels.assign(optionsTextImage.rect.area(), 0);
    const std::array<s32, 2> widths{renderPlainTextImage(optionsTextLine, optionsTextImage, first, 0),
                                    renderPlainTextImage(optionsTextLine, optionsTextImage, second, 1)};
    loadImage(optionsTextImage, SourceKind::Text);
    const std::array<TextSprite*, 2> sprites{&firstSprite, &secondSprite};
    for (size_t k = 0; k < sprites.size(); ++k) {
        TextSprite& sprite = *sprites[k];
        sprite.width = static_cast<u8>(widths[k]);
        sprite.style = static_cast<u8>(k);
        sprite.imageRect = optionsTextImage.rect;
        GpuPrimitive& quad = sprite.front;
        quad.command = kTextCommand;
        quad.setColour(kNeutralColour);
        quad.texturePage = kTextPage;
        quad.clut = encodeClutWord({static_cast<s32>(16 * k), kTextPaletteRow});
        setQuadTextureRect(quad, 0, kOptionsImageY + kTextHeight * row, widths[k], kTextHeight);
    }
}

// The nine texts are the title, the left label, the right label, three lines for the left choice
// and three for the right. They are paired into images across their roles: title with left label,
// right label with first line, then the last two lines. For the right choice the lines are texts 6
// to 8.
void MainMenu::drawTwoChoicePanel(std::span<const std::string, 9> texts, u8 choice)
{
    const size_t lines = choice == kLeftChoice ? 3 : 6;
    renderOptionsTextPair(0, texts[0], texts[1], twoChoiceTexts[0], twoChoiceTexts[1]);
    renderOptionsTextPair(1, texts[2], texts[lines], twoChoiceTexts[2], twoChoiceTexts[3]);
    renderOptionsTextPair(2, texts[lines + 1], texts[lines + 2], twoChoiceTexts[4], twoChoiceTexts[5]);
    for (size_t k = 0; k < twoChoiceTexts.size(); ++k) {
        TextSprite& sprite = twoChoiceTexts[k];
        setQuadCorners(sprite.front.corners, kPlaces[k].first, kPlaces[k].second, sprite.width, kTextHeight);
        sprite.copyFrontToBack();
        sprite.back.corners = sprite.front.corners;
        sprite.flip(*this);
    }
    // The hand stands three pixels past the end of its label.
    drawCornerMarker(kLeftMarker, 63 + twoChoiceTexts[1].width, 100);
    drawCornerMarker(kRightMarker, 199 + twoChoiceTexts[2].width, 100);
    // Both hands are placed on each draw, and these flags let only the chosen side's show.
    cornerMarkerShown[kLeftMarker] = choice == kLeftChoice;
    cornerMarkerShown[kRightMarker] = choice == kRightChoice;
}

// Gives 0 for left, 1 for right, 2 for cancel and 3 for Square. The result is written only after
// the window has been told to close and one more frame has passed, so a caller must await the
// panel before reading it.
MenuScreen MainMenu::runTwoChoicePanel(std::span<const std::string, 9> texts, u8 cancelAllowed, u8 squareAllowed,
                                       u8& result)
{
    startSpinIn();
    co_await suspendUntilNextFrame();
    while (transitionState != TransitionState::Idle)
        co_await suspendUntilNextFrame();
    placeCornerMarkers(0);
    openWindow(kPanelWindow, kPanelX, kPanelY, kPanelWidth, kPanelHeight, true, true, LayerLists::kSpriteLayer, false);
    while (!windowTargets[kPanelWindow].grown)
        co_await suspendUntilNextFrame();
    // Right stands chosen at first, so a confirm without moving gives 1.
    u8 choice = kRightChoice;
    drawTwoChoicePanel(texts, choice);
    twoChoiceShown = 1;
    for (;;) {
        co_await suspendUntilNextFrame();
        const u8 before = choice;
        if (padCommand == kRight)
            choice = kRightChoice;
        else if (padCommand == kLeft)
            choice = kLeftChoice;
        else if (padCommand == kConfirm)
            break;
        else if (padCommand == kCancel && cancelAllowed == 1) {
            choice = kCancelled;
            break;
        } else if (padCommand == kSquare && (squareAllowed & 1)) {
            choice = kSquareCommand;
            break;
        }
        // A redraw renders and loads all three images again, so it is done only when the side has
        // changed.
        if (choice != before)
            drawTwoChoicePanel(texts, choice);
    }
    twoChoiceShown = 0;
    cornerMarkerShown[kLeftMarker] = cornerMarkerShown[kRightMarker] = 0;
    shown[main_shown::kCursorLists] = 0;
    closeWindow(kPanelWindow);
    co_await suspendUntilNextFrame();
    result = choice;
}

// All the conditions must hold at once, and the story variable must equal 249 exactly. A choice
// made in the prompt moves expansionMode off NotChosen, which turns this false afterwards.
bool MainMenu::wantsDisc2VersionPrompt() const
{
    const GameState* game = services.gameState;
    return game && (request.mode == main_mode::kDiscChangePrompt || saveLoaded) && services.expansionEdited == 1 &&
           services.discNumber == kSecondDisc && game->expansionMode == ExpansionMode::NotChosen &&
           game->variable(kStoryVariable) == kDisc2Story;
}

MenuScreen MainMenu::runDisc2VersionPrompt()
{
    GameState* game = services.gameState;
    for (;;) {
        const std::optional<ModListEntry> row =
            services.activeExpansionRow ? services.activeExpansionRow() : std::optional<ModListEntry>{};
        // Without an active row the prompt ends with expansionMode untouched, so the question
        // stays open.
        if (!row || !game)
            co_return;
        const bool options = services.portHost != nullptr;
        std::array<std::string, 9> texts{
            "Which version of Disc 2?", "Original",  "Extended", "Disc 2 as in the original,",
            "much of it told through",  "narration."};
        u8 square = 0;
        if (row->folderName.empty()) {
            texts[6] = "The narrated parts become";
            texts[7] = "playable: new scenes, places";
            texts[8] = "and battles.";
        } else {
            texts[6] = shortenText(row->name, kShownNameLimit);
            texts[7] = "makes the narration playable.";
            texts[8] = options ? "Press Menu to choose another." : "";
            // Square is accepted only when the panel also shows the line about choosing another
            // expansion.
            square = options ? 1 : 0;
        }
        u8 answer = kLeftChoice;
        // Cancel is refused here, so the answer is left, right or, where allowed, Square.
        co_await runTwoChoicePanel(texts, 0, square, answer);
        if (answer == kSquareCommand) {
            // The Options open on their Modding page; the panel is then asked again from the expansion in play.
            if (services.openOptions)
                co_await services.openOptions(*this, true);
            continue;
        }
        if (answer == kRightChoice) {
            game->expansionMode = ExpansionMode::Expansion;
            game->expansionName = row->folderName;
        } else {
            game->expansionMode = ExpansionMode::OriginalDisc2;
            game->expansionName.clear();
        }
        co_return;
    }
}

} // namespace corvath
