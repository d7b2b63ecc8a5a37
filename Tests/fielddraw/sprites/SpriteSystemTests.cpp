/*
 * Checks how sprites get from a map's section or the disc to the screen: splitting the section
 * into files, placing an actor's sprite in VRAM, then ticking and drawing the actors, and listing
 * the textures that sprites and backdrops use. Most drawing cases put an actor on the stage with
 * show, change its state and call draw, which gathers what drawSpriteActors hands to its hooks.
 * The stage's camera sits 512 back and sees a unit there as a pixel, so expected positions and
 * depths can be worked out by hand.
 */
#include "SpriteStage.h"
#include "Support/Mutation.h"
#include "field/map/MapArchive.h"
#include "field/sprites/SpriteActors.h"
#include "field/sprites/SpriteDrawHooks.h"
#include "field/sprites/SpriteSection.h"
#include "fielddraw/sprites/MapTextureRefs.h"
#include "fieldscript/text/Assembler.h"

namespace corvath::test {
namespace {

// Records what the drawing hands over. Colour and hidden groups are copied during the call,
// because one object is drawn in several pieces with different values and a pointer to it would
// show just the last.
struct DrawnSprites : SpriteDrawHooks {
    struct Drawn {
        SpriteDrawPlacement placement;
        u8 red;
        u8 hiddenGroups;
    };

    void drawSpriteActor(s32, const SpriteObject& object, const SpriteDrawPlacement& placement) override
    {
        list.push_back({placement, object.colour[0], object.hiddenGroups});
    }
    void drawSpriteModel(const SpriteModelDraw& model) override { models.push_back(model); }

