// The engine that runs sprite actors. The field, the battle and the world map each embed one. A frame is:
// `runTasks` (and `stepScriptDelay` for the objects the owner keeps itself), `flushFrameChanges`, `flushImages`.
//
// The engine never stops by itself. An operation that fails records a fault and has no effect; the owner looks
// at `fault` after its frame. Files, views and the owner's own objects must outlive their use here.
#pragma once

#include "graphics/sprite/SpriteHost.h"
#include "graphics/sprite/SpriteOpcode.h"
#include "graphics/sprite/SpriteTask.h"
#include "graphics/vram/VramImage.h"
#include "kernel/geometry/Trigonometry.h"

#include <string>
#include <utility>

namespace corvath {

class Vram;

enum class SpriteFault : u8 {
    None,
    Unsupported,
    ReadOutsideFile,
    StackOverrun,
    ChangesOwnData,
    TooManyParts,
    AnchorsReplaced,
    TextureSlot,
    RestoreFellShort,
    ReleasedObject,
    DirectionListOutside,
    Runaway,      ///< A script ran `kSpriteRunBudget` instructions without a wait.
    TooManyTasks, ///< Scripts asked for objects or tasks past `kSpriteTaskLimit`.
};

/// Far more than any of the game's scripts runs between two waits.
constexpr s32 kSpriteRunBudget = 16384;

/// More objects and tasks than the console's 2 MiB could ever hold, the part records of an object alone taking over
/// a kilobyte: only a script that spawns without end reaches it.
constexpr size_t kSpriteTaskLimit = 4096;

/// Pixels on their way into VRAM.
struct SpriteImageUpload {
    VramRect rect;
    const SpriteFile* file = nullptr; ///< None for zeros.
    u32 position = 0;
    bool fromScript = false;
    bool markEdges = false;
};

/// What an owner keeps of an object while its map is unloaded.
struct SpriteAnimationState {
    s32 x = 0, y = 0, z = 0;
    s16 facing = 0;
    s16 listEntry = 0;
    s16 animation = 0;
    s16 chainedAnimation = 0;
    u16 stepCount = 0;
    s32 ownerFallSpeed = 0, ownerGravity = 0;
    ShortVector scales{};
    s16 scale = 0;
    s16 gravityScale = 0;
};

struct SpriteMeasures {
    s32 width = 0, heightA = 0, heightB = 0;
};

class SpriteEngine {
public:
    // Set by the owner.
    s32 speedUp = 0; ///< Extra steps in each frame.
    s32 waitQuantum = 0;
    bool allowLongWaits = false;
    u32* seed = nullptr;
    const ArctangentTable* arctangent = nullptr;
    LongVector focus{}; ///< What scripts aim at when they have no target, 16.16.
    SpriteHost* host = nullptr;
    s16 defaultScale = 0;
    bool trimCells = false;
    bool taskMark = false; ///< What new tasks are marked with.

    // Kept by the engine, for the owner to read.
    s32 skipFrames = 0;
    u32 fileParameter = 0;
    s32 kind7Count = 0;
    s32 markedTasks = 0;
    bool placementHeld = false;
    SpriteTexturePlace heldPlacement;
    SpriteTaskList tasks; ///< Newest first, which is the order they run in.
    std::vector<SpriteObject*> frameChanges;
    std::vector<SpriteImageUpload> pendingImages;
    SpriteFault fault = SpriteFault::None;
    u32 faultArgument = 0;

    // Faults and chance.
    bool faulted() const { return fault != SpriteFault::None; }
    void clearFault() { fault = SpriteFault::None; }
    /// Only the first is kept.
    void setFault(SpriteFault code, u32 argument);
    void setUnsupported(SpriteOp op) { setFault(SpriteFault::Unsupported, u8(op)); }
    bool checkObjectNamed(const SpriteObject& object, u32 instruction);
    /// 0 to 32,767; always 0 without a seed.
    s32 nextRandom();

    // Making objects.
    /// Makes a pooled object, or one of the owner's own, a fresh sprite of `file` playing animation 0.
    void setupObject(SpriteObject& object, const SpriteFile& file, s32 paletteX, s32 paletteY, s32 cellAtX, s32 cellAtY,
                     u32 paletteSet);
    SpriteObject& newObject() { return allocateObject(nullptr); }
    SpriteObject& allocateObject(SpriteObject* parent);
    SpriteObject* spawnFromParent(SpriteObject& parent, const SpriteFile* file, u32 headerPosition,
                                  SpriteScriptFile& view);
    SpriteObject* spawnObject(SpriteScriptFile& view, s32 index, const ShortVector& point);

    // Ending objects.
    /// Through the object's destroy hook, where it has one.
    void destroyObject(SpriteObject& object);
    void eraseObject(SpriteObject& object);
    /// As `eraseObject`, leaving its children alone.
    void forgetObject(SpriteObject& object);
    /// Stops the object but keeps its node out of the pool until `clear`.
    void retireObject(SpriteObject& object);
    void destroyChildren(SpriteObject& parent);
    SpriteObject* findChild(const SpriteObject& parent, const SpriteScriptFile& view, std::optional<s32> animation);
    void destroyMatchingChildren(const SpriteObject& parent, const SpriteScriptFile& view,
                                 std::optional<s32> animation);
    void clear();

