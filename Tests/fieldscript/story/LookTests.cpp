// The instructions that change what is seen: actors' looks, particles, pictures and the scene.
#include "Formats/MdlWriter.h"
#include "Formats/MeshBuilder.h"
#include "Formats/TimWriter.h"
#include "Scene.h"
#include "disc/files/GameDirectories.h"
#include "field/actors/ActorSprites.h"
#include "field/effects/FieldEffects.h"
#include "graphics/sprite/SpriteObject.h"

namespace corvath::test {

using testing::ElementsAre;
using testing::FieldsAre;

TEST(AppearanceInstructions, TurnScaleAndTintAnActor)
{
    Scene scene(R"(
        SetModelRotation #1536 1
        RotateActor 3 self #512
        SetScaleXYZ #8192 #4096 #2048
        SetModelPartValue #99 #1
        SetTint 2 #1 #2 #0x103
        SetScale #2048
        SetScaleXYZ #8192 #4096 #2048
        HideSprite party2)");
    ASSERT_OK(scene.run());
    EXPECT_TRUE(scene.ended());
    // 4096 stands for one, so this is a quarter turn about the vertical axis with each column
    // stretched by its own factor: 8192 doubles the first, 4096 leaves the second and 2048 halves
    // the third. They are the factors of the last SetScaleXYZ, which comes after SetScale.
    EXPECT_THAT(scene.state().actorSlots[Scene::kPlayer].base.m,
                ElementsAre(MatrixRow{0, 0, 2048}, MatrixRow{0, 4096, 0}, MatrixRow{-8192, 0, 0}));
    EXPECT_EQ(actorSpriteObject(scene.state(), Scene::kPlayer)->scale, 3072);
    // The tint lands on the second colour alone and the first stays neutral. The blue operand
    // 0x103 comes out as 3, so just its low byte counts.
    EXPECT_THAT(scene.player().colour, ElementsAre(kNeutralColour, Rgb{1, 2, 3}));
}

TEST(BodyInstructions, GiveSpritesGearSlotsAndExtraAnimations)
{
    sample::DiscBuilder disc = fieldDisc({Scene::mapOf(R"(
        SetGearModel #3
        SetGearModel #5
        SetSprite #2 #1
        SetTextureSlots2 #0x21 #16 #0x13 #4
        LoadExtAnim #6
        LoadExtAnimWait
        PlayExtAnim 0
        LoadExtAnim #6
        LoadExtAnim #6)")});
    disc.addFile(kFieldDirectory, 1920, testSpriteFile());
    Scene scene(disc);
    ASSERT_OK(scene.run());
    EXPECT_FALSE(scene.ended());
    // The operands 3 and 5 are held doubled, as 6 and 10. The second SetGearModel takes the next
    // slot instead of replacing the first, which is why the actor ends up with slot 1.
    EXPECT_THAT(scene.state().gears.gearSlotModel, ElementsAre(6, 10, 0, 0));
    EXPECT_EQ(scene.player().gearSlot, 1);
    // Sprite 2 is held with the bit 0x80 set beside its number.
    EXPECT_EQ(scene.player().sprite.source, 0x82);
    EXPECT_EQ(scene.player().sprite.imageRow, 16);
    EXPECT_EQ(scene.player().scriptAnimation, -1);
    const SpriteObject& sprite = *actorSpriteObject(scene.state(), Scene::kPlayer);
    // Each pair of operands is a page and a row. The page's low digit counts 64 across and its
    // high digit 256 down, with the row added: 0x21 and 16 give 1 * 64 = 64 and 2 * 256 + 16 =
    // 528, while 0x13 and 4 give 3 * 64 = 192 and 256 + 4 = 260.
    EXPECT_THAT(sprite.textureSlots[1], FieldsAre(64, 528));
    EXPECT_THAT(sprite.textureSlots[2], FieldsAre(192, 260));
    EXPECT_NE(sprite.alternativeFile, nullptr);
}

// The instructions build up one effect step by step, and the numbers are mostly distinct so that
// an operand stored in the wrong field shows up.
TEST(ParticleInstructions, ComposeAndSpawnAnEffect)
{
    Scene scene(R"(
        ParticleBegin party0 #2 #1 #7
        ParticleEmitter #1 #12 #3 #40
        ParticlePosition #1 #2 #3 #4 #5 #6
        ParticleMotion #-9 #1 #2 #3 #20 #30
        ParticleLife #2 #25 #6 #1 #3
        ParticleBlend #1 #1 #0
        ParticleSpawnShape #1 0 0
        ParticleColor #1 #2 #3 #-1 #-2 #-3
        ParticleFacingOffsets2 #1 #2 #3 #4 #5 #6 #7 #8
        ParticleEmitter #9 #12 #3 #40
        ParticleSize #1 #1 #1 #1
        ParticleSpawn
        ParticlePreset 1 #0 #39 #0)");
    ASSERT_OK(scene.run());
    ASSERT_TRUE(scene.ended());
    const EffectSlot& slot = scene.state().effects->slots[0];
    EXPECT_EQ(slot.owner, Scene::kPlayer);
    const EffectTrack& track = slot.tracks[1];
    EXPECT_EQ(std::tuple(track.owner, track.count, track.delay, track.emissionTime), std::tuple(1, 12, 3, 40));
    EXPECT_EQ(std::tuple(track.stagger, track.particleLife, track.picture, track.joint), std::tuple(2, 25, 6, 7));
    // The aim is the second triple of ParticlePosition, so its y is the fifth operand, 5.
    EXPECT_EQ(std::tuple(track.speed, track.aim.y, track.speedSpread, track.size.x), std::tuple(-9, 5, 30, 456));
    EXPECT_EQ(track.flags, 0x1A7);
    EXPECT_THAT(track.colourStep, ElementsAre(-1, -2, -3));
    // The fourth pair, 7 and 8, lands at index 7 and not 3: this instruction reaches the upper
    // entries of the table.
    EXPECT_THAT(track.facingOffsets[7], FieldsAre(7, 8));
    // The spawned effect still holds slot 0, so the preset goes into slot 1.
    EXPECT_EQ(scene.state().effects->slots[1].tracks[0].joint, 32);
}

TEST(ParticleInstructions, EachButThePresetLetsTheRunGoFourFurther)
{
    // A run of eight instructions: eight that add four each leave room for the ninth in the same tick.
    for (const auto& [instruction, ranInFirstTick] :
         {std::pair{"ParticleStop 0", true}, {"ParticleSpawn", true}, {"ParticlePreset 0", false}}) {
        std::string lines;
        for (int i = 0; i < 8; ++i)
            lines += concat(instruction, "\n");
        // The ninth line leaves a mark that tells whether the run got that far.
        Scene scene(lines + "SetVarTrue var[400]");
        ASSERT_OK(scene.begin());
        // Just one tick may run here, as a second would let the presets reach the mark too and
        // hide the difference.
        ASSERT_OK(scene.runScripts(1));
        EXPECT_THAT(scene.results(1), ElementsAre(ranInFirstTick ? 1 : 0)) << instruction;
    }
}

TEST(PictureInstructions, UploadTheFileThatTheNextInstructionNames)
{
    sample::DiscBuilder disc = fieldDisc({Scene::mapOf(R"(
        LoadTim 0
        LoadTim 1 5 #320 #16 #3 flags=0x80
        LoadTim 1 5 #704 #256 #255 flags=0x80
        LoadTim 2
        VramBackup 1
        ShowCockpitHud)")});
    const Bytes tim = sample::writeTim(sample::IndexedPicture(8, 4, std::vector<Colour15>(16)), 0, 0, {16, 500});
    disc.addFile(kFieldDirectory, 2048, tim);
    disc.addFile(kFieldDirectory, 170, tim);
    Scene scene(disc);
    ASSERT_OK(scene.begin());
    // Drops what was queued while the map was entered, so that the list below holds the script's
    // own requests.
    scene.state().vramRequests.resetFrame();
    ASSERT_OK(scene.runScripts());

    using enum VramRequestKind;
    std::vector<std::tuple<VramRequestKind, s32, s32>> asked;
    for (const VramRequest& request : scene.state().vramRequests.requests)
        asked.emplace_back(request.kind, request.rect.x, request.rect.y);
    // Colours are queued ahead of their pixels. The palette operand 3 puts them on row 232 + 3 =
    // 235, while 255 leaves them where the file itself says, at 16, 500. The area at 960, 256 is
    // kept before the picture at 704, 256 goes up, and VramBackup 1 brings it back.
    EXPECT_THAT(asked,
                ElementsAre(FieldsAre(Upload, 0, 235), FieldsAre(Upload, 320, 16), FieldsAre(KeepArea, 960, 256),
                            FieldsAre(Upload, 16, 500), FieldsAre(Upload, 704, 256), FieldsAre(RestoreArea, 960, 256),
                            FieldsAre(Upload, 0, 232), FieldsAre(Upload, 896, 0)));
    EXPECT_EQ(scene.state().loadedTim, nullptr);
    EXPECT_TRUE(scene.state().cockpitHud.on);
}

TEST(PictureInstructions, AnchorMarkersByTheirKind)
{
    Scene scene("ScreenMarker 0\nScreenMarker 1 #0 #50 #50 #0\nScreenMarker 1 #1 #50 #50 #1\n"
                "ScreenMarker 1 #32 #50 #50 #2");
    ASSERT_OK(scene.run());
    // All three are asked for at 50, 50. Kind 0 moves the marker by -4, -12, kind 1 by -4, -4, and
    // kind 2 leaves it in place.
    EXPECT_THAT(scene.state().vramRequests.markerList,
                ElementsAre(FieldsAre(0, 46, 38), FieldsAre(1, 46, 46), FieldsAre(32, 50, 50)));
}

TEST(SceneLookInstructions, TakeTheirOperandsInTheGamesOrder)
{
    Scene scene(R"(
        SetLightDirection #3 #1 #2 #3
        SetLightColor #-1 #4 #5 #6
        SetSceneryScroll #1 #2 #3
        SkyboxHorizon #1 #2 #-3
        SkyboxParams 640 0 0 64 500 2 9
        SetFog #1 #2 #3 #4 #5 #6 #700 #800)");
    ASSERT_OK(scene.run());
    const SceneLook& look = scene.state().look;
    const auto& lights = look.lightMatrices;
    // Light 3's direction fills a row from 3 * 3 = 9 on, whereas a colour runs down a column,
    // three entries apart. The extra parentheses keep the preprocessor from splitting the braced
    // list at its commas.
    EXPECT_THAT((std::array{lights[9], lights[10], lights[11], lights[15], lights[18], lights[21]}),
                ElementsAre(1, 2, 3, 4, 5, 6));
    // The script gives the height last, so the second and third operands change places here and in
    // the horizon below.
    EXPECT_EQ(look.sceneryScroll, (ShortVector{1, 3, 2}));
    EXPECT_EQ(look.sky.horizon, (LongVector{1, -3, 2}));
    EXPECT_EQ(std::tuple(look.sky.width, look.sky.clutY, look.sky.textureMode), std::tuple(1, 500, 2));
    EXPECT_THAT(look.fog, FieldsAre(true, Rgb{1, 2, 3}, Rgb{4, 5, 6}, 700, 800));
}

TEST(ScreenEffectInstructions, SnapAFadeOfNoFramesOnlyWithTheFix)
{
    for (const bool fixed : {true, false}) {
        Scene scene("FadeOut #0\nFadeOut #100\nScreenFade #1 #200 #0 #0 #0");
        // The setting has to be in place before the scene begins and its fades run.
        scene.settings.fix.field.zeroFrameFadesSnap = fixed;
        ASSERT_OK(scene.begin());
        ASSERT_OK(scene.step(3));
        const FieldVramRequests& screen = scene.state().vramRequests;
        EXPECT_EQ(packFixedColour(screen.fade.colour), fixed ? 0xFFFFFFu : 0u);
        // Red sits in the lowest byte of the packed colour, so a fade to red 200 reads as plain
        // 200.
        EXPECT_EQ(packFixedColour(screen.screenFade.colour), fixed ? 200u : 0u);
    }
}

TEST(ScreenEffectInstructions, WaitOnlyForAWaveThatDiesDown)
{
    const std::string wave = "ScreenWave #4 #4 #8 #8 #1 #1 #5\nWait #10\n";
    // ScreenWaveControl 1 is the wait. Just the second scene first tells its wave to die down,
    // over 20 frames.
    Scene holding(wave + "ScreenWaveControl 1"), dying(wave + "ScreenWaveControl 0 #20\nScreenWaveControl 1");
    for (Scene* scene : {&holding, &dying}) {
        ASSERT_OK(scene->begin());
        // After 25 steps both scripts still wait, since the dying wave needs 10 + 20 frames. After
        // 50 it is gone and its script has ended, while the other wave holds its script up.
        ASSERT_OK(scene->step(25));
        EXPECT_FALSE(scene->ended());
        ASSERT_OK(scene->step(25));
        EXPECT_EQ(scene->ended(), scene == &dying);
    }
}

TEST(ScreenEffectInstructions, ScrollOnlyAModelThatIsAllTextured)
{
    for (const bool textured : {true, false}) {
        // An empty texture makes a plain coloured surface, and the box below uses this surface
        // throughout.
        const sample::Surface surface{.texture = textured ? std::optional(sample::SurfaceTexture{}) : std::nullopt};
        const auto giveModel = [&](FieldArchive& archive) {
            const MdlModel model = sample::MeshBuilder().box({0, -8, 0}, {8, 0, 8}, surface, surface).model();
            archive.section(MapSection::Models) = sample::writeMdlModelList({model});
            archive.actorDefinitions[Scene::kPlayer].flags = {};
        };
        Scene scene("ScrollModelUV -1 3", "", {.edit = giveModel});
        EXPECT_EQ(scene.run().ok(), textured);
        // The two steps share one word, across in the low byte and down in the high one: -1 is
        // 0xFF and 3 is 0x03, giving 0x03FF. The refused model keeps an offset of 0.
        EXPECT_EQ(scene.state().vramRequests.modelUvScroll.offsetOf(Scene::kPlayer), textured ? 0x03FF : 0);
    }
}

// The operands are a source corner, a size and a destination corner. A source of 0, 0 turns the
// copy into a clear whose area is the last four operands, and a copy of width 0 queues nothing, so
// three instructions leave two requests.
TEST(ScreenEffectInstructions, QueueCopiesAndKeepAt32Scrollers)
{
    Scene scene(R"(
        VramCopyOrClear #0 #0 #10 #20 #30 #40
        VramCopyOrClear #0 #1 #10 #20 #30 #40
        VramCopyOrClear #1 #1 #0 #20 #30 #40
        again:
        CreateLineScroll 0 0 16 8 2 64 0 0xFF
        SetLineScrollSpeed #0 #1 5
        SetLineScrollSpeed #0 #2 6
        Jump again)");
    ASSERT_OK(scene.begin());
    FieldVramRequests& vram = scene.state().vramRequests;
    vram.resetFrame();
    ASSERT_OK(scene.runScripts());
    ASSERT_EQ(vram.requests.size(), 2u);
    EXPECT_EQ(vram.requests[0].kind, VramRequestKind::Clear);
    EXPECT_EQ(vram.requests[0].rect, (VramRect{10, 20, 30, 40}));
    EXPECT_EQ(vram.requests[1].rect, (VramRect{0, 1, 10, 20}));
    EXPECT_EQ(vram.requests[1].destinationY, 40);
    // The script loops without end and makes a scroller each time round, so the list stops growing
    // at 32.
    ASSERT_EQ(vram.lineScrollers.size(), 32u);
    // The scroller was made with two steps, so speed 5 goes to index 1 and the one for index 2 is
    // passed over.
    EXPECT_THAT(vram.lineScrollers[0].steps, ElementsAre(-1, 5));
}

} // namespace corvath::test
