/*
 * Checks branches, calls, waits, arithmetic, and the party and setting instructions by running
 * short scripts. Most cases are a script and the numbers expected in the variables from 0x400 up.
 * asking wraps a condition so that var[400] ends as 1 when it holds and 0 when it does not. Where
 * the outcome is kept in the game's records or the field's state, the test loads the script on a
 * stage, runs it and reads those directly.
 */
#include "Stage.h"

namespace corvath::test {

TEST(FlowInstructions, IfHasSixteenComparisons)
{
    // Whether each holds for (1, 2), (2, 2), (6, 2) and (0, 0).
    const std::pair<const char*, std::string_view> tests[] = {
        {"==", "0101"},     {"!=", "1010"},     {">", "0010"},      {"<", "1000"},
        {">=", "0111"},     {"<=", "1101"},     {"&", "0110"},      {"test7", "1010"},
        {"|", "1110"},      {"test9", "0110"},  {"~&", "1000"},     {"test11", "0000"},
        {"test12", "0000"}, {"test13", "0000"}, {"test14", "0000"}, {"test15", "0000"},
    };
    Stage stage;
    // Each digit is one pair of operands, in the order of the loop below. For ~& the bits of b
    // that a lacks count: 1 and 2 give 2, so it holds, while 6 and 2 give 0. test7 behaves like !=
    // and test9 like &, and tests 11 to 15 never hold.
    for (const auto& [test, expected] : tests) {
        std::string found;
        for (const auto& [a, b] : {std::pair{1, 2}, {2, 2}, {6, 2}, {0, 0}}) {
            // The operands are constants, so no variable's signedness plays a part in this table.
            stage.load(asking(concat("If #", a, " ", test, " #", b, " else")));
            ASSERT_OK(stage.run());
            found += concat(stage.variable(0x400));
        }
        EXPECT_EQ(found, expected) << test;
    }
}

TEST(FlowInstructions, BranchAndCall)
{
    // var[7FE] is unsigned, var[7FC] is not.
    const std::string minusFive = "SetVar var[7FE] #-5\nSetVar var[7FC] #-5\n";
    // An unsigned variable on either side makes the comparison unsigned in 16 bits. var[7FE] holds
    // 65531, which is not below 3; #-1 counts as 65535 against it and is greater; and -5 in
    // var[7FC] equals it. In the JumpTable case index 2 skips two IncVars of three bytes each. The
    // script that calls itself shows the limit on nesting: the variable stops at 5.
    expectResults({
        {minusFive + asking("If var[7FC] < #3 else"), {1}},
        {minusFive + asking("If var[7FE] < #3 else"), {0}},
        {minusFive + asking("If #-1 > var[7FE] else"), {1}},
        {minusFive + asking("If var[7FC] == var[7FE] else"), {1}},
        {"If #1 != #2 else no flags=0x20\nSetVarTrue var[400]\nno:", {0}},
        {"SetAcc #4\n" + asking("IfAccLess #5"), {1}},
        {"SetAcc #4\n" + asking("IfAccGreater #5"), {0}},
        {"JumpTable #2\nIncVar var[400]\nIncVar var[402]\nIncVar var[404]", {0, 0, 1}},
        {"CallSkip2 sub 0\nIncVar var[400]\nReturn\nsub:\nIncVar var[402]\nReturn", {1, 1}},
        {"deeper:\nIncVar var[400]\nCall deeper", {5}},
        {"EndExt\nIncVar var[400]", {0}},
        {asking("IfLeaderInArea 0"), {1}},
        {asking("IfLeaderInAreaHeight 0"), {1}},
        {"CallIfLeaderInArea 0 sub\nIncVar var[400]\nEnd\nsub:\nIncVar var[402]\nReturn", {1, 1}},
        {asking("IfActorWalkmesh party0 #0"), {1}},
        {asking("IfActorWalkmesh party2 #0"), {0}},
        {asking("IfActorFloorAttr self #1"), {0}},
        {asking("IfButtonsEqual 0"), {1}},
        {asking("IfButtonHeld 0x20"), {0}},
    });
}

TEST(FlowInstructions, AWaitCountsModulo256)
{
    Stage stage;
    // A wait ends 2 frames after its count, and only the low byte counts: 257 acts as 1 and takes
    // 3 frames, 256 acts as 0 and takes 2.
    for (const auto& [ticks, frames] : {std::pair{3, 5}, {257, 3}, {256, 2}}) {
        stage.load(concat("Wait #", ticks));
        EXPECT_EQ(stage.play(), frames) << ticks;
    }
}

TEST(AngleInstructions, ComputeAsTheConsoleDoes)
{
    // A full turn is 4096. From 4000 toward 100 is 196 the short way: a step of 100 gives 4100 -
    // 4096 = 4, and a step of 200 would pass the goal, so it stops at 100. Sides 2, 3 and 6 give
    // the distance 7. In the last case 100 * 3 / 4 is 75, and the zero divisor gives -1 instead of
    // a fault.
    expectResults({
        {"Sin var[400] #1024 #100\nCos var[402] #2048 #100\nAtan2 var[404] #-5 #0", {100, -100, -1024}},
        {"TurnAngleToward var[400] #4000 #100 #100\nTurnAngleToward var[402] #4000 #100 #200", {4, 100}},
        {"Distance2D var[400] #1 #2 #4 #6\nDistance3D var[402] #1 #1 #1 #3 #4 #7", {5, 7}},
        {"ScaleRatio2 #100 #7 #4 #0 #3 #5 var[400] var[402]", {75, -1}},
    });
}

TEST(PartyInstructions, ChangeTheCharactersRecords)
{
    // Damage and drain leave 1 point, so recovering 5 HP gives 6 and 2 EP gives 3. Character 9
    // also answers for 41, which is 9 + 32, while setting 20 has no effect.
    expectResults({
        {"DamagePartyHP #30000\nGetPartyHP var[400] 0\nRecoverPartyHP #5 flags=1\nGetPartyHP var[402] 0\nGetPartyHP "
         "var[404] 1",
         {1, 6, 1}},
        {"DrainPartyEP #30000\nRecoverPartyEP #2\nGetPartyEP var[400] 0", {3}},
        {"SetCharacterGear #0 #10\nGetCharacterGear #253 var[400]\nGetCharacterGear #252 var[402]", {2, 255}},
        {"SetCharacterWeight #250 #0\nGetCharacterWeight var[400] #253\nGetOwnPartySlot var[402]", {250, 255}},
        {"SetCharacterAvailable 9\n" + asking("IfCharacterAvailable 41"), {1}},
        {"SetCharacterAvailable 20\n" + asking("IfCharacterAvailable 20"), {0}},
        {asking("IfCharacterInParty 7"), {0}},
    });

    Stage stage;
    GameState& game = stage.kernel.gameState;
    // With this setting off, RecoverPartyHP #2 adds to EP: HP stays at 1 and EP goes from 1 to 3.
    stage.settings.fix.field.recoverPartyHpHealsHp = false;
    stage.load("DamagePartyHP #30000\nDrainPartyEP #30000\nRecoverPartyHP #2\nSetCharacterGear #0 #3\nSubGearHP #30000 "
               "flags=1\n"
               "CopyCharacter #2 #9\nSetCharacterLocked 0 #4\nSetSlotInGear #9");
    ASSERT_OK(stage.run());
    EXPECT_EQ(game.characterStat(0, CharacterStat::Hp), 1);
    EXPECT_EQ(game.characterStat(0, CharacterStat::Ep), 3);
    EXPECT_EQ(game.gearHp(3), 1U);
    EXPECT_TRUE(game.progressFlags() & 0x2000);
    // One bit for each character: 0x10 is 1 << 4, for character 4.
    EXPECT_TRUE(game.lockedCharacters() & 0x10);
    EXPECT_EQ(game.partySlotInGear(2), 1);
}

TEST(SettingInstructions, StoreWhatTheFieldReads)
{
    Stage stage;
    stage.load("SetEncounterRate #600 #40\nSetWalkAttrByte 0 3 #255\nSetWalkAttrByte 0 0 #0x123\nSetMenuParam "
               "0\nDisablePlayer");
    // The pending battle is what holds the last instruction. It must be set after load and before
    // run.
    stage.state().departures.battlePending = true;
    ASSERT_OK(stage.run());
    EXPECT_EQ(stage.state().encounter.count, 32);
    // 255 goes into the top byte. The write at index 0 takes all of 0x123, not only its low byte,
    // and must leave the top byte as it was.
    EXPECT_EQ(stage.state().map.walkmesh->attributeWords[0], 0xFF000123);
    EXPECT_EQ(stage.state().menu.mainMenuArg, 1);
    EXPECT_EQ(stage.state().control.exitArea, -1);
    // The pc still points at DisablePlayer, so all the instructions before it were carried out.
    EXPECT_EQ(stage.player().pc, 19) << "it waits on DisablePlayer for the battle";
}

} // namespace corvath::test
