/*
 * Runs a tick of the field's sprites, and apart from that the cockpit's instruments. Models that
 * sprite tasks have spawned go to the hooks first, then the tasks run, then the actors are drawn
 * one by one, and the sprite scripts step last. That order carries meaning: the drawing pass sets
 * `OffScreen`, which `isAnimating` reads through `isDormant`, so a script stops in the very tick
 * its actor leaves the screen. `ActorDrawing` projects an actor's anchor, gets depth and colour
 * from it, and writes colour and hidden groups into the shared `SpriteObject` before each
 * hand-over.
 */
#include "field/sprites/SpriteActors.h"

#include "field/actors/ActorFaultText.h"
#include "field/camera/CameraGeometry.h"
#include "field/gears/FieldGears.h"
#include "field/sprites/FieldFog.h"
#include "field/sprites/FieldSpriteInterface.h"
#include "field/sprites/SpriteDrawHooks.h"
#include "field/state/FieldState.h"
#include "graphics/sprite/SpriteEngine.h"
#include "graphics/sprite/SpriteFile.h"
#include "graphics/sprite/SpriteTransforms.h"

namespace corvath {
namespace {

/// How far outside the picture an actor's anchor may lie while some of it could still be seen.
struct ScreenMargins {
    s32 left, right;

    // Bounds are inclusive, and both widths share one vertical range, so only the sideways reach
    // differs.
    bool holds(const ProjectedVertex& point) const
    {
        return point.x >= left && point.x <= right && point.y >= -9 && point.y <= 313;
    }
};

constexpr ScreenMargins kConsoleMargins{-39, 359};
constexpr ScreenMargins kWideMargins{-305, 625};

/// Animations 33 and 32 of the extra file show two part groups, each in its own colour and at its own depth.
constexpr s16 kTwoColourAnimations[] = {~33, ~32};
// Masks for `hiddenGroups`, where a set bit hides a group: 0xEF leaves only bit 4 showing, 0xF7
// only bit 3.
constexpr u8 kFrontGroupOnly = 0xEF, kBackGroupOnly = 0xF7;
// Depths are view z / 16, so this lead equals 256 units of z.
constexpr s32 kFrontGroupLead = 16;
constexpr s16 kBackGroupAnchor = 300;

constexpr u8 kDrawsFirstPiece = 1, kDrawsSecondPiece = 2;
/// Where pilots stand beside their gears, this character is a quarter larger.
constexpr u16 kTallCharacter = 7;
constexpr s16 kLadderLift = 128;

constexpr s32 kTicksPerBlink = 16;
constexpr s32 kBlinkPhases = 3;

/// The point that a sprite is sorted by lies the higher the steeper the camera looks down: about two thirds of a
/// unit for each degree.
s16 anchorHeight(s16 tilt)
{
    // A tilt of 512 gives 170 - 512 = -342, and the halving and doubling below rounds that toward
    // zero to an even number, -340. Negative is up, since y grows downward. The unsigned type
    // makes bit 15 the sign that `>> 15` adds back.
    const u16 twoThirds = static_cast<u16>((tilt * 21845 >> 16) - tilt);
    return wrap16(2 * ((twoThirds >> 1) + (twoThirds >> 15)));
}

/// A little in front of its anchor, so that the floor does not cut into it.
s32 spriteDepth(const ProjectedVertex& anchor)
{
    // A z of 800 gives 50 and sorts at 48. Depths of 0 and 1 stay as they are, so the step forward
    // cannot turn a small depth negative.
    const s32 depth = anchor.z >> 4;
    return depth < 2 ? depth : depth - 2;
}

void setColour(SpriteObject& object, Rgb colour)
{
    SpriteEngine::setObjectColour(object, colour.r, colour.g, colour.b);
}

// Looks through the tasks even without hooks, so a spawned `Parts` sprite fails the tick either
// way. Tasks without a node are passed over, as are models without a file.
Outcome handOverSpawnedModels(const SpriteEngine& engine, SpriteDrawHooks* hooks)
{
    for (const SpriteTask& task : engine.tasks) {
        if (!task.node)
            continue;
        const SpriteObject& object = task.node->object;
        if (object.type == SpriteType::Parts)
            return failure("a sprite's spawned child of kind ", static_cast<u32>(object.kind),
                           " is drawn, which the field's sprites never ask for");
        if (!hooks || object.type != SpriteType::Model || !object.anchorModelFile)
            continue;
        // The file is named by the address of its bytes, so a key holds only as long as that file
        // stays where it is.
        const SpriteModelKey key{&object.anchorModelFile->bytes, object.anchorModelPosition,
                                 object.anchorPlacementHeld ? SpriteModelKey::kPlaced : u8{0}, object.anchorPlacement.x,
                                 object.anchorPlacement.y};
        hooks->drawSpriteModel(
            {key, spriteBaseTransform(object), object.mode.has(SpriteMode::Fogged), static_cast<s32>(task.node->id)});
    }
    return {};
}

/// One actor's turn in the pass.
class ActorDrawing {
public:
    ActorDrawing(FieldState& state, const FieldCameraGeometry& view, const GteContext& gte, SpriteDrawHooks* hooks,
                 s32 number, SpriteObject& object)
        : state_(state), view_(view), gte_(gte), hooks_(hooks), number_(number), actor_(state.actors[number]),
          slot_(state.actorSlots[number]), object_(object), anchorHeight_(anchorHeight(state.camera.tilt)),
          inView_(composeMatrix(view.camera, slot_.current))
    {
    }

