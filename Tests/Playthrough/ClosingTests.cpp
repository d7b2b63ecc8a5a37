// The story's end as a player meets it: beaten by the warden, the party rests by the shepherd's fire, where the Menu
// offers a save for the road on the second disc and then asks for that disc; it wakes at the valley's end, whose
// last words leave the field waiting, and a press of the confirm button there offers the cleared game's save, after
// which the console starts again.
#include "Game/Actors.h"
#include "Game/LampYard.h"
#include "Game/LamplightExpansion.h"
#include "Game/Maps.h"
#include "Game/Shrine.h"
#include "Game/StoryFlags.h"
#include "Playthrough/Harness/FieldWalk.h"
#include "Playthrough/Harness/OptionsDriver.h"
#include "Playthrough/Harness/PictureInk.h"
#include "Playthrough/Harness/SecondDisc.h"
#include "Playthrough/Harness/StartScreen.h"
#include "Playthrough/Harness/WorldMapWalk.h"
#include "base/Strings.h"
#include "battleprogram/BattleProgram.h"
#include "field/SelfLoop.h"
#include "field/state/FieldState.h"
#include "fieldprogram/FieldProgram.h"
#include "gears/module/GearSlotModel.h"
#include "gears/scene/GearScene.h"
#include "graphics/sprite/SpriteLayout.h"
#include "graphics/sprite/SpriteObject.h"
#include "kernel/Kernel.h"
#include "menu/main/MainMenu.h"
#include "menu/program/MenuProgramFactory.h"
#include "menufiles/MenuFiles.h"
#include "saves/data/SaveData.h"
#include "saves/folder/SaveFolder.h"
#include "text/codec/GameText.h"
#include "text/codec/GameTextCodec.h"
#include "text/tables/MessageTable.h"
#include "worldmaprunner/WorldMapProgram.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace corvath::test {
namespace {

using namespace platform::keys;

constexpr s32 kLeadingGearSlot = 4;

/// Where a sprite composes its frames in VRAM: its cell area, as large as its largest frame's.
PixelRect cellsOf(const SpriteObject& sprite)
{
    const SpriteFrameTable frames = sprite.view().frameTable();
    int width = 0, height = 0;
    for (u32 frame = 1; frame <= frames.count(); ++frame) {
        width = std::max<int>(width, frames.frame(frame).areaWidth());
        height = std::max<int>(height, frames.frame(frame).areaHeight());
    }
    return {sprite.view().cellAtX, sprite.view().cellAtY, width, height};
}

bool overlap(const PixelRect& a, const PixelRect& b)
{
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

class Closing : public testing::Test {
protected:
    Playthrough game{{.discs = {1, 2}}};

    MainMenu* menu() { return runningMainMenu(game); }
    bool waitFor(const std::function<bool(MainMenu&)>& done, double seconds = 10)
    {
        return game.runUntil([&] { return menu() && done(*menu()); }, seconds);
    }
    void press(platform::Key key)
    {
        game.tap(key);
        game.runFrames(8);
    }

    /// Reads the valley's last words through and goes on, once the field waits, to the cleared game's save prompt.
    void readOnToTheClearedGamesSavePrompt()
    {
        ASSERT_TRUE(game.runUntil([&] { return newestWindow(game) != nullptr; }, 5)) << "no last words";
        ASSERT_TRUE(readToTheEnd(game));
        ASSERT_TRUE(game.runUntil([&] { return isInScriptSelfLoop(fieldOf(game)); }, 5)) << "the field never waits";
        game.runSeconds(3);
        press(Enter);
        ASSERT_TRUE(waitFor([](MainMenu& m) { return m.messageShown != 0; })) << "no cleared game's save prompt";
    }

    /// A new game, on the square, with no rats in the meadow on the way to the warden.
    void startANewGame()
    {
        game.writeSettings("balance.encounters = none\n");
        game.start();
        ASSERT_TRUE(game.startNewGame());
        game.tap(Left);
        game.runSeconds(1);
    }

    std::string_view picturesOf; // what sets this test's pictures apart from another's of the same pages

    /// The pictures of the disc change's save prompt and of the question that asks for the second disc, named for the
    /// test that takes them, so that two tests running at once never write one file.
    const MenuPageReached pictured = [this](std::string_view page) {
        const std::map<std::string_view, const char*> pictures{
            {"the disc change", "closing-disc-change-prompt"},
            {"the second disc's question", "closing-second-disc-asked-for"}};
        if (const auto picture = pictures.find(page); picture != pictures.end()) {
            game.runSeconds(0.5);
            game.savePicture(concat(picture->second, picturesOf));
        }
    };

    /// From the cleared game's save on the path home, west round the two friends, who stand where the map begins them
    /// until they catch up, and north to the square. The leg east runs well south of the way out at the north end: a
    /// leader walking east just below it is taken into the square partway, wherever his steps happen to leave him.
    testing::AssertionResult walkHomeToTheSquare()
    {
        if (!walkTo(game, -60, sample::kClearedSaveZ))
            return failed("the party does not walk");
        for (const auto& [x, z] : {std::pair{-60, 20}, {0, 20}})
            if (testing::AssertionResult walked = walkTo(game, x, z); !walked)
                return walked;
        if (!walkInto(game, Up, sample::kSquareMap))
            return failed("the path home leads nowhere");
        return testing::AssertionSuccess();
    }

    /// The name that the running Menu gives a save made at the story's present value.
    std::string placeOfTheStory()
    {
        const MainMenu* running = menu();
        const std::optional<ByteSpan> place =
            running ? running->menuFiles->savePlaceName(game.kernel().gameState.variable(kStoryVariable))
                    : std::nullopt;
        return place ? decodeGameText(cutGameText(*place)) : std::string();
    }

    /// The text of the window that opened last, as the player reads it.
    std::string newestWindowText()
    {
        const FieldMessageWindow* window = newestWindow(game);
        return window ? decodeGameText(cutGameText(window->text)) : std::string();
    }
};

TEST_F(Closing, TheShepherdsFireOffersASaveForTheSecondDiscAndTheValleysEndTheClearedGamesSave)
{
    game.drawOnlyPictures(); // its pictures are only saved, for a person to look at
    ASSERT_NO_FATAL_FAILURE(startANewGame());
    // As the guest book leaves the party once Bram has joined and gone on in Isa's place, she waiting by the book.
    constexpr u8 kIsa = 2, kBram = 4;
    GameState& state = game.kernel().gameState;
    fieldOf(game).party.partyCharacters[2] = kBram;
    state.setJoinedCharacters(static_cast<u16>(state.joinedCharacters() | 1 << kBram));
    state.setAvailableCharacters(static_cast<u16>(state.availableCharacters() | 1 << kBram));
    ASSERT_TRUE(state.joinedCharacters() & state.availableCharacters() & 1 << kIsa);
    // The save for the road, which wakes by the fire, is named after it; one made at the valley's end after the valley.
    std::string roadSave;
    const auto named = [&](std::string_view page) {
        if (page == "the disc change")
            roadSave = placeOfTheStory();
        pictured(page);
    };
    ASSERT_TRUE(wakeOnTheSecondDisc(game, named));
    EXPECT_EQ(roadSave, "The shepherd's fire");
    EXPECT_EQ(game.kernel().request.discIndex, 1u);

    ASSERT_NO_FATAL_FAILURE(readOnToTheClearedGamesSavePrompt());
    EXPECT_EQ(placeOfTheStory(), "The valley's end");
    EXPECT_EQ(game.kernel().request.menuMode, main_mode::kSavePrompt);
    // The cleared game goes on with the party that came to the valley's end, not with the friend who waited.
    EXPECT_EQ(game.kernel().gameState.party(), (PartySlots{0, 1, kBram}));
    game.runSeconds(0.5);
    game.savePicture("closing-cleared-game-save-prompt");

    // Yes to the save, the first card and its first block, and yes to saving there.
    game.runSeconds(0.5);
    for (const platform::Key key : {Enter, Enter, Enter, Left, Enter}) {
        press(key);
        game.runSeconds(0.5);
    }
    ASSERT_TRUE(waitFor([](MainMenu& m) { return m.saveWritten != 0; })) << "nothing is saved";
    const Bytes file = game.kernel().saveStore->readSlotFile(0).value().value();
    ASSERT_EQ(file.size(), 7936u);
    EXPECT_EQ(asText(ByteSpan(file).subspan(7004, 4)), "CRVH");
    // A cleared game's, which the saves page marks with the font's marker after the place's name.
    EXPECT_EQ(readSaveStartKind(checkSaveData(file).value()), StartKind::Cleared);
    const GameState cleared = game.kernel().gameState;
    game.savePicture("closing-cleared-game-saved");
    // The saves page names it after the place where the second disc's story goes on.
    const std::optional<ByteSpan> place = menu()->menuFiles->savePlaceName(cleared.variable(0));
    ASSERT_TRUE(place);
    EXPECT_EQ(decodeGameText(cutGameText(*place)), "The valley's end");
    // The Menu closes and the console starts again, at the start screen.
    press(Enter);
    press(kCancel);
    ASSERT_TRUE(game.runUntil([&] { return game.onStartList(); }, 20)) << "the console does not start again";

    // The start list's load entry, the first card's first block and yes: the cleared game comes back as it was saved.
    ASSERT_TRUE(loadTheFirstSaveFromTheStartList(game)) << "the cleared save";
    // The load builds each gear again from its saved parts and the field takes up the saved entrance; every other
    // byte comes back as it was saved.
    const GameState& loaded = game.kernel().gameState;
    EXPECT_EQ(loaded.placeMap(), 290);
    for (u32 gear = 0; gear < kGearCount; ++gear) {
        const auto parts = [](const GearRecord& g) {
            return std::tuple{g.firstPart, g.secondPart, g.thirdPart, g.hp, g.fuel, g.wearPercent, g.tolerance};
        };
        EXPECT_EQ(parts(loaded.gear(gear)), parts(cleared.gear(gear))) << "gear " << gear;
    }
    const u8* base = cleared.block().data();
    const size_t gearsAt = static_cast<size_t>(reinterpret_cast<const u8*>(&cleared.gear(0)) - base);
    const size_t gearsEnd = gearsAt + kGearCount * sizeof(GearRecord);
    for (size_t at = 0; at < kStateBlockSize; ++at) {
        if ((at >= gearsAt && at < gearsEnd) || at == 8992 || at == 8993)
            continue;
        EXPECT_EQ(loaded.block()[at], cleared.block()[at]) << "byte " << at;
    }

    // It goes on where every cleared game does, on map 290, by the way in that the cleared game keeps for its save
    // (4, beside the start point's 3), and the party walks on from there, home by the path north.
    ASSERT_TRUE(game.runUntil([&] { return game.runner().fieldProgram() != nullptr; }, 10)) << "no field";
    ASSERT_TRUE(game.runUntil([&] { return fieldOf(game).map.mapNumber12 == 290; }, 10));
    game.runSeconds(1);
    EXPECT_EQ(game.kernel().gameState.variable(1), 4);
    EXPECT_EQ(leaderOf(game).x(), sample::kClearedSaveX);
    EXPECT_EQ(leaderOf(game).z(), sample::kClearedSaveZ);

    // Through the gate at the path's east end, the lamplighter stands in her gear's frame in her yard, laid over it
    // by the pairing of gear 10 over gear 2, since the cleared game seats the second character in her gear record.
    EXPECT_EQ(game.kernel().gameState.gearOfCharacter(sample::kLampPilotCharacter), sample::kLampPilotGear);
    ASSERT_TRUE(walkTo(game, 60, 0));
    ASSERT_TRUE(walkInto(game, Right, sample::kLampYardMap)) << "the gate leads nowhere";
    game.runSeconds(1.5);
    const GearSlotModel* frame = fieldOf(game).gearModelOf(0);
    ASSERT_NE(frame, nullptr);
    EXPECT_NE(frame->override, nullptr) << "nobody stands in the frame";
    // A facing leads along (cos, -sin): a quarter turn looks toward -z, down the yard to where the camera stands.
    const auto facing = [&](u8 actor) { return fieldOf(game).actors.at(actor).modelFacing & kAngleMask; };
    EXPECT_EQ(facing(sample::lampyard::Lamplighter), kQuarterTurn) << "she does not face the camera";
    game.savePicture("closing-lamplighter-in-her-gear");
    ASSERT_TRUE(walkInto(game, Left, sample::kHomewardMap)) << "the yard's gate leads nowhere";

    // Through the gate at the west end, the knight's frame stands empty in his shrine while the hero goes in her own
    // form; in her other one, he stands in it, laid over it by the pairing of gear 15.
    ASSERT_TRUE(walkTo(game, -60, 0));
    ASSERT_TRUE(walkInto(game, Left, sample::kShrineMap)) << "the west gate leads nowhere";
    game.runSeconds(1.5);
    const auto knightsFrame = [&] { return fieldOf(game).gearModelOf(0); };
    ASSERT_NE(knightsFrame(), nullptr);
    EXPECT_EQ(fieldOf(game).gears.gearSlotModel[0] / 2, sample::kShrineFrameModel);
    EXPECT_EQ(knightsFrame()->override, nullptr) << "the knight stands in his frame for the hero in her own form";
    EXPECT_EQ(facing(sample::shrine::Knight), kQuarterTurn) << "the knight's frame does not face the camera";
    ASSERT_TRUE(walkInto(game, Right, sample::kHomewardMap)) << "the shrine's gate leads nowhere";
    game.kernel().gameState.characterForms.zeroAlternate = true;
    ASSERT_TRUE(walkInto(game, Left, sample::kShrineMap)) << "the west gate leads nowhere";
    game.runSeconds(1.5);
    ASSERT_NE(knightsFrame(), nullptr);
    EXPECT_NE(knightsFrame()->override, nullptr) << "nobody stands in the frame";
    game.savePicture("closing-knight-in-his-frame");
    game.kernel().gameState.characterForms.zeroAlternate = false;
    ASSERT_TRUE(walkInto(game, Right, sample::kHomewardMap)) << "the shrine's gate leads nowhere";
    ASSERT_TRUE(walkHomeToTheSquare());

    // Out by the meadow's stile, the island takes the cleared party in, the second character seated in his gear.
    ASSERT_TRUE(walkIntoTheMeadow(game));
    ASSERT_TRUE(walkOverTheStile(game));
    ASSERT_TRUE(islandUncovers(game)) << "the island never uncovers for the cleared game";
    game.runSeconds(1);
    game.savePicture("closing-cleared-game-on-the-island");

    // 1 and 4 seat the hero in her guardian and him in his gear, which walks behind it in a look of its own, not as a
    // second guardian, and composes its frames where the guardian's do not lie. Out again, both kneel where they stand.
    WorldMapState& island = *game.runner().worldMapProgram()->runner().state;
    const platform::Key one = *platform::findKey("One"), four = *platform::findKey("Four");
    const auto chord = [&] {
        game.press(one);
        game.press(four);
        game.runFrames(6);
        game.release(one);
        game.release(four);
        game.runSeconds(2);
    };
    chord();
    ASSERT_EQ(island.travelMode, 2) << "nobody boards a gear";
    EXPECT_EQ(island.gearShown[1], sample::kLampPilotGear);
    const WorldMapTask &guardian = island.tasks[kLeadingGearSlot], &his = island.tasks[kLeadingGearSlot + 1];
    EXPECT_EQ(his.hidden, 0) << "his gear is not seen";
    ASSERT_TRUE(island.partySprites[3] && island.partySprites[4]);
    EXPECT_TRUE(island.partySprites[4]->bytes != island.partySprites[3]->bytes) << "his gear looks like the guardian";
    ASSERT_TRUE(island.taskSprite(guardian) && island.taskSprite(his));
    const PixelRect guardiansCells = cellsOf(*island.taskSprite(guardian)), hisCells = cellsOf(*island.taskSprite(his));
    EXPECT_FALSE(overlap(guardiansCells, hisCells)) << "the two gears compose their frames over each other's";
    // Both stand as their battle models. His shows the gear's own cage, and of the lamplighter who stands in it in her
    // yard, nothing: her hips' piece is hidden.
    const GearScene& models = *game.runner().worldMapProgram()->drawing()->gearModels;
    EXPECT_TRUE(models.modelNumberOf(kLeadingGearSlot)) << "the guardian stands as its sprite";
    const std::optional<s32> hisModel = models.modelNumberOf(kLeadingGearSlot + 1);
    ASSERT_TRUE(hisModel) << "his gear stands as its sprite";
    constexpr s32 kFirstSceneModel = 10;
    const s32 module = (*hisModel - kFirstSceneModel) / 10, slot = (*hisModel - kFirstSceneModel) % 10;
    const GearSlotModel* hisGear = models.modules()[static_cast<size_t>(module)].module.modelIn(static_cast<u32>(slot));
    ASSERT_NE(hisGear, nullptr);
    constexpr size_t kHerHips = 1, kCage = 21;
    EXPECT_FALSE(hisGear->bones.at(kHerHips).visible) << "the lamplighter walks in his place";
    EXPECT_TRUE(hisGear->bones.at(kCage).visible) << "his gear's cage is not seen";
    // Drawn as his model, it shows the gear's own six pieces, the cage, its post and four struts, and none of hers.
    const WorldMapDrawing& drawing = *game.runner().worldMapProgram()->drawing();
    EXPECT_EQ(drawing.gearSlots[1].drawn, 1) << "his gear is drawn as its sprite";
    // Each part drawn adds its transform record: the kind 8 over the model number over the part's count in it.
    constexpr u32 kGearPartRecord = 8, kClothRecord = 255;
    const auto& records = drawing.primitives.records;
    EXPECT_EQ(std::count_if(records.begin(), records.end(),
                            [&](const RenderRecord& record) {
                                return record.key >> 24 == kGearPartRecord &&
                                       static_cast<s32>(record.key >> 8 & 0xFFFF) == *hisModel &&
                                       (record.key & 0xFF) != kClothRecord;
                            }),
              6);
    game.savePicture("closing-cleared-game-in-the-gears");
    chord();
    ASSERT_EQ(island.travelMode, 1) << "nobody climbs out";
    for (const WorldMapTask* gear : {&guardian, &his}) {
        EXPECT_EQ(gear->hidden, 0);
        EXPECT_TRUE(kneelsWhileParked(island.taskSprite(*gear)));
    }
    game.savePicture("closing-cleared-game-out-of-the-gears");
    game.quit();
}

// Whoever waited by the guest book at the valley's end, nobody waits by it in the cleared game: every friend still free
// to go with the party is in it, so that Member Change would offer nobody. The cleared game seats the hero, the second
// character and the first free friend after him, so when the second character waited, Bram stays behind instead.
class ClearedParty : public Closing {
protected:
    static constexpr u8 kTobin = 1, kIsa = 2, kBram = 4;

    /// Plays to the cleared game's save prompt with `party`, Bram having joined, and checks the cleared game's party.
    void clearTheGameWith(const PartySlots& party, const PartySlots& cleared)
    {
        game.drawOnlyPictures();
        ASSERT_NO_FATAL_FAILURE(startANewGame());
        GameState& state = game.kernel().gameState;
        for (size_t slot = 0; slot < party.size(); ++slot)
            fieldOf(game).party.partyCharacters[slot] = party[slot];
        state.setJoinedCharacters(static_cast<u16>(state.joinedCharacters() | 1 << kBram));
        state.setAvailableCharacters(static_cast<u16>(state.availableCharacters() | 1 << kBram));
        ASSERT_TRUE(wakeOnTheSecondDisc(game, [](std::string_view) {}));
        ASSERT_NO_FATAL_FAILURE(readOnToTheClearedGamesSavePrompt());
        const GameState& now = game.kernel().gameState;
        EXPECT_EQ(now.party(), cleared);
        u16 seated = 0;
        for (const u8 member : now.party())
            seated = static_cast<u16>(seated | 1 << member);
        EXPECT_EQ(now.joinedCharacters() & now.availableCharacters() & ~seated, 0) << "a friend free to go waits";
    }
};

TEST_F(ClearedParty, LeavesNobodyWaitingWhenIsaWaited)
{
    clearTheGameWith({0, kTobin, kBram}, {0, kTobin, kBram});
}

TEST_F(ClearedParty, LeavesNobodyWaitingWhenTheSecondCharacterWaited)
{
    clearTheGameWith({0, kBram, kIsa}, {0, kTobin, kIsa});
}

// With the sample's expansion among the mods, the fire brings the story to the value where the game's own first disc
// ends, so the second disc asks which version of it to play. The expansion's valley's end has its own last words and
// its chapter's subtitle, and its cleared game's save comes back as the expansion's game, whose meadow speaks anew.
TEST_F(Closing, TheSecondDiscPlayedAsTheExpansionEndsItsOwnWayAndItsSaveComesBackAsTheExpansions)
{
    game.drawOnlyPictures(); // its pictures are only saved, for a person to look at
    std::filesystem::create_directories(game.home / "Mods");
    std::filesystem::copy(buildFolder() / "sample" / "Mods" / sample::kLamplightFolder,
                          game.home / "Mods" / sample::kLamplightFolder, std::filesystem::copy_options::recursive);
    picturesOf = "-expansion";
    ASSERT_NO_FATAL_FAILURE(startANewGame());
    ASSERT_TRUE(loseToTheWarden(game));
    ASSERT_TRUE(restByTheFire(game, pictured));
    ASSERT_TRUE(waitFor([](MainMenu& m) { return m.twoChoiceShown != 0; })) << "no question of the disc's version";
    EXPECT_EQ(game.kernel().gameState.variable(kStoryVariable), sample::kSecondDiscStory);
    game.runSeconds(1);
    game.savePicture("closing-which-version-of-disc-2");
    // The gold hand after "Extended" is as tall as most of the word's letters, with no white dot of its own that
    // reads as the word's full stop.
    const platform::Image version = game.picture();
    const Ink word = inkIn(version, isText, {190, 90, 100, 30});
    const Ink hand = inkIn(version, isHand, {190, 90, 100, 30});
    EXPECT_GE(hand.count, 12);
    EXPECT_GE(hand.bottom - hand.top + 1, 6);
    EXPECT_LT(word.right, hand.left);
    press(Right);
    press(Enter);
    ASSERT_TRUE(game.runUntil([&] { return fieldOf(game).map.mapNumber12 == sample::kClosingMap; }, 10))
        << "the party never wakes at the valley's end";
    EXPECT_EQ(game.kernel().gameState.expansionMode, ExpansionMode::Expansion);
    EXPECT_EQ(game.kernel().gameState.expansionName, sample::kLamplightFolder);

    // The story has come to the last chapter, whose card comes up by the fire or here; the subtitle's follows it,
    // while the expansion's last words are said once the valley has faded in.
    EXPECT_TRUE(game.runUntil([&] { return game.kernel().chapterCard.highestChapter == 3; }, 5));
    const std::string subtitled = concat("Chapter 3a: ", sample::kLamplightSubtitle);
    ASSERT_TRUE(game.runUntil([&] { return game.kernel().chapterCardText() == subtitled; }, 10)) << "no subtitle";
    game.runSeconds(1);
    game.savePicture("closing-expansion-subtitle");
    ASSERT_TRUE(game.runUntil([&] { return newestWindow(game) != nullptr; }, 5)) << "no last words";
    game.runSeconds(1);
    game.savePicture("closing-expansion-last-words");
    EXPECT_EQ(newestWindowText(), sample::kLamplightClosingLine);
    ASSERT_TRUE(readToTheEnd(game));
    ASSERT_TRUE(game.runUntil([&] { return isInScriptSelfLoop(fieldOf(game)); }, 5)) << "the field never waits";
    ASSERT_TRUE(game.runUntil([&] { return game.kernel().chapterCardText().empty(); }, 10));
    game.runSeconds(3);

    // The cleared game's save, on the first card's first block.
    press(Enter);
    ASSERT_TRUE(waitFor([](MainMenu& m) { return m.messageShown != 0; })) << "no cleared game's save prompt";
    game.runSeconds(0.5);
    for (const platform::Key key : {Enter, Enter, Enter, Left, Enter}) {
        press(key);
        game.runSeconds(0.5);
    }
    ASSERT_TRUE(waitFor([](MainMenu& m) { return m.saveWritten != 0; })) << "nothing is saved";
    press(Enter);
    press(kCancel);
    ASSERT_TRUE(game.runUntil([&] { return game.onStartList(); }, 20)) << "the console does not start again";

    ASSERT_TRUE(loadTheFirstSaveFromTheStartList(game)) << "the expansion's save";
    EXPECT_EQ(game.kernel().gameState.expansionMode, ExpansionMode::Expansion);
    EXPECT_EQ(game.kernel().gameState.expansionName, sample::kLamplightFolder);
    ASSERT_TRUE(game.runUntil([&] { return game.runner().fieldProgram() != nullptr; }, 10)) << "no field";
    ASSERT_TRUE(game.runUntil([&] { return fieldOf(game).map.mapNumber12 == sample::kHomewardMap; }, 10));
    // The loaded game's chapter has been seen, and the restarted console's first chapter is not its own.
    EXPECT_EQ(game.kernel().chapterCardText(), "") << "the cleared game comes back under a chapter's card";
    game.runSeconds(1);
    ASSERT_TRUE(walkHomeToTheSquare());
    ASSERT_TRUE(walkIntoTheMeadow(game));
    // Round the warden, who stands by the square's gate.
    ASSERT_TRUE(walkTo(game, 0, 0));
    ASSERT_TRUE(walkUpTo(game, sample::meadow::Shepherd));
    game.tap(Enter);
    ASSERT_TRUE(game.runUntil([&] { return newestWindow(game) != nullptr; }, 5)) << "the shepherd says nothing";
    game.runSeconds(1);
    game.savePicture("closing-expansion-loaded-meadow");
    EXPECT_EQ(newestWindowText(), sample::kLamplightMeadowLine);
    ASSERT_TRUE(readToTheEnd(game));

    // Leaving the expansion from the Fixes page's "Disc 2" row, by two Confirms, takes the party by the expansion's
    // way back for a cleared game home to the square, and the game goes on there as the disc's own.
    OptionsDriver options(game, InputDevice::Keyboard);
    ASSERT_TRUE(options.openOptions());
    options.press(OptionsKey::NextPage, 3);
    options.press(OptionsKey::Down);
    game.runSeconds(0.5);
    options.press(OptionsKey::Confirm);
    game.runSeconds(0.5);
    game.savePicture("closing-expansion-disc-2-row-asks");
    options.press(OptionsKey::Confirm);
    ASSERT_TRUE(game.runUntil([&] { return options.mainMenu() == nullptr; }, 10)) << "the Menu stays open";
    ASSERT_TRUE(game.runUntil([&] { return fieldOf(game).map.mapNumber12 == sample::kSquareMap; }, 10))
        << "the party stays where it stood";
    EXPECT_EQ(game.kernel().gameState.expansionMode, ExpansionMode::OriginalDisc2);
    EXPECT_EQ(game.kernel().gameState.variable(kEntranceVariable), 0);
    EXPECT_EQ(game.kernel().gameState.variable(kStoryVariable), sample::kClearedGameStory);
    game.runSeconds(2);
    game.savePicture("closing-expansion-left-for-the-square");
    game.quit();
}

} // namespace
} // namespace corvath::test
