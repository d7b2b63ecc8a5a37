// How the field and its scripts reach the sprites of a map's actors.
#pragma once

#include "field/state/FieldActor.h"

namespace corvath {

class SpriteEngine;
struct SpriteObject;

struct SpriteRequest {
    s32 actor = 0;
    SpriteSource source = SpriteSource::Map;
    s32 file = 0;    ///< A sprite file of the map, or a party slot.
    s32 palette = 0; ///< Of a map's file only.
    bool noStep = false;
    LongVector position{}; ///< 16.16.
    s16 ground = 0;        ///< During the first step of its script.
    bool fogged = false;
    bool keepMotion = false;
};

struct AssignedSprite {
    u32 scaledSize = 0;
    bool ended = false; ///< The first step ended its script.
};

class FieldSpriteInterface {
public:
    virtual ~FieldSpriteInterface() = default;

    /// Nothing, and no change, for an actor or a file that does not exist.
    virtual std::optional<AssignedSprite> assignSprite(const SpriteRequest& request) = 0;

    /// Null until the actor has been given a sprite.
    virtual SpriteObject* spriteObject(s32 actor) = 0;
    virtual SpriteEngine& engine() = 0;
    virtual void swapActorSprites(s32 a, s32 b) = 0;

    /// Reads a file of extra animations from the field's directory, and hands it to the actor's sprite.
    virtual bool loadAlternativeFile(s32 actor, s32 file) = 0;
    virtual void useAlternativeFile(s32 actor) = 0;
};

} // namespace corvath