    void run()
    {
        // Visibility is judged before the early returns, so hidden actors get a fresh `OffScreen`
        // flag too. It uses the plain anchor, never the ladder's.
        ProjectedVertex anchor = project(inView_, anchorHeight_);
        actor_.flags.set(ActorFlag::OffScreen, !kConsoleMargins.holds(anchor) && !isInWideView());
        if (slot_.isHidden() || anchor.view.z < 0)
            return;
        if (const std::optional<s16> height = ladderAnchorHeight())
            anchor = project(inView_, *height);
        // Comes after the ladder's anchor is chosen, since the fog cue must belong to the point
        // the sprite is sorted by.
        if (const FieldFogSettings& fog = state_.look.fog; fog.on)
            setColour(object_, Rgb::fromWord(depthCueColor(gte_, fog.baseColour.word(), anchor.depthCue)));

        const SpriteDrawPlacement placement{screenTransform(), spriteDepth(anchor)};
        const s16 animation = actor_.currentAnimation;
        const bool twoColours = animation == kTwoColourAnimations[0] || animation == kTwoColourAnimations[1];
        // Undoes the mask that `drawInTwoColours` leaves behind, or an ordinary animation after it
        // would show only the back group.
        if (!twoColours)
            object_.hiddenGroups = 0;
        if (actor_.flags.has(ActorFlag::SpriteHidden))
            return;
        if (twoColours)
            drawInTwoColours(placement);
        else
            drawPieces(placement);
    }

private:
    ProjectedVertex project(const Matrix& transform, s32 height)
    {
        // Loads the rotation on every call, so projections through different matrices can follow
        // each other in any order. The point lies on the actor's vertical axis, with x and z at 0.
        gte_.rotation = transform;
        return projectVertex(gte_, {0, wrap16(height), 0});
    }

    bool isInWideView()
    {
        if (!state_.options.fixes.actorsRunInWideView || !state_.projection.wideView)
            return false;
        // The wide picture may have a camera of its own; until that is ready the console's camera
        // stands in.
        const Matrix& camera = state_.projection.viewReady ? state_.projection.viewBlock : view_.camera;
        return kWideMargins.holds(project(composeMatrix(camera, slot_.current), anchorHeight_));
    }

    /// Unless a ladder is seen from its side, the climber is sorted by a point before or behind it.
    std::optional<s16> ladderAnchorHeight() const
    {
        if (!actor_.floorWord.has(FloorFlag::Ladder))
            return std::nullopt;
        // `~v` is -v - 1, so the complement reverses the sense of the angle before it is rounded
        // to an eighth of a turn.
        const s32 viewOctant = nearestOctant(~(state_.camera.cameraYaw + state_.input.viewTurn));
        // With a floor octant of 0, view octants 6 and 2 give 0 and -4: the side views, which keep
        // the usual anchor. Octant 7 gives 1 and a height of -128; octant 3 gives -3, whose bit 2
        // is set, and so +128. The masks work on negative differences as well, so no wrapping is
        // needed.
        const s32 seenFrom = viewOctant - static_cast<s32>(floorOctant(actor_.floorWord)) - 6;
        if ((seenFrom & 3) == 0)
            return std::nullopt;
        return seenFrom & 4 ? kLadderLift : -kLadderLift;
    }

