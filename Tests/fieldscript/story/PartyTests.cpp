/*
 * Plays party and party movement instructions in running test fields and checks who ends up in the
 * party, which actors stand for the members and where. A test writes script lines, builds a Scene
 * from them and lets `begin`, `start` or `run` play the init scripts before the lines. Many tests
 * also change the game state by hand, and the point at which they do so decides whether the init
 * scripts or the lines are the first to see it.
 */
#include "Scene.h"
#include "field/actors/ActorSprites.h"
#include "graphics/sprite/SpriteObject.h"

namespace corvath::test {

using testing::ElementsAre;

namespace {

/// Actors 3, 4 and 5 play characters 1, 2 and 3. The party is 0, 1 and 2.
std::string members(const std::string& lastInit = "")
{
    std::string text;
    // For actor 5 this gives SetPartyCharacter #3, then `lastInit`, then End, so the extra lines
    // run in his init script after he has been tied to his character.
    for (const int actor : {3, 4, 5}) {
        const std::string name = "actor " + std::to_string(actor);
        text += name + " script 0:\nSetPartyCharacter #" + std::to_string(actor - 2) + "\n" +
                (actor == 5 ? lastInit : "") + "\nEnd\n" + name + " script 1:\nPlayerControl\n";
    }
    return text;
}

} // namespace

TEST(PartyInstructions, CloseUpBehindALeaderWhoLeavesAndBringANewMemberIn)
{
    // Removing 253 takes out character 0, who leads: 0, 1, 2 closes up to 1, 2, and character 3
    // fills the free slot. The place at 900 lies far from the others, so the newcomer can share
    // the leader's position only by being moved there.
    Scene scene("PartyRemove 253\nPartyAdd 3\nPartyAddWait", members(), {.places = {{5, {900, 0, 900}}}});
    ASSERT_OK(scene.begin());
    EXPECT_THAT(scene.state().party.partySlots, ElementsAre(1, 3, 4));
    EXPECT_TRUE(scene.actor(5).flags.has(ActorFlag::Removed));
    ASSERT_OK(scene.play());

    EXPECT_THAT(scene.state().party.partySlots, ElementsAre(3, 4, 5));
    EXPECT_THAT(scene.gameState().party(), ElementsAre(1, 2, 3));
    EXPECT_THAT(scene.partySprites.fileNumbers, ElementsAre(1, 2, 3));
    // Each character has one bit: character 3 is 1 << 3 = 8. The shift binds tighter than the &.
    EXPECT_TRUE(scene.gameState().joinedCharacters() & 1 << 3);
    EXPECT_TRUE(scene.actor(1).flags.has(ActorFlag::Removed));
    EXPECT_EQ(scene.actor(4).sprite.number, 1);
    EXPECT_EQ(scene.actor(5).position, scene.actor(3).position);

    ASSERT_OK(scene.step(10, PadButton::Up));
    EXPECT_NE(scene.actor(3).wholePosition(), LongVector{});
    EXPECT_EQ(scene.actor(1).wholePosition(), LongVector{});
}

// An actor who plays a character outside the party rests from that instruction on, his init script with him.
TEST(PartyInstructions, RestAnActorWhoseCharacterIsNotInTheParty)
{
    // The extra line follows SetPartyCharacter #3 in actor 5's init script. Character 3 is outside
    // the party, so the script stops there and var[400] keeps its 0.
    Scene scene("", members("SetVarTrue var[400]"));
    ASSERT_OK(scene.begin());
    EXPECT_EQ(scene.results(1), std::vector<s16>{0});
    const FieldActor& absent = scene.actor(5);
    EXPECT_TRUE(absent.flags.has(ActorFlag::Paused));
    EXPECT_TRUE(absent.flags.has(ActorFlag::Removed));
    EXPECT_EQ(std::tuple(absent.sprite.number, absent.sprite.source), std::tuple(0, 0));
}

TEST(PartyInstructions, SkipAJoinThatNeedsNoLoading)
{
    Scene scene("PartyAdd 1\nPartyAddWait\nJoinParty #5\nPartyAddWait\nJoinParty #255\nPartyAddWait\nPartyRemove 5");
    // `run` gives no error when the lines still wait after its ticks, so the check of `ended` is
    // what proves that no PartyAddWait got stuck.
    ASSERT_OK(scene.run());
    EXPECT_TRUE(scene.ended());
    EXPECT_THAT(scene.state().party.partyCharacters, ElementsAre(0, 1, 2));
    EXPECT_TRUE(scene.gameState().joinedCharacters() & 1 << 5);
}

TEST(PartyInstructions, SurviveANewMemberWhoAwaitsHisOwnJoin)
{
    // Two scripts wait for the same join here: the scene's lines and the init script of the actor
    // who joins.
    Scene scene("PartyRemove 2\nPartyAdd 3\nPartyAddWait", members("PartyAddWait"));
    ASSERT_OK(scene.run());
    EXPECT_THAT(scene.state().party.partySlots, ElementsAre(1, 3, 5));
}

TEST(PartyInstructions, StopWhenNoActorPlaysTheMemberWhoJoinsARunningMap)
{
    Scene scene("PartyRemove 2\nPartyAdd 3\nPartyAddWait");
    ASSERT_OK(scene.begin());
    // The number of actors is one past the last actor's number, and the fault names it as the
    // actor that was looked for.
    const u32 actorCount = static_cast<u32>(scene.state().actors.size());
    EXPECT_THAT(scene.runScripts().error(),
                testing::EndsWith(describeFieldFault(scene.state(), FieldFault::NoSuchActor, actorCount)));
    EXPECT_TRUE(scene.state().party.partyChanging);
}

TEST(PartyInstructions, MoveTheRidingBytesWithTheMembers)
{
    // Slot 2 alone rides at first: 0, 0, 1. Closing up copies bytes downwards, so a removal in an
    // init script can leave the last byte standing (0, 1, 1), while a removal of the same member
    // on the running map clears it (0, 1, 0).
    const struct {
        const char *init, *lines;
        PartySlots characters, riding;
    } cases[] = {
        {"PartyRemove 0", "", {1, 2, 255}, {0, 1, 1}},
        {"PartyRemove 1", "", {0, 2, 255}, {0, 1, 0}},
        {"", "PartyRemove 0", {1, 2, 255}, {0, 1, 0}},
    };
    for (const auto& [init, lines, characters, riding] : cases) {
        Scene scene(lines, members() + "actor 0 script 0:\n" + init + "\nEnd");
        // This must come before `run`, because two of the cases remove a member in an init script.
        scene.gameState().setPartySlotInGear(2, 1);
        ASSERT_OK(scene.run());
        EXPECT_EQ(scene.state().party.partyCharacters, characters) << init << lines;
        for (u32 slot = 0; slot < kPartySize; ++slot)
            EXPECT_EQ(scene.gameState().partySlotInGear(slot), riding[slot]) << init << lines << slot;
    }
}

// The parking place's word holds the map in its low bits and the layer above them; a layer that the map lacks becomes
// its first. A member without a gear leaves the actor the default sprite where it stood, whatever the place says.
TEST(PartyInstructions, ShowAGearOnlyWhereItWasParked)
{
    struct Case {
        u16 mapWord;
        u8 gear;
        bool hidden;
        s32 x;
    };
    // Map 1 is the one being played. Word 1 | 3 << 14 is map 1 with layer 3, which becomes layer
    // 0; word 2 hides the actor at x 0; without a gear x stays 200, the place that `mapOf` gives
    // actor 2.
    for (const Case c : {Case{1, 4, false, -80}, {1 | 3 << 14, 4, false, -80}, {2, 4, true, 0}, {1, 255, false, 200}}) {
        SCOPED_TRACE(testing::Message() << c.mapWord << " " << int{c.gear});
        Scene scene("ParkedGear #7");
        ASSERT_OK(scene.begin());
        // Operand 7 leads to entry 2 throughout: the gear of character 2, the parking variables of
        // 2 and `parkedGearActors[2]`.
        scene.gameState().setGearOfCharacter(2, c.gear);
        ScriptVariables& variables = scene.state().variables;
        variables.parkedGear(2, FieldVariable::ParkedGearMap) = c.mapWord;
        // The variables hold 16 bits, so -80 is stored as 65456 and has to come back with its
        // sign.
        variables.parkedGear(2, FieldVariable::ParkedGearX) = static_cast<u16>(-80);
        ASSERT_OK(scene.runScripts());
        EXPECT_EQ(scene.state().party.parkedGearActors[2], Scene::kPlayer);
        EXPECT_EQ(scene.state().actorSlots[Scene::kPlayer].isHidden(), c.hidden);
        const FieldActor& gear = scene.player();
        EXPECT_EQ(gear.x(), c.x);
        EXPECT_EQ(gear.walkmeshLayer, 0);
        EXPECT_TRUE(gear.flags.has(ActorFlag::NoShadow));
        // Masking with the sprite kinds as well makes the comparison demand two things: the three
        // flags are set, and no further sprite kind flag is.
        const ActorFlags stands{ActorFlag::TalkOff, ActorFlag::AlwaysActive, ActorFlag::PartyCharacter};
        EXPECT_EQ((gear.flags & (stands | kSpriteKindFlags)) == stands, c.gear != 255);
    }
}

TEST(PartyInstructions, ShowAPilotAsAMapSpriteAndARiderAsHisGear)
{
    for (const u8 riding : {0, 1}) {
        Scene scene("", "actor 0 script 0:\nGearMode 1\nParkedGear #0\nEnd");
        // The init script of actor 0 reads the gear and the riding byte, so both are set before
        // `start`.
        scene.gameState().setGearOfCharacter(0, 4);
        scene.gameState().setPartySlotInGear(0, riding);
        ASSERT_OK(scene.start());
        EXPECT_TRUE(scene.state().map.isGearMap());
        EXPECT_EQ(scene.partySprites.mode, PartySpriteMode::InGears);
        EXPECT_EQ(scene.leader().sprite.kind, SpriteSource::Map);
        EXPECT_EQ(scene.leader().flags.has(ActorFlag::RidingGear), riding);
        EXPECT_EQ(actorSpriteObject(scene.state(), 1)->primaryFile == &scene.partySprites.slots[0], riding);
    }
}

TEST(PartyInstructions, ReadASpritesSignalOnceUnlessItIsOne)
{
    for (const s16 signal : {1, 5}) {
        // Both reads share var[402] but have a result of their own. Signal 5 gives 5 and then 0,
        // as the first read clears it; signal 1 stays and gives 1 twice.
        Scene scene("GetPartySpriteSignal var[400] var[402] #0\nGetPartySpriteSignal var[404] var[402] #0");
        ASSERT_OK(scene.begin());
        actorSpriteObject(scene.state(), 1)->ownerValue = signal;
        ASSERT_OK(scene.runScripts());
        EXPECT_THAT(scene.results(3), ElementsAre(signal, 1, signal == 1));
    }
}

TEST(PartyMovementInstructions, WalkEachMemberToHisPlaceAndGatherThemAgain)
{
    // The operands are an x and z for each member, then a direction for each. The wait after
    // var[400] leaves two frames' room to look at the places before the members are gathered.
    Scene scene(R"(
        DisableControls
        PartyWalkTo #-100 #0 #0 #150 #-60 #-90 #2 #4 #255
        SetVarTrue var[400]
        Wait #2
        SnapPartyGather
        PartyGather)",
                members());
    ASSERT_OK(scene.begin());
    // The limit turns a walk that never ends into failed expectations instead of a test that
    // hangs.
    for (int frame = 0; frame < 200 && !scene.variable(0x400); ++frame)
        ASSERT_OK(scene.step());
    EXPECT_EQ(scene.actor(1).wholePosition(), (LongVector{-100, 0, 0}));
    EXPECT_EQ(scene.actor(3).wholePosition(), (LongVector{0, 0, 150}));
    EXPECT_EQ(scene.actor(4).wholePosition(), (LongVector{-60, 0, -90}));
    EXPECT_EQ(scene.actor(3).facing, 1024 | kStandStill);

