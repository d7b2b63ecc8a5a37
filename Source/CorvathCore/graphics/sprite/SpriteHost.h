// What the sprite engine asks of the program that owns it.
#pragma once

#include "graphics/sprite/SpriteObject.h"
#include "kernel/geometry/Matrix.h"

#include <optional>

namespace corvath {

struct VramImage;

/// The battle's side of the engine. The field and the world map run without one.
class SpriteHost {
public:
    virtual ~SpriteHost() = default;

    /// Runs the object's script in place of the engine's interpreter.
    virtual void runScript(SpriteObject& object) = 0;

    /// Brings `object.ground` up to date, before each vertical move.
    virtual void updateGround(SpriteObject& object) = 0;

    /// The view that an object of one of the two host kinds shows.
    virtual SpriteScriptFile& makeModelView(SpriteKind kind, const SpriteFile* file) = 0;

    /// Finishes a camera guide after it is made.
    virtual void setupModelKind(SpriteObject& object) = 0;

    /// The object on whose behalf the host is running, or none.
    virtual SpriteObject* currentObject() = 0;

    /// A point that only the host knows, in whole units.
    virtual std::optional<ShortVector> locate(u8 code, SpriteObject& object) = 0;

    virtual Matrix camera() = 0;
    virtual void hostInstruction(SpriteObject& object, u8 operand, bool isCall) = 0;

    /// The file's bytes where scripts may write to them, else none.
    virtual Bytes* hostBytes(const SpriteFile* file) = 0;

    /// The colour of the object's anchor model has changed.
    virtual void colourChanged(SpriteObject& object) = 0;
};

/// Told when an object's script ends, stops, restarts, or takes a jump that asks for it.
class SpriteScriptCallback {
public:
    static constexpr u8 kEnded = 0, kStopped = 1, kRestarted = 2;

    virtual ~SpriteScriptCallback() = default;
    /// A jump that asks for it tells its own number: the engine's the low byte of its operand, the battle's the
    /// whole script position behind it, which never reads as one of the three codes above past the script's start.
    virtual void scriptEvent(SpriteObject& object, u32 code) = 0;
};

/// Takes the images that sprites have waiting.
class SpriteImageWriter {
public:
    virtual ~SpriteImageWriter() = default;
    virtual void write(const VramImage& image) = 0;
};

} // namespace corvath