    // Tasks.
    void addTask(SpriteTaskCallback& callback, SpriteObject* object);
    void removeTask(const SpriteTaskCallback& callback);
    bool hasTask(const SpriteTaskCallback& callback) const;
    void unmarkTasks(const SpriteTaskCallback& callback);
    void eraseTask(size_t index);
    /// Every task that is there at the start runs at most once.
    void runTasks();
    void stepTaskObject(SpriteObject& object);
    /// One frame of a pooled object, without its step hook.
    void stepObject(SpriteObject& object);

    // Motion.
    void advancePosition(SpriteObject& object);
    void advanceVertical(SpriteObject& object);
    void setMoveDirection(SpriteObject& object, s32 angle);
    void updateMoveVector(SpriteObject& object);

    // Animations.
    void makeScriptRef(SpriteScriptFile& view, const SpriteFile& file, s32 cellAtX, s32 cellAtY, s32 paletteX,
                       s32 paletteY);
    void assignSpriteFile(SpriteObject& object, const SpriteFile* file);
    /// The header of an animation of the view's file; none, with a fault, where it lies outside.
    std::optional<u32> findAnimation(const SpriteAnimationTable& table, s32 index);
    void bindScript(SpriteObject& object, const SpriteFile* file, u32 headerPosition);
    void playAnimation(SpriteObject& object, s32 number);
    /// As `playAnimation`, and counts the start.
    void startAnimation(SpriteObject& object, s32 number);
    void setFacing(SpriteObject& object, s32 angle);
    static SpriteMeasures firstFrameMeasures(const SpriteObject& object);
    static void saveAnimationState(SpriteAnimationState& state, const SpriteObject& object);
    void restoreAnimationState(SpriteObject& object, const SpriteAnimationState& state);

    // Scripts.
    /// Counts the delay down, and runs the script when it is over.
    void stepScriptDelay(SpriteObject& object);
    void runScript(SpriteObject& object);
    /// One of the instructions that do not steer the script. The host's interpreter calls this too.
    void execInstruction(SpriteObject& object, u8 code, const SpriteOperands& operands);
    void placeAtTarget(SpriteObject& object, u8 operand);
    std::optional<ShortVector> anchorPoint(const SpriteObject& reference, u32 group);
    void addPartGroupAngle(SpriteObject& object, const SpriteOperands& operands, size_t axis, bool mirrored);
    void loadImages(SpriteObject& object, u32 position);

    // Script variables. None or false means a fault.
    std::optional<u8> readScriptByte(const SpriteObject& object, s32 position);
    bool writeScriptByte(SpriteObject& object, s32 position, u8 byte);
    /// The byte `offset` behind the variable or data byte that `operand` names.
    std::optional<u8> readOperand(const SpriteObject& object, u8 operand, s32 offset = 0);
    std::optional<u32> readOperand24(const SpriteObject& object, u8 operand);
    bool storeResult(SpriteObject& object, u8 destination, u8 value, s32 offset = 0);
    bool pushStackByte(SpriteObject& object, u8 byte);
    std::optional<u8> popStackByte(SpriteObject& object);
    bool pushStack24(SpriteObject& object, u32 value);
    std::optional<u32> popStack24(SpriteObject& object);

    // Frames. However often a frame changes, it is built once, at the next flush.
    void setFrame(SpriteObject& object, u32 number);
    void setDirectionalFrame(SpriteObject& object);
    /// Shows the frame again with the parent's part groups.
    void refreshFrame(SpriteObject& object);
    void cancelFrameChange(const SpriteObject& object);
    void flushFrameChanges();
    /// Forgets pending cells and clears of an earlier frame that a new frame's cell area covers.
    void dropSupersededCells(VramRect area);
    void composeFrame(SpriteObject& object, u32 number);
    /// Takes a frame's group settings and builds nothing.
    void replayFramePrefixes(SpriteObject& object, u32 number);

    // Colour.
    static void applyObjectColour(SpriteObject& object);
    static void setObjectColour(SpriteObject& object, u8 red, u8 green, u8 blue);
    static void setObjectBlendMode(SpriteObject& object, u32 blend);

    // Images.
    /// The next free column and row of the shared cell area, which the field keeps from map to map.
    std::array<u32, 2> sharedCellCursor() const { return {cellColumn_, cellRow_}; }
    void setSharedCellCursor(const std::array<u32, 2>& cursor) { cellColumn_ = cursor[0], cellRow_ = cursor[1]; }
    void queueImage(const VramRect& rect, const SpriteFile* file, u32 position);
    void flushImages(Vram& vram);
    void flushImagesTo(SpriteImageWriter& writer);

private:
    void insertTask(SpriteTask task);
    /// False, with a fault, when the list is full.
    bool roomForTask();
    SpriteObject& makeScriptedObject(SpriteObject* parent, SpriteKind kind, SpriteScriptFile& view);
    void showFile(SpriteScriptFile& view, const SpriteFile* file);
    void replayScript(SpriteObject& object);
    SpriteTexturePlace takeSharedCellArea(u32 width);
    struct EndedObjects;
    void letGo(EndedObjects& ended);

    std::vector<std::unique_ptr<SpriteNode>> pool_;
    std::vector<std::unique_ptr<SpriteNode>> retired_;
    u32 cellColumn_ = 0, cellRow_ = 0;
    size_t taskCursor_ = 0;
    bool running_ = false;
    u32 nextId_ = 0;

    /// Kept for its pixels' storage, so that a flush allocates nothing.
    VramImage image_;
};

/// The engine's fault as a sentence; none without one.
std::optional<std::string> describeSpriteFault(const SpriteEngine& engine);

} // namespace corvath