    /// A sprite faces the screen: of the camera's turns it shares only those that scripts add.
    Matrix screenTransform() const
    {
        const bool tall = actor_.character == kTallCharacter && state_.party.partyGearMode != 0;
        LongVector factors;
        for (size_t axis = 0; axis < 3; ++axis) {
            // Sprites are drawn at three quarters of the actor's scale: 4096 becomes 3072. The
            // tall character adds 12288 >> 4 = 768 and reaches 3840, a quarter more.
            const s32 tripled = actor_.scale[axis] * 3;
            factors[axis] = (tripled >> 2) + (tall ? tripled >> 4 : 0);
        }
        return spriteScreenTransform(object_, scaleMatrix(view_.extraRotation, factors), view_.camera);
    }

    void draw(const SpriteDrawPlacement& placement)
    {
        // The object is passed by reference and recoloured for the next piece, so a hook must take
        // what it needs during the call.
        if (hooks_)
            hooks_->drawSpriteActor(number_, object_, placement);
    }

    // Sets the actor's own colours even in fog, replacing the fog colour that `run` has stored.
    // The placement is a copy, as its depth changes between the two draws.
    void drawInTwoColours(SpriteDrawPlacement placement)
    {
        setColour(object_, actor_.colour[0]);
        object_.hiddenGroups = kFrontGroupOnly;
        placement.depth -= kFrontGroupLead;
        draw(placement);

        // Built with the front group's reduced depth, then used to project a point 300 down the
        // group's own axis, whose z alone decides the back group's depth.
        const Matrix group = spritePartGroupTransform(object_, placement.transform, placement.depth, nullptr);
        placement.depth = project(group, kBackGroupAnchor).z >> 4;
        setColour(object_, actor_.colour[1]);
        object_.hiddenGroups = kBackGroupOnly;
        draw(placement);
    }

    // With neither bit set the sprite is drawn whole. With one bit set only that piece appears;
    // both bits give both pieces, each in its own colour.
    void drawPieces(const SpriteDrawPlacement& whole)
    {
        const auto drawColoured = [&](Rgb colour, const SpriteDrawPlacement& placement) {
            // In fog the object already holds the fog colour, which then serves every piece.
            if (!state_.look.fog.on)
                setColour(object_, colour);
            draw(placement);
        };
        const s32 seam = actor_.drawWord;
        if (!(actor_.drawMode & (kDrawsFirstPiece | kDrawsSecondPiece)))
            drawColoured(actor_.colour[0], whole);
        if (actor_.drawMode & kDrawsFirstPiece) {
            // The upper piece is sorted by a point moved by twice the seam's height, while the
            // lower one keeps the depth of the whole sprite.
            const s32 depth = spriteDepth(project(inView_, anchorHeight_ + 2 * seam));
            drawColoured(actor_.colour[0], {whole.transform, depth, SpritePiece::Upper, seam});
        }
        if (actor_.drawMode & kDrawsSecondPiece)
            drawColoured(actor_.colour[1], {whole.transform, whole.depth, SpritePiece::Lower, seam});
    }

