/*
 * Provokes faults in the story instructions and compares the end of the error with the text that
 * describeFieldFault builds for the expected fault and argument. Each case gets a Scene or
 * RunningField of its own, because a fault stops the field. With a Scene the order matters: begin
 * enters the map, the test then changes the state or cuts a link, and runScripts runs the lines.
 */
#include "Scene.h"

namespace corvath::test {

TEST(StoryInstructions, StopTheFieldWithTheirFaults)
{
    using enum FieldFault;
    // The argument is signed and wide so that a case can state -1 or 0xFFFF as the script means
    // it; the cast below turns -1 into 0xFFFFFFFF. Some arguments are derived: item 0x500 reports
    // its high byte 5, flag 0x8010 reports word 0x801, sixteen flags to a word. A ScrollerSize
    // argument has the fifth operand in its upper half and the third in its lower. In the
    // four-scroll case, 32767 + 32767 + 1 bands make exactly 65,535, so the fourth scroll is the
    // one that faults.
    const struct {
        std::string lines;
        FieldFault fault;
        s64 argument;
    } cases[] = {
        {"data 35 00 04 FF FF 00", BadVariable, 0xFFFF},
        {"SetFlag 0x8010", BadVariable, 0x801},
        {"ReadScriptWord 0xFFFF var[400] #0 0", ReadPastBytecode, 0xFFFF},
        {"StartScript actor40 script5@2", NoSuchActor, 40},
        {"MessageAtActorPortrait actor40 msg0 0", NoSuchActor, 40},
        {"SetPlayerActor actor40", NoSuchActor, 40},
        {"GetItemCount #0x500 var[400]", IndexPastTable, 5},
        {"TakeItem var[400]", IndexPastTable, -1},
        {"SetModelPartValue #32 #1", IndexPastTable, 32},
        {"SetModelPartValue var[400] #1", IndexPastTable, -1},
        {"SkyboxParams 0 0 0 0 0 3 0", IndexPastTable, 3},
        {"SetLightDirection #10 #0 #0 #0", IndexPastTable, 10},
        {"SetLightColor #-17 #0 #0 #0", IndexPastTable, -17},
        {"SetLineScrollSpeed #32 #0 0", IndexPastTable, 32},
        {"SetLineScrollSpeed #0 var[400] 0", IndexPastTable, -1},
        {"ParticleEmitter #11 #0 #0 #0", IndexPastTable, 11},
        {"SetSoundChannelPan #0 #8", IndexPastTable, 8},
        {"VramRowFade 0 #0 var[400]", IndexPastTable, -1},
        {"JoinParty #256", IndexPastTable, 256},
        {"ParkedGear var[400]", IndexPastTable, -1},
        {"LeaveGear 3", IndexPastTable, 3},
        {"GetPartySpriteSignal var[400] var[402] #3", IndexPastTable, 3},
        {"PartyWalkTo #0 #0 #0 #0 #0 #0 #16 #0 #0", IndexPastTable, 16},
        {"PartyRemove 2\nPartyAdd 200\nPartyAddWait", PartySpriteUnreadable, 205},
        {"MusicVolume #0 #0", NoMusic, 0},
        {"SetWalkmeshLayer 3", NoSuchLayer, 3},
        {"SetModel #9", NoSuchSprite, 9},
        {"LoadExtAnim #6", NoSuchSprite, 1920},
        {"SetGearModel #0\nSetGearModel #0\nSetGearModel #0\nSetGearModel #0\nSetGearModel #0", GearSlotPastFour, 4},
        {"CreateLineScroll 0 0 0 8 2 0 0 0", ScrollerSize, 2 << 16},
        // Past 65,535 bands in all the band buffer cannot be allocated.
        {"CreateLineScroll 0 0 16 8 32767 0 0 0\nCreateLineScroll 0 0 16 8 32767 0 0 0\n"
         "CreateLineScroll 0 0 16 8 1 0 0 0\nCreateLineScroll 0 0 16 8 1 0 0 0",
         ScrollerSize, 1 << 16 | 16},
        {"ScrollModelUV 1 1", ModelNotFlatTextured, 2},
        {"ShowCockpitHud", ImageUnreadable, 170},
        {"LoadTim 1 0 #0 #0 #0", ImageNotHeld, 0},
        {"VramRowFade 0 #0 #4\nVramRowFade 1 #4 #0", ImageNotHeld, 4},
        {"ScreenMarker 3 #1 #0 #0 #0", MarkerMisuse, 1},
        {"ScreenMarker 0\nScreenMarker 1 #33 #0 #0 #0", MarkerMisuse, 33},
        {"ScreenMarker 0\nScreenMarker 3 #33 #0 #0 #0", MarkerMisuse, 33},
        {"ScreenMarker 3 #0 #0 #0 #0", MarkerMisuse, 0},
        {"ScreenMarker 0\nScreenMarker 1 #2 #0 #0 #0\nScreenMarker 1 #2 #0 #0 #0", MarkerMisuse, 2},
        {"LoadSoundBank 0 #2 #0", SoundBankSlot, 2},
    };
    for (const auto& [lines, fault, argument] : cases) {
        Scene scene(lines);
        ASSERT_OK(scene.begin());
        // Read as a signed word this is -1, the index that the cases with var[400] expect in their
        // fault.
        scene.variable(0x400) = 0xFFFF;
        scene.state().actorSlots[Scene::kPlayer].status.set(SlotFlag::PartAnimated);
        scene.state().links.notices = nullptr;
        // The error starts with the map, the actor, the pc and the opcode, so just its end is
        // compared.
        EXPECT_THAT(scene.runScripts().error(),
                    testing::EndsWith(describeFieldFault(scene.state(), fault, static_cast<u32>(argument))))
            << lines;
    }
}

TEST(StoryInstructions, StopTheFieldWhenAServiceTheyNeedIsMissing)
{
    using enum FieldFault;
    // The lambdas capture nothing, so they convert to the plain function pointer. Cutting the same
    // link gives two different faults: SetModel reports the missing sprite system, SetTextureSlots
    // an actor without a sprite.
    const struct {
        const char* lines;
        void (*cut)(FieldLinks&);
        FieldFault fault;
        u32 argument;
    } cases[] = {
        {"GetItemCount #1 var[400]", [](FieldLinks& links) { links.gameState = nullptr; }, NoGameState, 0},
        {"SetModel #0", [](FieldLinks& links) { links.spriteSystem = nullptr; }, NoSpriteSystem, Scene::kPlayer},
        {"SetTextureSlots #0 #0", [](FieldLinks& links) { links.spriteSystem = nullptr; }, ActorWithoutSprite,
         Scene::kPlayer},
        {"PartyAdd 5", [](FieldLinks& links) { links.partySpriteFiles = nullptr; }, NoPartySpriteFiles, 0},
    };
    for (const auto& [lines, cut, fault, argument] : cases) {
        Scene scene(lines);
        ASSERT_OK(scene.begin());
        // The link is cut after begin, so the map is entered with its services in place and the
        // fault comes from the tested line.
        cut(scene.state().links);
        EXPECT_THAT(scene.runScripts().error(), testing::EndsWith(describeFieldFault(scene.state(), fault, argument)))
            << lines;
    }
}

TEST(StoryInstructions, ReadNothingOutsideTheBytecode)
{
    // The first looks nine bytes back for its target, the second ahead for its file.
    for (const std::string line : {"MoveTo 1", "LoadTim 0"}) {
        // No End is added, so the line is the last thing in the bytecode and reading ahead runs
        // off it. It also stands close enough to the start for nine bytes back to fall before
        // offset 0. The script is an init, so the fault surfaces from enter.
        RunningField field({.script = "actor 0 script 0:\nSetModel #0\n" + line});
        EXPECT_THAT(field.enter().error(), testing::HasSubstr("it reads the bytecode at")) << line;
    }
}

} // namespace corvath::test
