/*
 * Tests how the party's sprites get from the disc into its slots, how a menu visit renews them,
 * and how the party's place is written to the game state and the script variables. A disc of
 * packed sprite files is built in memory, and the fixture ties it and a game state to the walking
 * rig through `state.links`. The tests then change the party in `game`, call the function under
 * test and read back the slots, the sprite requests or the variables. The last test stands apart:
 * it cuts one map's field sprite out of an archive made by hand.
 */
#include "Formats/DiscBuilder.h"
#include "Formats/LzssPacker.h"
#include "Formats/SpriteWriter.h"
#include "WalkingRig.h"
#include "field/map/MapArchive.h"
#include "field/map/VelkFieldSprite.h"
#include "field/party/PartySpriteFiles.h"
#include "field/party/StoredPlace.h"
#include "kernel/state/GameState.h"

namespace corvath::test {
namespace {

sample::SpriteArt figure(size_t frames = 1)
{
    sample::SpriteArt art;
    art.frames.assign(frames, {.parts = {{.cell = sample::SpriteTexels{0, 8, 16, 32, 1}, .prefixes = {}}}});
    // Five animations of five directions, with one frame for each direction. A figure with more
    // than one frame gives each direction its own, numbered 1 to 25, so it needs at least 25; the
    // default figure shows frame 1 everywhere.
    for (u16 first : {1, 6, 11, 16, 21}) {
        std::vector<std::vector<u16>> directions;
        for (u16 frame = first; frame < first + 5; ++frame)
            directions.push_back({frames > 1 ? frame : u16{1}});
        art.animations.push_back(sample::SpriteAnimationArt::cycle(directions, 4));
    }
    art.paletteSets = {std::vector<Colour15>(16)};
    return art;
}

/// Sprite n is filled up with the byte n + 1. Sprite 3 is one group too long.
sample::OpenedDisc spriteDisc()
{
    sample::DiscBuilder disc;
    for (const auto& [number, size] :
         {std::pair<u32, size_t>{0, 81920}, {1, 1000}, {2, 1000}, {3, 81928}, {9, 1000}, {16, 1000}}) {
        Bytes file = sample::writeSpriteFile(figure());
        // The fill byte starts where the written sprite ends, so the last bytes of an unpacked
        // file tell which file they came from.
        file.resize(size, static_cast<u8>(number + 1));
        disc.addFile(4, 5 + number, sample::packLzss(file));
    }
    return disc.open();
}

// The rig supplies `state` and `sprites`; the constructor adds the two links through which the
// functions under test find the game state and the sprite files.
struct Party : testing::Test, WalkingRig {
    Party()
    {
        state.links.gameState = &game;
        state.links.partySpriteFiles = &files;
    }

