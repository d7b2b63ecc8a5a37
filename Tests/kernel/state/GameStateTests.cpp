/*
 * Checks the game state against the byte layout of its stored block, and then the rules that work
 * on it: bounded access, inventories, party order, character forms, the story restart and the
 * program that follows a battle. The first test fills the block with known bytes and compares the
 * named accessors with raw offsets, so a field that moves shows up there. Later tests set up a
 * small state, call a rule and read the outcome. An empty party slot holds 255, and joined and
 * available characters are bit sets in which bit n stands for character n.
 */
#include "BlockBytes.h"
#include "kernel/ProgramRequest.h"
#include "kernel/state/StoryRules.h"

#include <gtest/gtest.h>

#include <utility>

namespace corvath::test {
namespace {

TEST(GameState, AccessorsReadTheStoredOffsets)
{
    std::array<u8, kStateBlockSize> bytes;
    // Varied bytes make it unlikely that a wrong offset yields the right value, as it would in a
    // block of zeros. The sequence is the same in each run, and the top byte is taken because the
    // low bits of such a generator repeat after a few steps.
    u32 noise = 1;
    for (u8& byte : bytes)
        byte = static_cast<u8>((noise = noise * 69069 + 1) >> 24);
    GameState game;
    game.setBlock(bytes);
    const auto word = [&](size_t offset) { return loadAt<u16>(bytes, offset); };

    // Comparing addresses shows that the name is a view into the block and not a copy. Names take
    // 20 bytes each, so name 30 starts at 600.
    EXPECT_EQ(game.name(30).data(), &game.block()[600]);
    EXPECT_EQ(game.variable(511), word(7470));
    EXPECT_EQ(game.byte6612(), bytes[6612]);
    EXPECT_EQ(game.money(), loadAt<u32>(bytes, 6436));
    EXPECT_EQ(game.joinedCharacters(), word(7472));
    EXPECT_EQ(game.availableCharacters(), word(7474));
    EXPECT_EQ(game.lockedCharacters(), word(8984));
    EXPECT_EQ(game.party()[2], bytes[7478]);
    EXPECT_EQ(game.partySlotInGear(1), bytes[8882]);
    EXPECT_EQ(game.progressFlags(), word(8886));
    EXPECT_EQ(game.characterStat(10, CharacterStat::MaxEp), word(characterOffset(10) + 82));
    EXPECT_EQ(game.characterByte119(3), bytes[characterOffset(3) + 119]);
    EXPECT_EQ(game.characterByte120(3), bytes[characterOffset(3) + 120]);
    // Character records end after the eleventh, at 620 + 11 * 164 = 2424, but this accessor goes
    // on by the same stride. For 50 it reads byte 620 + 8200 + 160 = 8980.
    EXPECT_EQ(game.gearOfCharacter(50), bytes[characterOffset(50) + 160]);
    EXPECT_EQ(game.characterFlagWord(10), word(5824 + 320 + 26));
    EXPECT_EQ(game.gearMaxHp(19), loadAt<u32>(bytes, 2424 + 19 * 164 + 100));
    // Past the twentieth gear the game reads the bytes that follow the records, up to the block's end.
    EXPECT_EQ(game.addressedGearByte(30, 4), bytes[2424 + 30 * 164 + 4]);
    EXPECT_EQ(game.addressedGearByte(40, 7), bytes[2424 + 40 * 164 + 7]);
    EXPECT_EQ(game.placeMap(), word(8986));
    EXPECT_EQ(game.placeFacing(), word(8988));
    EXPECT_EQ(game.placeWord8992(), word(8992));
    EXPECT_EQ(game.placeWord8994(), word(8994));
    EXPECT_EQ(game.words6188(), loadAt<u64>(bytes, 6188));
    EXPECT_EQ(game.word6196(), word(6196));
    EXPECT_EQ(game.dword6212(), loadAt<u32>(bytes, 6212));
    // The two words are not neighbours, so one 32-bit load would not do; the word at 6222 is the
    // low half.
    EXPECT_EQ(game.words6222And6226(), word(6222) | u32{word(6226)} << 16);
    EXPECT_EQ(game.arenaRecord(), loadAt<u64>(bytes, 9028));
    EXPECT_EQ(game.arenaFlags(), loadAt<u32>(bytes, 9036));

    // Offset of the counts, offset of the item ids and number of slots, in the order of
    // InventoryKind. A slot takes one byte in each list, so the first kind's counts end at 8080 +
    // 150 = 8230, where its ids begin.
    const size_t inventories[][3] = {
        {8080, 8230, 150}, {7480, 7580, 100}, {7680, 7880, 200}, {8380, 8480, 100}, {8580, 8730, 150}};
    for (u8 kind = 0; const auto& [counts, items, size] : inventories) {
        EXPECT_EQ(game.inventoryCounts(InventoryKind{kind}).data(), &game.block()[counts]);
        EXPECT_EQ(game.inventoryItems(InventoryKind{kind}).data(), &game.block()[items]);
        // The kind advances here, in the last use of the loop body; a check added below this line
        // would see the next kind.
        EXPECT_EQ(game.inventoryItems(InventoryKind{kind++}).size(), size);
    }
}

TEST(GameState, BoundedAccessorsStoreNothingOutOfRange)
{
    GameState game;
    game.character(3).attack = 9;
    game.setCharacterFlagWord(3, 0x8000);
    const GameState before = game;
    // These are the first indices refused: 50, 19 and 10 were read in the test above. A refused
    // read answers zero.
    EXPECT_FALSE(game.gearOfCharacter(51) || game.gearHp(20) || game.gearMaxHp(20) || game.characterFlagWord(11));
    // Offset 164 is refused although the byte lies inside the block, because it belongs to the
    // next record.
    EXPECT_FALSE(game.addressedGearByte(41, 100) || game.addressedGearByte(0, 164));
    // The calls are chained with "or", so the later ones run only because each earlier one returns
    // false.
    EXPECT_FALSE(game.setGearOfCharacter(51, 1) || game.setGearHp(20, 1) || game.setCharacterFlagWord(11, 1));
    EXPECT_FALSE(game.moveCharacterRecord(3, 11) || game.moveGearRecord(20, 0));
    EXPECT_TRUE(std::ranges::equal(game.block(), before.block()));

    EXPECT_TRUE(game.moveCharacterRecord(3, 10));
    EXPECT_EQ(game.character(10).attack, 9);
    // The flag word lies outside the character record, so a move has to carry it along separately.
    EXPECT_EQ(game.characterFlagWord(10), 0x8000);
}

TEST(GameState, RemovingTheLastItemFreesItsSlot)
{
    GameState game;
    const auto items = game.inventoryItems(InventoryKind::Items);
    const auto counts = game.inventoryCounts(InventoryKind::Items);
    // Slot 0 gets the id with a count of zero, slot 1 the id with one item, and slot 2 a count
    // with id 0. Removal has to pass over slot 0 and take from slot 1.
    items[0] = items[1] = 7;
    counts[1] = 1;
    counts[2] = 3;
    EXPECT_FALSE(game.isFreeSlot(InventoryKind::Items, 1));
    EXPECT_TRUE(game.isFreeSlot(InventoryKind::Items, 2)) << "id 0 marks an empty slot too";
    EXPECT_TRUE(game.removeOneItem(InventoryKind::Items, 7));
    EXPECT_EQ(items[1], 255);
    EXPECT_TRUE(game.isFreeSlot(InventoryKind::Items, 1));
    EXPECT_FALSE(game.removeOneItem(InventoryKind::Items, 7)) << "slot 0 holds the id, but none of it";
}

TEST(GameState, EachWayToStoreThePlaceLeavesOneWord)
{
    GameState game;
    game.storeScriptPlace(1, 2, 3, 4);
    game.storeFieldPlace(5, 6, 7, 8);
    // The script form puts its second argument in the third word and leaves the fifth alone; the
    // field form leaves the third. So the 2 survives here, and the 8 survives the next call. The
    // extra parentheses keep the commas of the template arguments from splitting the macro's.
    EXPECT_EQ((peek<std::array<u16, 5>>(game, 8986)), (std::array<u16, 5>{5, 6, 2, 7, 8}));
    game.storeScriptPlace(1, 9, 3, 4);
    EXPECT_EQ((peek<std::array<u16, 5>>(game, 8986)), (std::array<u16, 5>{1, 3, 9, 4, 8}));
}

TEST(GameState, TheFourWordsAt6188AreOneValueFirstWordLowest)
{
    GameState game;
    game.setWords6188(1, 2, 3, 4);
    EXPECT_EQ(game.words6188(), 0x0004'0003'0002'0001u);
    EXPECT_EQ((peek<std::array<u16, 4>>(game, 6188)), (std::array<u16, 4>{1, 2, 3, 4}));
}

TEST(PartyOrder, OrdersOnlyThePartyItWasMadeFor)
{
    // The result names party slots, not characters: 3 sits in slot 2 and 5 in slot 0, and the
    // empty slot between them is skipped.
    EXPECT_EQ(partyOrderFor({{3, 5}, 2}, {5, 255, 3}), (PartySlots{2, 0, kNoSlot}));
    EXPECT_EQ(reorderParty({{3, 5}, 2}, {5, 255, 3}), (PartySlots{3, 5, 255}));
    // Member 9 is matched by the 2 in the order, so 4 moves ahead of it. With 3 in place of 2, the
    // order is for another party and nothing moves.
    EXPECT_EQ(reorderParty({{4, 2}, 2}, {9, 4, 255}), (PartySlots{4, 9, 255}));
    EXPECT_EQ(reorderParty({{4, 3}, 2}, {9, 4, 255}), (PartySlots{9, 4, 255}));
    EXPECT_EQ(reorderPartyByFlags({{2, 1, 0}, 3}, {0, 1, 2}, {1, 0, 1}), (PartySlots{2, 1, 0}));
    // With only 0 flagged it comes to the front, and 2 and 1 keep their order behind it. In the
    // case before, 2 was flagged and led already.
    EXPECT_EQ(reorderPartyByFlags({{2, 1, 0}, 3}, {0, 1, 2}, {1, 0, 0}), (PartySlots{0, 2, 1}));
}

TEST(PartyOrder, IsBuiltPackedAndParsed)
{
    PartyOrder order = partyOrderFromList({0, 10, 3}, Bytes{7, 3, 3});
    // The lowest byte is the count and the members follow, so 0x06000303 holds three members: 3, 0
    // and 6.
    EXPECT_EQ(packPartyOrder(order), 0x06000303u);
    EXPECT_EQ(parsePartyOrder(Bytes{3, 3, 0, 6}), order);
    order.replaceMember(0, 10);
    order.replaceMember(3, 9);
    // Character 10 is kept as 6, which is in the order already, so 0 stays. Character 9 is kept as
    // 2 and takes the place of 3.
    EXPECT_EQ(order.members, (PartySlots{2, 0, 6}));

    EXPECT_EQ(partyOrderFromList({0, 10, 3}, Bytes{0, 6}), PartyOrder{});
    // In turn: a member named twice, a count of one, a member that is not a base character, fewer
    // members than the count says, and no bytes.
    for (const Bytes& bad : {Bytes{3, 1, 1, 2}, Bytes{1, 4}, Bytes{2, 9, 1}, Bytes{3, 1, 2}, Bytes{}})
        EXPECT_EQ(parsePartyOrder(bad), PartyOrder{});
}

TEST(CharacterForms, FollowTheirSwitches)
{
    CharacterForms forms;
    EXPECT_TRUE(forms.toggle(9) && forms.toggle(1) && forms.toggle(0));
    EXPECT_FALSE(forms.toggle(5));
    EXPECT_EQ(forms.pack(), 13);
    // The low four bits of 0xFD are 13; the higher ones are ignored.
    EXPECT_EQ(CharacterForms::unpack(0xFD), forms);
    EXPECT_EQ(forms.baseCharacter(9), 2);
    EXPECT_EQ(forms.baseCharacter(10), 10);
    EXPECT_EQ(forms.portraitCharacter(16), 3);
    EXPECT_EQ(forms.variantOf(11), 1);
}

TEST(StoryRules, AClearedGameRestartsWithCharacterOneAndCanDropHim)
{
    GameState game;
    game.setJoinedCharacters(0b11001);
    game.setAvailableCharacters(0b10001);
    // All bits are set beforehand so that the values below show which are cleared: 115 goes from
    // 0xFFFF to 0x9F03.
    for (const u32 index : {42u, 100u, 102u, 115u, 116u})
        game.setVariable(index, 0xFFFF);
    game.setVariable(228, 0x0100);
    game.gear(19).maxHp = 900;
    game.applyStoryRestart();
    EXPECT_EQ(game.party(), (PartySlots{0, 1, 4}));
    EXPECT_EQ(game.placeMap(), 290);
    EXPECT_EQ(game.variable(0), 340);
    // Set whatever they held: 42 to 4, 100, 102 and 116 to 0; 115 and 228 keep bits.
    for (const auto& [index, value] :
         {std::pair{42u, 4}, {100u, 0}, {102u, 0}, {116u, 0}, {115u, 0x9F03}, {228u, 0x4100}})
        EXPECT_EQ(game.variable(index), value) << index;
    EXPECT_EQ(game.gearHp(19), 900u);
    EXPECT_EQ(game.gearOfCharacter(1), 10);

    GameState withStandIn = game;
    // Characters 0, 1, 3 and 4 are available now, so 3 can take the slot that character 1 leaves.
    // Without him the party closes up, as the second half shows.
    withStandIn.setAvailableCharacters(0b11011);
    withStandIn.dropCharacterOne();
    EXPECT_EQ(withStandIn.party(), (PartySlots{0, 3, 4}));

    game.setPartySlotInGear(2, 1);
    game.dropCharacterOne();
    EXPECT_EQ(game.party(), (PartySlots{0, 4, 255}));
    // Character 4 moves from slot 2 to slot 1, and his gear flag has to move with him.
    EXPECT_EQ(peek<PartySlots>(game, 8881), (PartySlots{0, 1, 0}));
    EXPECT_EQ(game.variable(33), 255);
    EXPECT_EQ(game.joinedCharacters(), 0b11001);
}

TEST(StoryRules, TheExtendedNewGamePlusKeepsCharacterOnePastStory297)
{
    GameState game;
    game.startKind = StartKind::NewGamePlusExtended;
    game.setJoinedCharacters(1);
    // One state serves both rounds, so 297 must come first: at 298 the fix-up adds character 1's
    // bit, which would still be there.
    for (const u16 story : {297, 298}) {
        game.setVariable(kStoryVariable, story);
        applyStartKindFourFixUp(game);
        EXPECT_EQ(game.joinedCharacters(), story == 297 ? 1 : 3);
    }
}

TEST(ProgramRequest, NamesWhatFollowsABattle)
{
    // The rows show what comes first: a movie goes before a chained battle, but outcome 2 goes
    // before the movie. Outcome 129 replaces the place with map 490, so the field follows even
    // though the old place was on the world map.
    const struct {
        u8 outcome;
        bool movie;
        u8 chained;
        u16 map;
        ProgramId next;
    } cases[] = {
        {1, true, 1, 0, ProgramId::Movie},          {33, false, 1, 0, ProgramId::Battle},
        {64, false, 0, 0x400, ProgramId::WorldMap}, {1, false, 0, 0x800, ProgramId::Field},
        {2, true, 0, 0, ProgramId::DebugMenu},      {129, false, 0, 0x400, ProgramId::Field},
    };
    for (const auto& c : cases) {
        GameState game;
        game.setPlaceMap(c.map);
        EXPECT_EQ(game.programOfPlace(), c.map ? ProgramId::WorldMap : ProgramId::Field);
        ProgramRequest request(0);
        request.chainedBattle = c.chained;
        request.afterBattle(c.outcome, c.movie, game);
        EXPECT_EQ(request.nextProgram, c.next) << int{c.outcome};
        EXPECT_EQ(request.noBattlePrepared, c.chained == 0);
        EXPECT_EQ(game.placeMap(), c.outcome == 129 ? 490 : c.map);
    }
}

TEST(ProgramRequest, StartsWithTheDiscsOpeningMovie)
{
    EXPECT_EQ(ProgramRequest(0).movieNumber, 16);
    EXPECT_EQ(ProgramRequest(1).movieNumber, 7);
    // There are sixteen battle setups, 0 to 15; a number past them gives a null result.
    EXPECT_TRUE(ProgramRequest().battleSetupAt(15));
    EXPECT_FALSE(ProgramRequest().battleSetupAt(16));
    EXPECT_EQ(programName(ProgramId{7}), "an unknown program");
}

} // namespace
} // namespace corvath::test