    ASSERT_OK(scene.step(4));
    EXPECT_TRUE(scene.ended());
    // The friends come to the leader, who stays where he is, and the trail starts again from him.
    EXPECT_EQ(scene.actor(1).wholePosition(), (LongVector{-100, 0, 0}));
    EXPECT_EQ(scene.actor(3).position, scene.actor(1).position);
    EXPECT_EQ(scene.actor(4).position, scene.actor(1).position);
    EXPECT_EQ(scene.state().trail.entries[16].position, (ShortVector{-100, 0, 0}));
    EXPECT_FALSE(scene.state().party.followersOff);
    EXPECT_EQ(scene.state().party.snapParty, 0);
}

TEST(PartyMovementInstructions, LetTheFollowersGoOnAgainFromWhereTheLeaderStands)
{
    Scene scene("PartyFollowTight\nPartyFollowReset", members());
    ASSERT_OK(scene.begin());
    FieldState& state = scene.state();
    // The state is spoilt by hand, so that the reset has flags, a write position and a trail to
    // put right.
    state.party.partyActorsPaused = state.party.followersOff = true;
    state.trail.trailWrite = 9;
    ASSERT_OK(scene.runScripts());
    EXPECT_FALSE(state.party.followTight);
    EXPECT_FALSE(state.party.partyActorsPaused);
    EXPECT_FALSE(state.party.followersOff);
    EXPECT_EQ(state.trail.trailWrite, 0u);
    for (const TrailEntry& entry : state.trail.entries)
        EXPECT_EQ(entry.position, toShortVector(scene.actor(1).wholePosition()));
}

TEST(PartyMovementInstructions, DecideWhomThePadMoves)
{
    const struct {
        const char* lines;
        bool leaderMoves, otherMoves;
    } cases[] = {
        {"DisableControls", false, false},
        {"DisableControls\nEnableControls", true, false},
        {"SetPadMask 0x0FFF", false, false},
        {"SetPlayerActor self", false, true},
    };
    for (const auto& [lines, leaderMoves, otherMoves] : cases) {
        Scene scene(lines, "actor 2 script 1:\nPlayerControl");
        ASSERT_OK(scene.run());
        // The positions are taken after the lines have run, so that nothing but the ten frames
        // with Up held can make a difference.
        const LongVector leader = scene.actor(1).position, other = scene.player().position;
        ASSERT_OK(scene.step(10, PadButton::Up));
        EXPECT_EQ(scene.actor(1).position != leader, leaderMoves) << lines;
        EXPECT_EQ(scene.player().position != other, otherMoves) << lines;
    }
}

} // namespace corvath::test