    const FieldState& state_;
    const FieldCameraGeometry& view_;
    // A copy for each actor, so the rotations loaded here do not reach the caller's context.
    GteContext gte_;
    SpriteDrawHooks* hooks_;
    s32 number_;
    FieldActor& actor_;
    const ActorSlot& slot_;
    SpriteObject& object_;
    s16 anchorHeight_;
    // Initialised from `slot_`, so it must stay declared after it. It is fixed at construction,
    // and the slot's position must be up to date by then.
    Matrix inView_;
};

Outcome drawActors(FieldState& state, const FieldCameraGeometry& geometry, SpriteDrawHooks* hooks)
{
    GteContext gte = makeFieldGteContext(geometry);
    // Fog of too short a range leaves sprites clear, rather than under the scenery's default cue.
    gte.depthA = 0;
    gte.depthB = 0;
    if (!loadFog(gte, state.look.fog))
        return failure("the field's fog divides by a projection distance of 0");

    for (s32 i = 0; i < std::ssize(state.actors); ++i) {
        ActorSlot& slot = state.actorSlots[i];
        if (!slot.isSprite())
            continue;
        // Takes up the scripts' latest position before `ActorDrawing` composes its matrix from
        // `current`.
        slot.current.t = slot.position();
        // Gear actors need only a valid model here; they are not drawn as sprites, and their
        // `OffScreen` flag is left alone.
        if (state.actors[i].flags.has(ActorFlag::Gear)) {
            CORVATH_CHECK(lookupGearActorModel(state, static_cast<u32>(i), state.actors[i].gearSlot));
            continue;
        }
        // Asked for before `run` looks at the hidden bit, so a hidden sprite actor needs an object
        // as well.
        SpriteObject* object = state.links.spriteSystem->spriteObject(i);
        if (!object)
            return failure(actorFaultText(i, "a sprite actor without a sprite is drawn"));
        ActorDrawing(state, geometry, gte, hooks, i, *object).run();
    }
    return {};
}

// Hidden slots and slots without a sprite count as animating only under `NoAnimations`; for
// visible sprites that flag plays no part.
bool isAnimating(const FieldActor& actor, const ActorSlot& slot)
{
    if (!slot.isSprite() || slot.isHidden())
        return actor.flags.has(ActorFlag::NoAnimations);
    return !actor.isDormant() && !actor.flags.hasAny({ActorFlag::FloorAnimationRest, ActorFlag::Paused});
}

Outcome stepSpriteScripts(FieldState& state, FieldSpriteInterface& sprites)
{
    for (s32 i = 0; i < std::ssize(state.actors); ++i) {
        if (!isAnimating(state.actors[i], state.actorSlots[i]))
            continue;
        SpriteObject* object = sprites.spriteObject(i);
        if (!object)
            return failure(actorFaultText(i, "the animation of an actor without a sprite is ticked"));
        sprites.engine().stepScriptDelay(*object);
    }
    return {};
}

} // namespace

Outcome drawSpriteActors(FieldState& state, const FieldCameraGeometry& geometry, SpriteDrawHooks* hooks)
{
    FieldSpriteInterface* sprites = state.links.spriteSystem;
    if (!sprites)
        return failure("the field's characters have no sprite system");
    SpriteEngine& engine = sprites->engine();
    engine.flushFrameChanges();
    // Before `runTasks`, so the scene gets the models as they stood before this tick's tasks.
    CORVATH_CHECK(handOverSpawnedModels(engine, hooks));
    engine.runTasks();
    CORVATH_CHECK(drawActors(state, geometry, hooks));
    return stepSpriteScripts(state, *sprites);
}

// Leaves `ticks` running, so the first blink phase may be shorter than the rest.
void startCockpitInstruments(CockpitInstruments& instruments)
{
    instruments.on = true;
    instruments.phase = 0;
}

void tickCockpitInstruments(FieldState& state)
{
    CockpitInstruments& instruments = state.cockpitHud;
    if (!instruments.on)
        return;
    // The difference is taken in 16.16 and then cut to whole units.
    const LongVector sight = (state.camera.target - state.camera.eye) >> 16;
    instruments.heading = state.camera.viewYaw & kAngleMask;
    // Without a table the pitch keeps its last value.
    if (const ArctangentTable* table = state.links.atanTable)
        instruments.pitch = ratan2(vectorLength2d(sight.x, sight.z), sight.y, *table) & kAngleMask;
    // Phases run 0, 1, 2 and back to 0, a round of 48 ticks. From `ticks` = 0 the first call
    // already moves on to phase 1.
    instruments.phase += instruments.ticks % kTicksPerBlink == 0;
    if (instruments.phase >= kBlinkPhases)
        instruments.phase = 0;
    instruments.previousTicks = instruments.ticks++;
}

} // namespace corvath