    std::vector<Drawn> list;
    std::vector<SpriteModelDraw> models;
};

// A call is a tick as well as a drawing, so a test that draws repeatedly also moves the animations
// on.
DrawnSprites draw(SpriteStage& stage)
{
    DrawnSprites drawn;
    EXPECT_OK(drawSpriteActors(stage.state, flatView(), &drawn));
    return drawn;
}

TEST(SpriteSection, SplitsAtTheNextLargerOffset)
{
    const Bytes first = writeSpriteFile(figure(1, 1)), second = writeSpriteFile(figure(2, 3));
    Bytes section = writeSectionedFile({first, second});
    // Exchanges the two offsets after the count, so file 0 is now the one stored last. File 1 must
    // then end where file 0 starts, although no later table entry says so.
    std::swap_ranges(section.begin() + 4, section.begin() + 8, section.begin() + 8);
    const auto files = parseSpriteSection(section);
    ASSERT_OK(files);
    EXPECT_EQ(files->at(0).animationCount(), 3u);
    // The file keeps the padding that aligns the next one to four bytes.
    EXPECT_EQ(files->at(1).bytes.size(), roundUp(first.size(), 4));
    EXPECT_GT(forEachMutation(section, [](const Bytes& bytes) { return parseSpriteSection(bytes).ok(); }), 0);
}

TEST(SpriteSection, NamesWhatIsWrong)
{
    // A count of 0 is a valid section, hence the empty sentence. Two files need 4 + 2 * 4 = 12
    // bytes for count and offsets, one more than given; an offset of 9 in 9 bytes points at the
    // end, where no file can start.
    const std::pair<Bytes, const char*> cases[] = {
        {{0, 0, 0, 0}, ""},
        {{0, 0, 0}, "sprite section is shorter than its count"},
        {{2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "sprite section names 2 files its 11 bytes cannot hold"},
        {{1, 0, 0, 0, 9, 0, 0, 0, 0}, "sprite file 0 starts past its section"},
        {{1, 0, 0, 0, 8, 0, 0, 0, 0}, "sprite file 0: not a sprite file: it does not start with its three sections"},
    };
    for (const auto& [section, sentence] : cases)
        EXPECT_EQ(parseSpriteSection(section).error(), sentence);
    EXPECT_EQ(readSpriteFileFromDisc(partyDisc().image, partyDisc().index, 4, 9000).error(),
              "sprite file 4/9000 is not in the file index");
}

TEST(FieldSpriteSystem, PlacesEachSourceInVram)
{
    SpriteStage stage;
    stage.partyFiles.slots[2] = fileOf(figure(5));
    // Palette 2 starts 2 * 16 colours past 256. The second party source puts the same file three
    // palette rows lower and 32 further right, so the two do not overwrite each other's start.
    const std::pair<SpriteRequest, std::array<int, 4>> cases[] = {
        {{.palette = 2}, {288, 480, 320, 256}},
        {{.source = SpriteSource::Party, .file = 2}, {256, 226, 640, 384}},
        {{.source = SpriteSource::PartySecond, .file = 2}, {256, 229, 672, 384}},
    };
    for (const auto& [request, places] : cases) {
        EXPECT_EQ(stage.sprites->assignSprite(request).value().scaledSize, 24u);
        const SpriteScriptFile& view = stage.sprites->spriteObject(0)->view();
        EXPECT_EQ((std::array<int, 4>{view.paletteX, view.paletteY, view.cellAtX, view.cellAtY}), places);
        // The requests replace one another on actor 0; the replaced object's pending frame change
        // must go with it and not pile up.
        EXPECT_EQ(stage.sprites->engine().frameChanges.size(), 1u);
    }
    for (const SpriteRequest& refused : {SpriteRequest{.actor = 3},
                                         {.actor = 1, .file = 1},
                                         {.actor = 1, .file = -1},
                                         {.actor = 1, .source = SpriteSource::Party, .file = 0},
                                         {.actor = 1, .source = SpriteSource::Party, .file = 3}})
        EXPECT_FALSE(stage.sprites->assignSprite(refused));
    // A refused request must leave no half-made object behind.
    EXPECT_EQ(stage.sprites->spriteObject(1), nullptr);
}

TEST(FieldSpriteSystem, SwapsObjectsAndKeepsTheLastGoodAlternativeFile)
{
    SpriteStage stage;
    SpriteObject& object = stage.show(0);
    stage.sprites->swapActorSprites(0, 1);
    // There is no actor 3, so this swap changes nothing, and the object stays with actor 1 at the
    // same address.
    stage.sprites->swapActorSprites(1, 3);
    EXPECT_EQ(stage.sprites->spriteObject(0), nullptr);
    ASSERT_EQ(stage.sprites->spriteObject(1), &object);

    EXPECT_TRUE(stage.sprites->loadAlternativeFile(1, 6));
    // File 8 is no sprite. The failed load must leave file 6 in place, whose colour 101 is found
    // below.
    EXPECT_FALSE(stage.sprites->loadAlternativeFile(1, 8));
    stage.sprites->useAlternativeFile(1);
    ASSERT_TRUE(object.alternativeFile);
    EXPECT_EQ(object.alternativeFile->paletteSetImage(0, 0, 0).pixels[1], 101);
}

TEST(SpriteActors, AnimationEndsAreSignalledUnlessTheActorRests)
{
    SpriteStage stage;
    for (s32 actor = 0; actor < 3; ++actor)
        stage.show(actor);
    stage.state.actors[1].flags.set(ActorFlag::Paused);
    stage.state.actorSlots[2].position().x = 2000;
    // Two frames of two steps make a cycle of four, so five ticks pass its end. Without hooks
    // nothing is drawn, but the animations still run.
    for (int tick = 0; tick < 5; ++tick)
        ASSERT_OK(drawSpriteActors(stage.state, flatView(), nullptr));
    for (s32 actor = 0; actor < 3; ++actor)
        EXPECT_EQ(stage.state.actors[actor].flags.has(ActorFlag::AnimationEnded), actor == 0) << actor;
}

TEST(SpriteActors, MarksActorsOffTheScreen)
{
    SpriteStage stage;
    stage.show(0);
    // The wider margins count only where the picture is wide and the fix asks for them.
    struct Case {
        s32 screenX;
        bool fix, wideView, off;
    };
    // The ordinary margin is 40 on either side of 0 to 320: -39 and 359 are inside, -40 and 360
    // are off. The wide one is 306, which gives -305 and 625 as the last places inside.
    const Case cases[] = {{-39, false, false, false}, {-40, false, false, true}, {359, false, false, false},
                          {360, false, false, true},  {-305, true, true, false}, {-306, true, true, true},
                          {625, true, true, false},   {626, true, true, true},   {-305, true, false, true},
                          {625, true, false, true},   {-305, false, true, true}};
    for (const auto& [screenX, fix, wideView, off] : cases) {
        stage.state.options.fixes.actorsRunInWideView = fix;
        stage.state.projection.wideView = wideView;
        stage.state.actorSlots[0].position().x = screenX - 160;
        draw(stage);
        EXPECT_EQ(stage.state.actors[0].flags.has(ActorFlag::OffScreen), off)
            << screenX << (fix ? " with the fix" : "") << (wideView ? " in the wide view" : "");
    }
}

TEST(SpriteActors, DepthAndScale)
{
    SpriteStage stage;
    stage.show(0);
    // Depth is z / 16 less 2: 32 gives 0 and 1600 gives 98. For 31 that would be -1, and the depth
    // stays 1.
    for (const auto& [z, depth] : {std::pair{31, 1}, {32, 0}, {1600, 98}}) {
        stage.state.actorSlots[0].position().z = z - 512;
        EXPECT_EQ(draw(stage).list.at(0).placement.depth, depth);
    }
    FieldActor& actor = stage.state.actors[0];
    actor.scale = {100, 100, 100};
    actor.character = 7;
    EXPECT_EQ(draw(stage).list.at(0).placement.transform.m[0][0], 75);
    stage.state.party.partyGearMode = 1;
    EXPECT_EQ(draw(stage).list.at(0).placement.transform.m[1][1], 93);

    // The camera's 512 leaves a z of -1, behind the viewer.
    stage.state.actorSlots[0].position().z = -513;
    EXPECT_TRUE(draw(stage).list.empty());
}

TEST(SpriteActors, ColoursOfPiecesGroupsAndFog)
{
    SpriteStage stage;
    stage.show(0);
    FieldActor& actor = stage.state.actors[0];
    actor.colour = {Rgb::grey(10), Rgb::grey(20)};
    // Has the actor drawn in two pieces, upper and lower, each with its own colour.
    actor.drawMode = 3;
    auto drawn = draw(stage).list;
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(std::pair(drawn[0].red, drawn[0].placement.partGroup), std::pair(u8{10}, SpritePiece::Upper));
    EXPECT_EQ(std::pair(drawn[1].red, drawn[1].placement.partGroup), std::pair(u8{20}, SpritePiece::Lower));

    // Each piece now shows a single group: 0xEF hides all but bit 4, 0xF7 all but bit 3. The plain
    // depth here is 512 / 16 - 2 = 30, so the first piece comes 16 nearer and the second 2
    // farther.
    actor.currentAnimation = wrap16(0xFFDE);
    drawn = draw(stage).list;
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(std::pair(drawn[0].hiddenGroups, drawn[0].placement.depth), std::pair(u8{0xEF}, 14));
    EXPECT_EQ(std::pair(drawn[1].hiddenGroups, drawn[1].placement.depth), std::pair(u8{0xF7}, 32));

    actor.currentAnimation = 0;
    stage.state.look.fog = {true, Rgb::grey(128), Rgb::grey(200), 1000, 2000};
    // Fog takes the place of the actor's own colour: at z 512, before the start at 1000, it is the
    // near grey, and at 4512, past the end at 2000, the far one.
    EXPECT_EQ(draw(stage).list.at(0).red, 128);
    stage.state.actorSlots[0].position().z = 4000;
    EXPECT_EQ(draw(stage).list.at(0).red, 200);
    // An empty camera has distance 0, which must come back as an error before the fog divides by
    // it.
    EXPECT_EQ(drawSpriteActors(stage.state, {}, nullptr).error(),
              "the field's fog divides by a projection distance of 0");
}

TEST(SpriteActors, SpawnedObjectsAndMissingSprites)
{
    SpriteStage stage;
    const auto error = [&] { return drawSpriteActors(stage.state, flatView(), nullptr).error(); };
    SpriteObject& child = stage.sprites->engine().newObject();
    child.type = SpriteType::Parts;
    EXPECT_EQ(error(), "a sprite's spawned child of kind 0 is drawn, which the field's sprites never ask for");
    child.type = SpriteType::Model;
    child.anchorModelFile = &stage.mapFiles[0];
    child.anchorModelPosition = 40;
    EXPECT_EQ(draw(stage).models.at(0).key.offset, 40u);

    stage.state.actors[2].flags.set(ActorFlag::NoAnimations);
    EXPECT_EQ(error(), "field actor 2: the animation of an actor without a sprite is ticked");
    stage.state.actorSlots[1].status = SlotFlag::Sprite;
    // Actor 2 still has the flag that failed above, but one call returns one error, and actor 1's
    // comes first.
    EXPECT_EQ(error(), "field actor 1: a sprite actor without a sprite is drawn");
}

TEST(CockpitInstruments, BlinkEverySixteenTicks)
{
    FieldState state;
    startCockpitInstruments(state.cockpitHud);
    for (int tick = 0; tick < 50; ++tick) {
        tickCockpitInstruments(state);
        // The phase is 1 from the first tick, 2 from tick 16, 0 from tick 32 and 1 again from tick
        // 48, so fifty ticks go once round.
        EXPECT_EQ(state.cockpitHud.phase, (1 + tick / 16) % 3) << tick;
    }
}

TEST(MapTextureRefs, ListsOnlySpritesThatNameTheMapsTextures)
{
    SpriteArt compact = figure(1);
    compact.frames[0].parts[0].cell = SpriteTexels{0, 0, 8, 16};
    compact.frames[1].parts[0].cell = SpriteTexels{24, 8, 8, 16};
    MapArchive archive;
    archive.spriteSlots[1] = {320, 256};
    archive.spriteSection = writeSectionedFile({writeSpriteFile(figure(1)), writeSpriteFile(compact)});
    const TextureFlags flags = encodeTextureFlags({320, 256}, {256, 481});
    // The first sprite brings its own pictures and is not listed. The second names two cells of
    // the map's texture, and one entry covers both: from 0, 0 to 24 + 8 = 32 and 8 + 16 = 24.
    EXPECT_EQ(listMapSpriteTextureRefs(archive), (std::vector<TextureRef>{{flags, 0, 0, 32, 24}}));
}

TEST(MapTextureRefs, ListsReachableBackdropsOnce)
{
    const auto listed = [](const std::string& body) {
        MapArchive archive;
        archive.scriptBytes =
            buildScriptImage(assembleFieldScript("actors 1\nactor 0 script 0:\n" + body).value()).value();
        return listScriptImageTextureRefs(archive);
    };
    const std::string image = "SkyboxParams 512 0 64 32 500 0 0\n";
    const std::string colours = "SkyboxColors #0 #0 #0 #0 #0 #0 #0 #0 #0 #0 #0 #0\n";
    const auto textures = listed(image + image + colours + "End\n");
    ASSERT_EQ(textures.size(), 1u);
    EXPECT_EQ(textures[0].flags, encodeTextureFlags({512, 0}, {0, 500}));
    // The image is reached, but the colours stand after the End and are not, so no backdrop is
    // listed.
    EXPECT_TRUE(listed(image + "End\n" + colours).empty());
}

} // namespace
} // namespace corvath::test
