// The 107 slot codes that battle scripts carry out through instructions 195, 232, 236 and 249.
#include "battle/session/BattleKernel.h"
#include "battleview/BattleServices.h"
#include "battleview/effects/ChannelRecords.h"
#include "battleview/effects/ColourFadeTask.h"
#include "battleview/effects/LevelFadeTask.h"
#include "battleview/show/BattleNumbers.h"
#include "battleview/slots/BattleSlots.h"
#include "battleview/slots/SlotCodeMachine.h"
#include "graphics/sprite/SpriteEngine.h"
#include "graphics/sprite/SpriteFile.h"
#include "kernel/geometry/GteContext.h"
#include "kernel/geometry/Matrix.h"
#include "kernel/geometry/SquareRoot.h"
#include "kernel/geometry/Trigonometry.h"

#include <algorithm>

namespace corvath {

namespace {

/// A slot code being carried out.
struct Code {
    // References only, so a Code is valid just while execSlotCode, which builds it on its stack,
    // is running.
    BattleSlots& slots;
    SpriteEngine& engine;
    SpriteObject& object;
    u8 number;
    const SlotOperands& in;

    // Script bytes are unsigned; here the byte 0xFF counts as -1. Handlers that need 0 to 255 read
    // in.op1 instead.
    s32 op1() const { return static_cast<s8>(in.op1); }
    /// The signed first operand times the motion scale.
    s32 v() const { return op1() * object.gravityScale; }
    // The number fills the low byte of the argument, so code 10 reports 0xC30A. Raising a fault
    // does not leave the handler; the caller has to return itself.
    void fault() const { engine.setFault(SpriteFault::Unsupported, kSlotCodeFaultBase | number); }
    bool require(bool present) const
    {
        // Faults when the condition fails and hands the result back, so a handler can write "if
        // not required, return".
        if (!present)
            fault();
        return present;
    }
    /// Byte `n` of the block at the position plus op12.
    u8 d(u32 n) const { return SpriteBytes(object.animFile).byte(in.position + static_cast<u32>(in.op12()) + n); }
    // Low byte first, then read as signed: bytes 0xFE, 0xFF give -2.
    s16 dWord(u32 n) const { return static_cast<s16>(d(n) | d(n + 1) << 8); }
    ShortVector dVector() const { return {dWord(0), dWord(2), dWord(4)}; }
    BattleCamera& camera() const { return *slots.battleCamera; }
    BattleObjectExtras& extras() const { return slots.extrasOf(object); }
    const ArctangentTable& atan() const { return *slots.arctangents; }
    void rotationChanged() const { object.flags.set(SpriteFlag::TransformChanged); }
    // A missing object counts as slot 0, so the result always has exactly one bit set.
    u16 slotBit(const SpriteObject* of) const { return static_cast<u16>(1u << (of ? BattleSlots::slotOf(*of) : 0)); }
    /// The owner of a sprite that still names it.
    SpriteObject* liveOwner() const
    {
        // Null when there is no owner or when the engine's check, which is given the slot-code
        // number, fails. Callers then skip the owner.
        SpriteObject* owner = object.anchorParent;
        return owner && engine.checkObjectNamed(object, number) ? owner : nullptr;
    }
};

// One row of the table that execSlotCode indexes; several numbers may share a handler, which tells
// them apart by c.number.
struct SlotCodeEntry {
    u8 number;
    bool readsBlock; ///< It needs operands from the script itself.
    void (*run)(const Code&);
};

// Division drops the fraction toward zero, where a right shift would round down: -5 / 4 is -1, but
// -5 >> 2 is -2. The 64-bit argument leaves room for products that would overflow 32 bits.
s32 towardZero(s64 value, s32 divisor)
{
    return static_cast<s32>(value / divisor);
}

// A transformable object with neither anchors nor a model first gets a zeroed anchor set; an
// existing table is left as it is. The trail is started in either case.
void startTrailAfterAnchors(const Code& c)
{
    BattleObjectExtras& extras = c.extras();
    if (c.object.transformable && !extras.anchorTable && !extras.hasModel()) {
        extras.anchorTable = 1;
        extras.anchors = {};
    }
    startTrail(c.slots, c.object, c.in.op1);
}

void stopTrail(const Code& c)
{
    endTrail(c.slots, c.object);
}

// One byte carries two arguments: 0x23 passes 3 from the low half, then 2 from the high half.
void attach(const Code& c)
{
    startAttach(c.slots, c.object, c.in.op1 & 15, c.in.op1 >> 4);
}

void stopAttaches(const Code& c)
{
    endAttaches(c.slots);
}

void arc(const Code& c)
{
    aimArc(c.slots, c.object, c.in.op1);
}

// Code 5 gives the owner display mode 1, code 30 mode 2. The object's own frame and command change
// even when there is no live owner.
void setOwnerDisplay(const Code& c)
{
    c.object.frame = 1;
    if (SpriteObject* owner = c.liveOwner())
        c.slots.extrasOf(*owner).displayMode = c.number == 5 ? 1 : 2;
    c.object.command = 0x40;
}

// Builds a mask with one bit per slot to be shown. For code 65 with the target in slot 3 and the
// actor in slot 0 it is 8 | 1 = 9. Code 101 takes the default, the current target mask alone.
void cameraShot(const Code& c)
{
    BattleSlots& s = c.slots;
    u16 mask = 0;
    switch (c.number) {
    case 6: mask = c.slotBit(s.actorObject); break;
    case 7: mask = c.slotBit(c.object.target); break;
    case 65: mask = c.slotBit(c.object.target) | c.slotBit(s.actorObject); break;
    case 85: mask = c.slotBit(s.actorObject) | s.targetMask; break;
    default: mask = s.targetMask; break;
    }
    s.startCameraShot(mask);
}

// The mode bit is set on every path, also before the fault. The anchors are zeroed but anchorTable
// stays, so the object still counts as having them; only an object that fails the first test and
// has a model faults.
void dropAnchors(const Code& c)
{
    c.object.mode.set(Flags<SpriteMode>::fromBits(1u << 19));
    BattleObjectExtras& extras = c.extras();
    if (c.object.transformable && extras.anchorTable) {
        extras.anchors = {};
        extras.currentAnchor = {};
    } else if (extras.hasModel()) {
        c.engine.setFault(SpriteFault::AnchorsReplaced, 0);
    }
}

void turnAround(const Code& c)
{
    // A full turn is 4096 units, so 2048 is half of one and the mask wraps the sum: 3000 becomes
    // 5048, then 952. All three speeds are reversed, the vertical one included.
    c.object.facing = static_cast<s16>((c.object.facing + 2048) & 4095);
    c.object.setVelocity({-c.object.stepX, -c.object.fallSpeed, -c.object.stepZ});
}

// Code 10 turns about z from the vertical and x speeds, code 11 about x from the z and x speeds.
// The shift by 8 drops the low bits of the speeds before the arctangent.
void rollAlongSpeed(const Code& c)
{
    if (!c.require(c.object.transformable))
        return;
    SpriteObject& o = c.object;
    if (c.number == 10)
        o.angles.z = static_cast<s16>(ratan2(o.fallSpeed >> 8, o.stepX >> 8, c.atan()));
    else
        o.angles.x = static_cast<s16>(ratan2(o.stepZ >> 8, o.stepX >> 8, c.atan()));
    c.rotationChanged();
}

// Takes yaw from the horizontal speeds, then pitch from the vertical speed against the horizontal
// length, and clears the roll.
void pointAlongSpeed(const Code& c)
{
    if (!c.require(c.object.transformable))
        return;
    SpriteObject& o = c.object;
    const s32 a = o.stepX >> 8;
    // Cast to unsigned, a negative speed becomes a huge number and passes the test, so only 0 to
    // 255 is replaced by 4. -256 gives -1 and 100 gives 4; cz is therefore never zero and the
    // arctangent never gets two zeros.
    const s32 cz = static_cast<u32>(o.stepZ) >= 256 ? o.stepZ >> 8 : 4;
    o.angles.y = static_cast<s16>(-ratan2(cz, a, c.atan()));
    o.angles.z = static_cast<s16>(ratan2(o.fallSpeed >> 8, squareRoot(a * a + cz * cz), c.atan()));
    o.angles.x = 0;
    c.rotationChanged();
}

void turnSpeed(const Code& c)
{
    // 16 angle units per step of the operand: 64 gives 1024, a quarter turn. The turn is about z,
    // so it mixes the x and vertical speeds and leaves the z speed alone.
    const Matrix turn = makeRotationMatrix({0, 0, static_cast<s16>(c.op1() * 16)});
    c.object.setVelocity(applyMatrixLong(turn, c.object.velocity()));
}

void setMoveDirection(const Code& c)
{
    // The operand is unsigned here, giving directions from 0 to 4080 in steps of 16.
    c.engine.setMoveDirection(c.object, c.in.op1 * 16);
}

// Codes 15 and 83 both clear the mirror flags; code 15 then also sets the move direction to 0.
void unmirror(const Code& c)
{
    c.object.paceFlags.clear({SpritePaceFlag::MirroredByDirection, SpritePaceFlag::FrameMirrored});
    c.object.flags.clear({SpriteFlag::Mirrored, SpriteFlag::UpsideDown});
    if (c.number == 15)
        c.engine.setMoveDirection(c.object, 0);
}

void toCameraTarget(const Code& c)
{
    c.object.setWholePosition(c.camera().target);
}

void pause(const Code& c)
{
    c.slots.paused = c.number == 17 ? 1 : 0;
}

void hideStage(const Code& c)
{
    BattleSlots& s = c.slots;
    // Saved before the colour is overwritten, because showStage restores the background from this
    // copy.
    s.savedBackgroundColour = s.backgroundColour;
    s.stageHidden = 1;
    s.backgroundColour = {1, {0, 0, 0}};
}

void showStage(const Code& c)
{
    c.slots.stageHidden = 0;
    c.slots.backgroundColour = c.slots.savedBackgroundColour;
}

// Setting and clearing codes share a bit, so 54 undoes 53 and 60 undoes 59. Codes 21, 22, 63 and
// 67 only set theirs; 67 is the one that reaches the default.
u32 drawModeBitOf(u8 number)
{
    switch (number) {
    case 21: return 24;
    case 22: return 25;
    case 63: return 26;
    case 53:
    case 54: return 27;
    case 59:
    case 60: return 29;
    default: return 31;
    }
}

void setDrawModeBit(const Code& c)
{
    // The literal is unsigned because the shift can reach bit 31.
    c.object.flags.set(Flags<SpriteFlag>::fromBits(1u << drawModeBitOf(c.number)));
}

void clearDrawModeBit(const Code& c)
{
    c.object.flags.clear(Flags<SpriteFlag>::fromBits(1u << drawModeBitOf(c.number)));
}

void scaleSpeeds(const Code& c)
{
    // The speeds are multiplied by op1 / 64: 64 keeps them, 32 halves them and -64 reverses them.
    // The factor is 64-bit so that the product cannot overflow before the division.
    const s64 factor = s64{c.op1()} * 4;
    const auto scaled = [&](s32 speed) { return towardZero(speed * factor, 256); };
    c.object.setVelocity({scaled(c.object.stepX), scaled(c.object.fallSpeed), scaled(c.object.stepZ)});
}

void shatterScreen(const Code& c)
{
    // The copied picture ends at 704 + 320 = 1024, the right edge of video memory. Without a
    // service the copy is skipped but the shatter still starts.
    if (c.slots.service)
        c.slots.service->copyVramRect({0, 0, 320, 224}, 704, 256);
    // The pieces fly as a task of their own; the frame has no list to draw them from, so they show nothing.
    startShatter(c.slots);
}

void channelWave(const Code& c)
{
    // Bytes 2 and 4 are signed, the others are not: 0xFF in byte 2 gives -8, while 0xFF in byte 3
    // gives 2040.
    const WaveParameters wave{
        c.d(0) << 4, c.d(1), static_cast<s8>(c.d(2)) * 8, c.d(3) << 3, static_cast<s8>(c.d(4)) * 8, c.d(5)};
    if (c.slots.service)
        c.slots.service->runScreenEffect(25, c.object, packWave(wave), 0);
}

void destroyChildren(const Code& c)
{
    if (c.engine.checkObjectNamed(c.object, 26))
        c.engine.destroyChildren(c.object);
}

void copyPartnerSpeed(const Code& c)
{
    // The parent's velocity is copied once, so later changes to the parent's speed do not follow.
    if (c.require(c.object.parent != nullptr))
        c.object.setVelocity(c.object.parent->velocity());
}

// Turns the object toward its goal point and sends it there at its move speed, with the climb or
// descent included. faceGoal, by contrast, ignores the height difference.
void aimAtGoal(const Code& c)
{
    SpriteObject& o = c.object;
    const ShortVector goal = o.variables.targetPoint();
    const ShortVector at = o.wholePosition();
    const s32 dx = goal.x - at.x, dz = goal.z - at.z, dy = goal.y - at.y;
    const s32 yaw = ratan2(dz, dx, c.atan());
    const s32 pitch = ratan2(dy, squareRoot(dx * dx + dz * dz), c.atan());
    // The mask brings the negated angle into 0 to 4095: a yaw of 1024 is stored as 3072.
    o.facing = static_cast<s16>(-yaw & 4095);
    const Matrix turn = makeRotationMatrix({0, static_cast<s16>(-yaw), static_cast<s16>(pitch)});
    // The speed is laid along x and rotated. Shifting down by 7 makes it fit a 16-bit component
    // and the shift back restores the scale, at the cost of the low 7 bits: 65536 is rotated as
    // 512. Speeds of 4194304 or more would not fit.
    const LongVector speed = applyMatrix(turn, ShortVector{static_cast<s16>(o.moveSpeed >> 7), 0, 0});
    o.setVelocity(speed << 7);
}

void channelSweep(const Code& c)
{
    const s32 s = c.d(0) | static_cast<s8>(c.d(1)) * 8;
    const u32 pace = c.object.stepScale;
    s32 a = s << 5, b = c.d(2) << 13, cc = c.d(3) << 13;
    // A pace of 128 matches the unpaced values apart from rounding: with 8 in byte 2 both ways
    // give 65536, as 8 << 13 and as 8 * 128 * 64. A pace of 0 means unpaced, not standing still.
    // The mask drops the low 16 bits of the paced values.
    if (pace != 0) {
        a = towardZero(s64{s} * pace, 1024) * 256;
        b = static_cast<s32>((c.d(2) * pace * 64) & 0x3FFF0000);
        cc = static_cast<s32>((c.d(3) * pace * 64) & 0x3FFF0000);
    }
    const ModelPieceParameters pieces{a, b, cc, c.d(4) << 4, c.d(5) * 4};
    if (c.slots.service)
        c.slots.service->runScreenEffect(29, c.object, packModelPieces(pieces), 0);
    // The model fields are cleared only after the effect call, which is handed the object while
    // they are still set. They are cleared even when there is no service.
    BattleObjectExtras& extras = c.extras();
    extras.modelFile = nullptr;
    extras.modelEntry = 0;
    extras.anchorTable = 0;
    extras.paletteSlot = 0;
}

void freeVerticalOff(const Code& c)
{
    c.object.flags.clear(SpriteFlag::FreeVertical);
    // Runs after the flag is cleared, so the ground is updated with the object no longer
    // vertically free.
    c.slots.updateGround(c.object);
}

void orbit(const Code& c)
{
    c.slots.startOrbit(c.object);
}

void setSpeedTimes16(const Code& c)
{
    // Rounds toward zero to a multiple of 4096: an operand of 3 with a scale of 100 gives 4800,
    // stored as 4096. Code 33 sets the z speed, code 42 the vertical speed.
    const s32 speed = towardZero(s64{16} * c.v(), 4096) * 4096;
    (c.number == 33 ? c.object.stepZ : c.object.fallSpeed) = speed;
}

void addSpeed(const Code& c)
{
    // Steps are whole multiples of 256, rounded toward zero, so -300 becomes -256 and anything
    // smaller than 256 in size has no effect. Code 40 replaces the x speed, where 34, 41 and 43
    // add to theirs.
    const s32 step = towardZero(c.v(), 256) * 256;
    switch (c.number) {
    case 34: c.object.stepZ += step; break;
    case 43: c.object.fallSpeed += step; break;
    case 40: c.object.stepX = step; break;
    default: c.object.stepX += step; break;
    }
}

void faceGoal(const Code& c)
{
    const ShortVector goal = c.object.variables.targetPoint();
    const ShortVector at = c.object.wholePosition();
    // Only the horizontal offset counts. The same angle goes to both the move direction and the
    // facing, so the two agree.
    const s32 angle = -ratan2(goal.z - at.z, goal.x - at.x, c.atan()) & 4095;
    c.engine.setMoveDirection(c.object, angle);
    c.engine.setFacing(c.object, angle);
}

void emptyChannel(const Code& c)
{
    // The slot-code number doubles as the number of the screen effect, for 36, 37 and 84 alike.
    if (c.slots.service)
        c.slots.service->runScreenEffect(c.number, c.object, {}, 0);
}

void animateSlot(const Code& c)
{
    // The second operand is the slot and the first the animation; an empty slot faults.
    SpriteObject* other = c.slots.slotObject(c.in.op2);
    if (c.require(other != nullptr))
        c.engine.startAnimation(*other, c.in.op1);
}

void shiftPalettes(const Code& c)
{
    for (SpritePartRecord& part : c.object.builtParts()) {
        const u32 p = part.clut;
        // The low 6 bits are the palette's column and the bits above them its row. With operands 1
        // and 2, 0x0042 (column 2, row 1) becomes 0x00C3 (column 3, row 3). The records are
        // changed in place, so running the code again shifts them further.
        part.clut = static_cast<u16>(((p & 0x3F) + c.in.op1) | ((p & 0x7FC0) + (c.in.op2 << 6)));
    }
}

void ownerDisplayThree(const Code& c)
{
    // Unlike codes 5 and 30, this leaves the object's own frame and command untouched.
    if (SpriteObject* owner = c.liveOwner())
        c.slots.extrasOf(*owner).displayMode = 3;
}

void placeFromBlock(const Code& c)
{
    c.object.setWholePosition(c.dVector());
}

void goalFromBlock(const Code& c)
{
    c.object.variables.setTargetPoint(c.dVector());
}

// Codes 91 and 93 work on vector 0, 92 and 94 on vector 1. The first two replace the vector; the
// last two add the block to it, wrapping at 16 bits.
void extraVector(const Code& c)
{
    if (!c.require(c.object.type == SpriteType::Model))
        return;
    ShortVector& vector = c.extras().extraVectors[(c.number == 92 || c.number == 94) ? 1 : 0];
    const ShortVector block = c.dVector();
    if (c.number <= 92)
        vector = block;
    else
        vector = {wrap16(vector.x + block.x), wrap16(vector.y + block.y), wrap16(vector.z + block.z)};
}

void pick(const Code& c)
{
    c.slots.lastPicked = &c.object;
}

void copyAnchor(const Code& c)
{
    BattleObjectExtras& extras = c.extras();
    // An object without usable anchors is passed over silently, before the index is looked at.
    // Only a parts object with a table faults on an index above 7, which would run past the
    // anchors.
    if (!c.object.transformable || c.object.type != SpriteType::Parts || !extras.anchorTable)
        return;
    if (!c.require(c.in.op1 <= 7))
        return;
    const auto& anchor = extras.anchors[c.in.op1];
    extras.currentAnchor = {anchor[0], anchor[1]};
}

void screenOffset(const Code& c)
{
    if (!c.slots.screenState)
        return;
    // Both offsets carry 16 fraction bits. 160 and 112 are the middle of a 320 by 224 picture;
    // code 50 puts the vertical offset at 164, 52 further.
    c.slots.screenState->offsetX = 160 << 16;
    c.slots.screenState->offsetY = (c.number == 49 ? 112 : 164) << 16;
}

void animateSelf(const Code& c)
{
    if (c.object.currentFile)
        c.engine.startAnimation(c.object, c.in.op1);
}

void gravityFromScale(const Code& c)
{
    // Gravity grows with the square of the pace, since it changes a speed that is itself applied
    // at every step. An operand of 16 with a scale of 4096 gives 32 * 32 = 1024 at pace 1 and 4096
    // at pace 2.
    const s32 pace = c.engine.speedUp + 1;
    c.object.gravity = pace * pace * towardZero(s64{2} * c.v(), 4096) * 32;
}

void loopFlag(const Code& c)
{
    c.slots.loopFlag = 1;
}

void placeImages(const Code& c)
{
    if (c.slots.service && c.object.animFile)
        c.slots.service->placeImageList(c.object.animFile->bytes, c.in.position + static_cast<u32>(c.in.op12()));
}

// Codes 57, 68 and 69 are accepted without a fault and keep their rows, so the table stays in step
// with the numbers.
void nothing(const Code&) {}

void levelFade(const Code& c)
{
    // The block's order differs from the call's: byte 5 goes first, then 3 and 4, then 0 to 2.
    // levelFade has to be set, as it is used without a test.
    c.slots.levelFade->start(c.d(5), c.d(3), c.d(4), c.d(0), c.d(1), c.d(2));
}

void grabPalette(const Code& c)
{
    const BattleObjectExtras& extras = c.extras();
    // The requirement is tested first, so a missing palette slot or part faults even without a
    // service. It also guarantees that parts[0] exists.
    if (!c.require(extras.paletteSlot != 0 && c.object.partCount > 0) || !c.slots.service)
        return;
    const SpritePartRecord& part = c.object.parts[0];
    const u16 pageX = part.texturePage & 15, pageY = (part.texturePage >> 4) & 1;
    // A page is 64 video-memory words wide and four texels share a word, so u is divided by 4.
    // Page 0x15 with u 32 and v 16 gives x = 5 * 64 + 8 = 328 and y = 256 + 16 = 272.
    const u16 x = static_cast<u16>(pageX * 64 + part.u / 4), y = static_cast<u16>(pageY * 256 + part.v);
    c.slots.service->copyVramRect({x, y, 8, 8}, 1008, 496);
    // Palette columns are 16 words apart; the copy takes one row of 16 colours.
    const u16 clutX = static_cast<u16>((part.clut & 0x3F) * 16), clutY = static_cast<u16>(part.clut >> 6);
    c.slots.service->copyVramRect({clutX, clutY, 16, 1}, 1008, 494);
}

void nextTarget(const Code& c)
{
    c.slots.advanceTarget(c.object);
}

void clearChildrenDie(const Code& c)
{
    c.object.paceFlags.clear(SpritePaceFlag::ChildrenDieWithIt);
}

void readSpecialModels(const Code& c)
{
    // Frames credited earlier are dropped, so code 80 waits until new credit is added.
    c.slots.specialFrameCredit = 0;
    if (c.slots.service)
        c.slots.service->readSpecialModelFiles(c.in.op1, 0, 0, 0);
    c.slots.specialFrameCount = 0;
}

void makeSpecialModel(const Code& c)
{
    // The model is normally made for the current targets. Operand 2 makes it for the actor alone
    // and faults when there is none.
    u16 mask = c.slots.targetMask;
    if (c.in.op1 == 2) {
        if (!c.require(c.slots.actorObject != nullptr))
            return;
        mask = c.slotBit(c.slots.actorObject);
    }
    if (c.slots.service)
        c.slots.service->makeSpecialModel(c.in.op1, mask);
}

void kindBit(const Code& c)
{
    c.object.mode.set(Flags<SpriteMode>::fromBits(c.number == 72 ? 1u : 2u));
}

void turnBy(const Code& c)
{
    if (!c.object.transformable)
        return;
    // Codes 73, 74 and 75 turn about x, y and z. The operand is added as it is, at most 127 units
    // of 4096, and the sum wraps at 16 bits. An object that cannot be transformed is ignored here,
    // whereas codes 10 to 12 fault.
    s16& angle = c.number == 73 ? c.object.angles.x : c.number == 74 ? c.object.angles.y : c.object.angles.z;
    angle = wrap16(angle + c.op1());
    c.rotationChanged();
}

void sound(const Code& c)
{
    // Code 78 uses the battle's sound bank, the others the object's own. A negative bank means
    // there is none, and nothing is sent.
    const s32 bank = c.number == 78 ? c.slots.soundBank : c.extras().soundBank;
    BattleSlotsServices* service = c.slots.service;
    if (bank < 0 || !service)
        return;
    // The bank sits in the upper half and the effect number in the lower: bank 3 with operand 5
    // gives 0x30005.
    const SoundWords words{static_cast<s32>(static_cast<u32>(bank) << 16 | c.in.op1), c.in.op2};
    // Codes 77 and 78 reach the default and stop an effect.
    switch (c.number) {
    case 79: return service->playEffectOnLastSlot(words);
    case 82: return service->playEffectInSlot(words);
    default: return service->stopEffect(words);
    }
}

void waitForSpecialFrame(const Code& c)
{
    // The delay is added whether or not a frame is available. With credit one unit is used up and
    // the script goes on; without it, moving pc back by 2 makes the script meet this code again
    // after the delay.
    c.object.variables.addDelay(1);
    if (c.slots.specialFrameCredit > 0)
        --c.slots.specialFrameCredit;
    else
        c.object.pc -= 2;
}

void freeSpecialModel(const Code& c)
{
    if (c.slots.service)
        c.slots.service->freeSpecialModel();
}

// Only 8, 9 and 10 break the plain offset of 82: 7 gives 89, but 8 gives 97.
u8 voiceOf(u8 character)
{
    switch (character) {
    case 9: return 84;
    case 10: return 88;
    case 8: return 97;
    default: return static_cast<u8>(character + 82);
    }
}

void voice(const Code& c)
{
    BattleSlots& s = c.slots;
    const u32 slot = BattleSlots::slotOf(c.object);
    if (s.voiceGate != 1 || (s.voiceMask >> slot & 1))
        return;
    // Each slot speaks once until its bit is cleared. The bit is set before the bank and service
    // are tested, so a slot whose voice could not be played is marked too.
    s.voiceMask |= static_cast<u16>(1u << slot);
    if (s.soundBank >= 0 && s.service)
        s.service->playEffect(
            {static_cast<s32>(static_cast<u32>(s.soundBank) << 16 | voiceOf(s.placementByte(slot, 2)))});
}

void objectSetRider(const Code& c)
{
    if (c.slots.service)
        c.slots.service->setObjectsMode(c.number == 87 ? 1 : 0);
}

void fadeLock(const Code& c)
{
    // Code 90 locks the fade and code 89 unlocks it. colourFade has to be set.
    c.slots.colourFade->fade.locked = c.number == 90;
}

void slotMark(const Code& c)
{
    // Adding 2 keeps code 96's marks apart from code 95's value of 1: slot 0 is marked 2, slot 3
    // is marked 5.
    c.slots.slotMark = static_cast<u8>(c.number == 95 ? 1 : BattleSlots::slotOf(c.object) + 2);
}

void jumpBesideTarget(const Code& c)
{
    SpriteObject& object = c.object;
    const SpriteObject* target = object.target;
    if (!c.require(target != nullptr))
        return;
    // Positions carry 16 fraction bits, so 65536 is one whole unit: y becomes the ground value
    // less 1.
    object.y = (object.ground << 16) - 65536;
    // The distance follows the object's scale, with 4096 as full size: 40 at scale 2048 gives 20.
    // A negative operand swaps the side chosen below.
    const s32 d = c.op1() * object.scale / 4096;
    const s32 home = c.slots.homeOf(BattleSlots::slotOf(*target)).x;
    const s32 targetX = target->x >> 16;
    // The side depends on where the target stands relative to its home. Below its home x the goal
    // is at x - d, above it at x + d; exactly at home the object's mirroring decides.
    const bool before = (targetX == home && !object.mirroredByDirection()) || targetX < home;
    const s32 x = targetX + (before ? -d : d);
    // The goal is stored before jumpToGoal is called, with a height of 0 and the target's own
    // depth.
    object.variables.setTargetPoint({static_cast<s16>(x), 0, static_cast<s16>(target->z >> 16)});
    jumpToGoal(c.slots, object);
}

void showSlotNumber(const Code& c)
{
    BattleSlots& s = c.slots;
    // Action numbers start at 1, so the test for at least 1 must come first to keep the index from
    // wrapping. It alone faults; missing numbers or kernel, or an action beyond the queue, just
    // show nothing.
    if (!c.require(s.actionNumber >= 1) || !s.numbers || !s.kernel ||
        size_t(s.actionNumber - 1) >= s.kernel->queue.size())
        return;
    const u32 slot = BattleSlots::slotOf(c.object);
    s.numbers->showSlotNumber(s.kernel->queue[size_t(s.actionNumber - 1)], slot, s.slotObject(slot));
}

void paceFromShot(const Code& c)
{
    // The look flag is set even when the shot value is too low to change the pace.
    if (c.number == 100)
        c.extras().lookFlags |= kLookFlagCamera;
    const u16 shot = c.camera().shotValue;
    // Values up to 512 leave the object's scale and coordinate shift as they are.
    if (shot < 513)
        return;
    c.object.stepScale = shot;
    c.object.setCoordinateShift(3);
    c.rotationChanged();
}

void ignoreTops(const Code& c)
{
    c.camera().ignoreTops = true;
}

s32 pointDistance(const ShortVector& a, const ShortVector& b)
{
    // Straight-line distance in whole units: differences of 3, 4 and 0 give 5.
    const s32 dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return squareRoot(dx * dx + dy * dy + dz * dz);
}

void waitForCamera(const Code& c)
{
    c.object.variables.addDelay(1);
    const BattleCamera& camera = c.camera();
    // Holds the script until both the camera's eye and its target are within 3 units of their
    // goals; for whole numbers the two tests are the same limit. Until then pc goes back so that
    // this code runs again after the delay.
    if (pointDistance(camera.eye, camera.goalEye) > 3 || pointDistance(camera.target, camera.goalTarget) >= 4)
        c.object.pc -= 2;
}

void chooseFile(const Code& c)
{
    BattleObjectExtras& extras = c.extras();
    // Code 104 chooses by the sign of the current animation, code 105 by the flag left from the
    // last choice. Both store the result in that flag, so a 105 after a 104 picks the same side
    // again.
    const bool alternative = c.number == 104 ? c.object.animation < 0 : (extras.lookFlags & kLookFlagAlternative);
    c.engine.assignSpriteFile(c.object, alternative ? c.object.alternativeFile : c.object.primaryFile);
    extras.lookFlags = static_cast<u8>(alternative ? extras.lookFlags | kLookFlagAlternative
                                                   : extras.lookFlags & ~kLookFlagAlternative);
}

void quietSong(const Code& c)
{
    c.slots.soundPreset = 256;
    if (c.slots.service)
        c.slots.service->setSongVolume(0, 120);
}

void effectImagesBack(const Code& c)
{
    if (c.slots.service)
        c.slots.service->placeTableImages();
}

// Rows must stay in number order without gaps, because execSlotCode takes the row at code - 1 and
// never compares the number in it. The second column must be true for each handler that reads
// through in.position.
constexpr SlotCodeEntry kSlotCodes[] = {
    {1, false, startTrailAfterAnchors},
    {2, false, stopTrail},
    {3, false, attach},
    {4, false, stopAttaches},
    {5, false, setOwnerDisplay},
    {6, false, cameraShot},
    {7, false, cameraShot},
    {8, false, dropAnchors},
    {9, false, turnAround},
    {10, false, rollAlongSpeed},
    {11, false, rollAlongSpeed},
    {12, false, pointAlongSpeed},
    {13, false, turnSpeed},
    {14, false, setMoveDirection},
    {15, false, unmirror},
    {16, false, toCameraTarget},
    {17, false, pause},
    {18, false, hideStage},
    {19, false, pause},
    {20, false, showStage},
    {21, false, setDrawModeBit},
    {22, false, setDrawModeBit},
    {23, false, scaleSpeeds},
    {24, false, shatterScreen},
    {25, true, channelWave},
    {26, false, destroyChildren},
    {27, false, copyPartnerSpeed},
    {28, false, aimAtGoal},
    {29, true, channelSweep},
    {30, false, setOwnerDisplay},
    {31, false, freeVerticalOff},
    {32, false, orbit},
    {33, false, setSpeedTimes16},
    {34, false, addSpeed},
    {35, false, faceGoal},
    {36, false, emptyChannel},
    {37, false, emptyChannel},
    {38, false, animateSlot},
    {39, false, shiftPalettes},
    {40, false, addSpeed},
    {41, false, addSpeed},
    {42, false, setSpeedTimes16},
    {43, false, addSpeed},
    {44, false, ownerDisplayThree},
    {45, true, placeFromBlock},
    {46, true, goalFromBlock},
    {47, false, pick},
    {48, false, copyAnchor},
    {49, false, screenOffset},
    {50, false, screenOffset},
    {51, false, animateSelf},
    {52, false, gravityFromScale},
    {53, false, setDrawModeBit},
    {54, false, clearDrawModeBit},
    {55, false, loopFlag},
    {56, true, placeImages},
    {57, false, nothing},
    {58, true, levelFade},
    {59, false, setDrawModeBit},
    {60, false, clearDrawModeBit},
    {61, false, grabPalette},
    {62, false, nextTarget},
    {63, false, setDrawModeBit},
    {64, false, arc},
    {65, false, cameraShot},
    {66, false, clearChildrenDie},
    {67, false, setDrawModeBit},
    {68, false, nothing},
    {69, false, nothing},
    {70, false, readSpecialModels},
    {71, false, makeSpecialModel},
    {72, false, kindBit},
    {73, false, turnBy},
    {74, false, turnBy},
    {75, false, turnBy},
    {76, false, kindBit},
    {77, false, sound},
    {78, false, sound},
    {79, false, sound},
    {80, false, waitForSpecialFrame},
    {81, false, freeSpecialModel},
    {82, false, sound},
    {83, false, unmirror},
    {84, false, emptyChannel},
    {85, false, cameraShot},
    {86, false, voice},
    {87, false, objectSetRider},
    {88, false, objectSetRider},
    {89, false, fadeLock},
    {90, false, fadeLock},
    {91, true, extraVector},
    {92, true, extraVector},
    {93, true, extraVector},
    {94, true, extraVector},
    {95, false, slotMark},
    {96, false, slotMark},
    {97, false, jumpBesideTarget},
    {98, false, showSlotNumber},
    {99, false, paceFromShot},
    {100, false, paceFromShot},
    {101, false, cameraShot},
    {102, false, ignoreTops},
    {103, false, waitForCamera},
    {104, false, chooseFile},
    {105, false, chooseFile},
    {106, false, quietSong},
    {107, false, effectImagesBack},
};
// Catches a missing or extra row when compiling, but not two rows that have changed places.
static_assert(std::size(kSlotCodes) == kLastSlotCode);

// Derived from the table at compile time, so the list handed to the reader cannot drift from the
// codes that run. It has static storage, which keeps the returned span valid.
constexpr auto kSlotCodeNumbers = [] {
    std::array<u8, std::size(kSlotCodes)> numbers{};
    for (size_t i = 0; i < numbers.size(); ++i)
        numbers[i] = kSlotCodes[i].number;
    return numbers;
}();

} // namespace

void execSlotCode(BattleSlots& slots, SpriteObject& object, u8 code, const SlotOperands& operands)
{
    if (code < kFirstSlotCode || code > kLastSlotCode)
        return;
    const SlotCodeEntry& entry = kSlotCodes[code - kFirstSlotCode];
    // The engine pointer is dereferenced here, so it has to be set before any slot code runs, even
    // one that does not use it.
    const Code c{slots, *slots.engine, object, code, operands};
    // Block readers find their data relative to the operands' position in the script, so operands
    // from a variable give them nothing to read from. The fault is raised before the handler can
    // change anything.
    if (entry.readsBlock && !operands.fromScript)
        return c.fault();
    entry.run(c);
}

std::span<const u8> slotCodeNumbers()
{
    return kSlotCodeNumbers;
}

} // namespace corvath
