// A field without scripts or a disc: a walkmesh, actors whose sprites are bare objects, and the moving half of a tick.
#pragma once

#include "Formats/ArctangentMaker.h"
#include "Formats/WalkmeshWriter.h"
#include "Support/Results.h"
#include "field/actors/ActorMovement.h"
#include "field/actors/ActorPlacement.h"
#include "field/actors/FloorSettling.h"
#include "field/actors/LeaderContacts.h"
#include "field/control/FieldPad.h"
#include "field/party/Followers.h"
#include "field/sprites/FieldSpriteInterface.h"
#include "field/state/FieldState.h"
#include "graphics/sprite/SpriteEngine.h"

namespace corvath::test {

using sample::FloorFace;
using sample::floorRectangle;

/// Directions of actors, which count against z.
constexpr u16 kEast = 0, kSouth = 1024, kWest = 2048, kNorth = 3072;

// The sprite side that the field reaches through state.links.spriteSystem: it hands out bare
// SpriteObjects by actor index and keeps a record of requests and swaps for tests to read.
class BareSprites final : public FieldSpriteInterface {
public:
    std::optional<AssignedSprite> assignSprite(const SpriteRequest& request) override
    {
        // Recorded before the answer is chosen, so a refused request is listed too: file 31 gets a
        // sprite, file 32 none.
        requests.push_back(request);
        return request.file < 32 ? std::optional(AssignedSprite{20, true}) : std::nullopt;
    }
    SpriteObject* spriteObject(s32 actor) override
    {
        // The cast turns a negative index into a huge one, so -1 gives null just as an index past
        // the end does.
        return size_t(actor) < objects.size() ? &objects[actor] : nullptr;
    }
    SpriteEngine& engine() override { return engine_; }
    void swapActorSprites(s32, s32) override { ++swaps; }
    bool loadAlternativeFile(s32, s32) override { return false; }
    void useAlternativeFile(s32) override {}

    std::vector<SpriteObject> objects;
    std::vector<SpriteRequest> requests;
    int swaps = 0;

private:
    SpriteEngine engine_;
};

/// Actor 0 is the leader. Everybody walks four units a tick, and gains one a tick in a fall.
struct WalkingRig {
    // A face's attribute is an index into `attributes`, so a floor with attribute 1 needs two
    // words here.
    explicit WalkingRig(const std::vector<FloorFace>& floor = {floorRectangle(-500, -500, 500, 500)},
                        const std::vector<FloorWord>& attributes = {{}})
    {
        walkmesh.layers = {sample::makeWalkmeshLayer(floor),
                           sample::makeWalkmeshLayer({floorRectangle(-4000, -4000, 4000, 4000)})};
        for (const FloorWord word : attributes)
            walkmesh.attributeWords.push_back(word.bits());
        // The state points at this rig's own members, so a copied rig's state would still point
        // into the first one.
        state.map.walkmesh = &walkmesh;
        state.links.atanTable = &arctangent;
        state.links.randomSeed = &seed;
        state.links.spriteSystem = &sprites;
        state.touch.checksRan = true;
        // Callers keep the references that add returns while they add more actors; a ninth could
        // reallocate the list and leave them dangling.
        state.actors.reserve(8);
        sprites.objects.reserve(8);
    }

    FieldActor& add(s32 x, s32 z)
    {
        FieldActor& actor = state.actors.emplace_back();
        actor.flags.clear(ActorFlag::NoContacts);
        actor.flags.set(ActorFlag::PadControlled, state.actors.size() == 1);
        // Actor, slot and sprite are appended together, so that one index serves all three lists.
        state.actorSlots.emplace_back().status = {SlotFlag::Sprite, SlotFlag::Present};
        SpriteObject& sprite = sprites.objects.emplace_back();
        sprite.moveSpeed = 4 << 16;
        sprite.gravity = 1 << 16;
        EXPECT_TRUE(placeActor(state, u32(state.actors.size() - 1), x, z, false));
        return actor;
    }

    void tick(int count = 1)
    {
        while (count-- > 0) {
            state.trail.trailWritten = false;
            restoreAnimationRates(state);
            for (u32 index = 0; index < state.actors.size(); ++index)
                ASSERT_OK(moveActorFrame(state, index));
            // Contacts come after everybody's moveActorFrame, so they see this tick's steps of all
            // actors. A failed assertion here ends only this call, and the calling test goes on.
            ASSERT_OK(meetOthers(state));
            for (u32 index = 1; index < state.actors.size(); ++index)
                ASSERT_TRUE(locateActorOnWalkmesh(state, index, std::nullopt));
            ASSERT_TRUE(updateFollowers(state));
        }
    }

    void walk(u16 direction, int ticks)
    {
        for (; ticks > 0; --ticks) {
            state.actors[0].requestedDirection = direction;
            tick();
        }
    }

    /// Throws the leader upward.
    void leap(s32 speed)
    {
        state.actors[0].flags.set(ActorFlag::Airborne);
        // Heights count upward as negative, in 65,536ths of a unit: leap(8) stores -524,288.
        sprites.objects[0].fallSpeed = -speed << 16;
    }

    ArctangentTable arctangent = sample::makeArctangentTable();
    u32 seed = 1;
    Walkmesh walkmesh;
    BareSprites sprites;
    // Declared last and so destroyed first, while the members it points at still exist.
    FieldState state;
};

} // namespace corvath::test