    // Must stay declared before `files`, which is built from its image and index: members are
    // initialised in the order of their declaration.
    sample::OpenedDisc disc = spriteDisc();
    PartySpriteFiles files{disc.image, disc.index};
    GameState game;
};

TEST_F(Party, AFileIsUnpackedOverTheLastAndMustFitItsBuffer)
{
    ASSERT_OK(loadPartySpriteFile(files, 0, 0));
    ASSERT_OK(loadPartySpriteFile(files, 0, 1));
    // File 1 is 1000 bytes long and filled with 2, so it ends at byte 999. Byte 1000 still holds
    // the 1 of file 0, because unpacking does not clear the rest of the buffer.
    EXPECT_EQ(files.slots[0].bytes.at(999), 2);
    EXPECT_EQ(files.slots[0].bytes.at(1000), 1);
    EXPECT_EQ(loadPartySpriteFile(files, 0, 3).error(), "the party's sprite file 4/8 unpacks past its buffer");
    EXPECT_EQ(loadPartySpriteFile(files, 0, 9000).error(), "the party's sprite file 4/9005 is not in the file index");
}

TEST_F(Party, IsPreparedOncePerModeWithItsGapsClosed)
{
    game.setParty({2, kNoCharacter, 1});
    game.setGearOfCharacter(2, kNoGear);
    PartySlots characters{};
    ASSERT_OK(preparePartySpriteFiles(files, false, game, characters));
    EXPECT_EQ(characters, (PartySlots{2, 1, kNoCharacter}));
    game.setParty({2, kNoCharacter, kNoCharacter});
    ASSERT_OK(preparePartySpriteFiles(files, false, game, characters));
    // The party has shrunk to character 2 alone, but the mode is still the same, so the files
    // prepared for 2 and 1 stay.
    EXPECT_EQ(files.fileNumbers, (std::array{2, 1, 255}));
    ASSERT_OK(preparePartySpriteFiles(files, true, game, characters));
    // The other mode is prepared anew. Character 2 has no gear and takes file 16 there.
    EXPECT_EQ(files.fileNumbers[0], 16);
}

TEST_F(Party, AfterTheMenuOnlyChangedSlotsAndTheirCopiesGetNewSprites)
{
    add(0, 0);
    const FieldActor& member = add(0, 0);
    add(0, 0).sprite = {.kind = SpriteSource::PartySecond, .number = 1};
    state.party.partySlots = state.party.partyCharacters = {0, 1, 255};
    game.setParty({0, 2, kNoCharacter});
    ASSERT_OK(refreshPartySprites(state));
    // Slot 0 keeps character 0 and asks for nothing. Slot 1 goes from character 1 to 2, which
    // gives one request for its own actor and one for actor 2, whose sprite is a copy of that
    // slot's.
    ASSERT_EQ(sprites.requests.size(), 2u);
    EXPECT_EQ(sprites.requests[1].actor, 2);
    EXPECT_EQ(member.character, 2);
    EXPECT_EQ(member.collisionSizes.height, 96);

    state.party.partyGearMode = 5;
    game.setPartySlotInGear(1, 1);
    game.setParty({0, 1, kNoCharacter});
    EXPECT_EQ(refreshPartySprites(state).error(), "a riding party member has no field gear actor");
    add(0, 0);
    state.party.parkedGearActors[1] = 3;
    game.setParty({0, 2, kNoCharacter});
    ASSERT_OK(refreshPartySprites(state));
    // The low bits are the gear mode's base plus the character: 5 + 2 = 7, and 0x80 | 7 = 0x87.
    EXPECT_EQ(member.sprite.source, 0x87);
    EXPECT_EQ(sprites.swaps, 2);
    // Character 9 takes the base and the table's 2: 5 + 2.
    game.setParty({0, 9, kNoCharacter});
    ASSERT_OK(refreshPartySprites(state));
    EXPECT_EQ(member.sprite.source, 0x80 | 7);
}

TEST_F(Party, ItsPlaceIsStoredInTheGameStateAndTheVariables)
{
    EXPECT_EQ(storePartyAndPlace(state).error(), "the field's leader 0 has no script state");
    add(-70, 90).facing = 1024 | kStandStill;
    add(5, 6);
    state.map.mapNumber = 0x4021;
    state.party.partySlots = {0, 1, kNoActor};
    state.party.partyCharacters = {4, 7, kNoCharacter};
    state.clock.playFrames = 0x09080706;
    game.setPartySlotInGear(1, 1);
    ASSERT_OK(storePartyAndPlace(state));
    EXPECT_EQ(game.placeMap(), 0x4021);
    EXPECT_EQ(game.party(), state.party.partyCharacters);
    EXPECT_EQ(game.variable(3), 4);
    // Addresses count bytes, two to a variable. The play time 0x09080706 loses its lowest byte and
    // is split into 0x0807 at 12 and 9 at 14. From 42 on, each slot has six bytes for map, x and
    // z: slot 0 walks and leaves a 0 at 42, while slot 1 rides and has its map at 48 and its z at
    // 52.
    for (const auto& [address, value] :
         {std::pair{12, 0x0807}, {14, 9}, {30, -70}, {32, 90}, {42, 0}, {48, 0x21}, {52, 6}, {64, 7}})
        EXPECT_EQ(wrap16(state.variables.at(address)), value) << address;
    // The ridden gears' places are written after the variables went into the game state, which has them a tick later.
    EXPECT_EQ(game.variable(48 / 2), 0);

    // A member who rides stands for his gear with his layer; a slot that rides with no actor is passed over.
    state.actors[0].walkmeshLayer = 1;
    game.setPartySlotInGear(0, 1);
    game.setPartySlotInGear(2, 1);
    ASSERT_OK(storePartyAndPlace(state));
    EXPECT_EQ(game.variable(48 / 2), 0x21);
    // The layer goes into the map word from bit 14 up and replaces what the map number held there:
    // map 0x4021 gave 0x21 on layer 0 above and gives 0x4021 on layer 1 here.
    for (const auto& [address, value] : {std::pair{42, 0x4021}, {44, -70}, {46, 90}, {54, 0}, {56, 0}, {58, 0}})
        EXPECT_EQ(wrap16(state.variables.at(address)), value) << address;
}

TEST(VelksSprite, IsCheckedCutOutAndGivenFifteenAnimations)
{
    const auto mapWith = [](size_t files, size_t frames) {
        MapArchive map;
        map.spriteSection = sample::writeSectionedFile(std::vector(files, sample::writeSpriteFile(figure(frames))));
        map.spriteSlots[3] = {320, 256, true};
        // One marked pixel lies one right of and two below the slot's corner at (320, 256). In the
        // cut texture, 128 wide, it must turn up at index 2 * 128 + 1.
        map.images.push_back({.rect = {321, 258, 1, 1}, .pixels = {0x1234}});
        return map;
    };
    // The sprite wanted is the archive's fourth, so three files are too few; 54 frames are one
    // short of the number by which it is recognised.
    EXPECT_EQ(takeVelkFieldSprite(mapWith(3, 55)).error(), "map 682 lacks Velk's field sprite");
    EXPECT_EQ(takeVelkFieldSprite(mapWith(4, 54)).error(),
              "map 682's fourth sprite is not Velk's field sprite as Corvath knows it");

    const auto velk = takeVelkFieldSprite(mapWith(4, 55));
    ASSERT_OK(velk);
    EXPECT_EQ(velk->texture.rect, (VramRect{192, 512, 128, 40}));
    EXPECT_EQ(velk->texture.pixels[2 * 128 + 1], 0x1234);
    const SpriteAnimationTable table{&velk->sprite, velk->sprite.animationSection};
    EXPECT_EQ(table.count(), 15u);
    EXPECT_EQ(table.header(1) - table.header(0), 26u);
    EXPECT_EQ(table.header(2) - table.header(1), 34u);
    const SpriteAnimationHeader jump{&velk->sprite, table.header(3)};
    EXPECT_EQ(jump.bytes.word(jump.directionList(2)), 13);
    EXPECT_EQ(jump.bytes.word(jump.directionList(2) + 2), 8 + 4);
    EXPECT_EQ(jump.bytes.byte(jump.script() + 1), 0x17);

    // The released game's scripts for the fifteen animations.
    const std::vector<Bytes> scripts{
        {0x13, 0x81},
        {0x15, 0x05, 0x05, 0x05, 0x05, 0x05, 0x05, 0x05, 0x82},
        {0x12, 0x02, 0x02, 0x02, 0x02, 0x02, 0x02, 0x02, 0x82},
        {0x13, 0x17, 0x86, 0x87, 0x13, 0x80},
        {0x15, 0x15, 0x15, 0x15, 0x15, 0x81},
        {0x13, 0x81},
        {0x16, 0x06, 0x06, 0x06, 0x06, 0x06, 0x06, 0x06, 0x82},
        {0x13, 0x81},
        {0x13, 0x81},
        {0x13, 0x17, 0x86, 0x87, 0x13, 0x80},
        {0x13, 0x81},
        {0x13, 0x81},
        {0x15, 0x15, 0x15, 0x81},
        {0x13, 0x81},
        {0x13, 0x81},
    };
    // A script is read for as many bytes as its row above has; what follows them is not compared.
    for (u32 number = 0; number < scripts.size(); ++number) {
        const SpriteAnimationHeader animation{&velk->sprite, table.header(number)};
        Bytes script;
        for (size_t index = 0; index < scripts[number].size(); ++index)
            script.push_back(animation.bytes.byte(animation.script() + index));
        EXPECT_EQ(script, scripts[number]) << number;
    }
}

} // namespace
} // namespace corvath::test
