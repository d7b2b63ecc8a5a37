// Starting animations, turning in the middle of one, and taking one up again after a reload.
#include "graphics/sprite/SpriteEngine.h"
#include "graphics/sprite/SpriteFile.h"

namespace corvath {

namespace {

/// One before the first entry, since a step advances before it shows.
constexpr u8 kListStart = 63;
// Bounds the replay in `restoreAnimationState`: 1,048,575 rounds, after which a script that never
// reaches the saved step count ends in a fault instead of a hang.
constexpr s32 kMaxRestoreRounds = 0xFFFFF;

/// Where a host's second files compose their frames.
constexpr SpriteTexturePlace kHostCellArea{768, 256};

// What a facing angle comes to: the list to read, the value that tells whether a turn must restart
// the script, and whether the picture is flipped.
struct Direction {
    u8 list;
    /// The sector of the turn. It is the list but where four directions show the side list mirrored.
    u8 index;
    bool mirrored;
};

// Angle 0 falls on a side list, because a quarter turn is added first. With four sectors, 0
// degrees gives sector 1, and 180 degrees gives sector 3, which becomes list 1 mirrored with index
// 3. With eight, 0 degrees gives sector 2, and 180 degrees gives sector 6, which becomes list 2
// mirrored with index 2. Any mode but Two and Four is cut into eight.
Direction directionOf(SpriteDirectionMode mode, s32 angle)
{
    // Mirrored strictly between a quarter and three quarters of a turn; both borders stay
    // unmirrored.
    if (mode == SpriteDirectionMode::Two)
        return {0, 0, ((angle + kQuarterTurn) & kAngleMask) > kHalfTurn};
    const s32 sectors = mode == SpriteDirectionMode::Four ? 4 : 8;
    const s32 width = kFullTurn / sectors;
    // Half a width is added so that each sector is centred on its direction and small changes
    // around it stay in the same sector.
    const s32 sector = ((angle + kQuarterTurn + width / 2) & kAngleMask) / width;
    const bool mirrored = sector > sectors / 2;
    const u8 list = static_cast<u8>(mirrored ? sectors - sector : sector);
    return {list, static_cast<u8>(mode == SpriteDirectionMode::Four ? sector : list), mirrored};
}

// Primary files and compact frame tables use the cells of the anchor parent, or the object's own
// where it has none. The rest go to the fixed host area.
void placeHostCells(SpriteObject& object, bool primary)
{
    SpriteScriptFile& view = object.view();
    const SpriteObject& anchor = object.anchorParent ? *object.anchorParent : object;
    const bool ownArea = primary || view.frameTable().compact();
    view.cellAtX = ownArea ? anchor.cellAtX : kHostCellArea.x;
    view.cellAtY = ownArea ? anchor.cellAtY : kHostCellArea.y;
}

// Undoes what the previous animation did to the object's shape, except for what the new header's
// options keep. Scale is reset only under a host.
void resetShape(const SpriteEngine& engine, SpriteObject& object, u8 options)
{
    if (object.transformable && !(options & SpriteAnimationHeader::kKeepRotation))
        object.angles = {};
    if (engine.host && !(options & SpriteAnimationHeader::kKeepScale))
        object.setUniformScale(engine.defaultScale);
    if (object.type == SpriteType::Parts) {
        object.anchorOffset = {};
        // Under this mode flag the groups survive here. `playAnimation` sets it before binding, so
        // its groups are not wiped at this point.
        if (object.groupsActive && !object.mode.has(SpriteMode::ClearGroupsAtNextFrame))
            object.partGroups = {};
    }
}

} // namespace

// Without a file the view's section positions keep their old values, so `file` has to be looked at
// before they are used.
void SpriteEngine::showFile(SpriteScriptFile& view, const SpriteFile* file)
{
    view.file = file;
    if (!file)
        return;
    view.animations = file->animationSection;
    view.frames = file->frameSection;
    view.palettes = file->paletteSection;
    // A file that states 0 leaves the engine's `fileParameter` as an earlier file set it.
    if (const u32 parameter = view.animationTable().fileParameter(); host && parameter != 0)
        fileParameter = parameter;
}

void SpriteEngine::makeScriptRef(SpriteScriptFile& view, const SpriteFile& file, s32 cellAtX, s32 cellAtY, s32 paletteX,
                                 s32 paletteY)
{
    view = {.cellAtX = u16(cellAtX), .cellAtY = u16(cellAtY), .paletteX = u16(paletteX), .paletteY = u16(paletteY)};
    showFile(view, &file);
}

// Showing the same file again neither resets the view nor asks for its palette, but under a host
// the cells are placed anew each time.
void SpriteEngine::assignSpriteFile(SpriteObject& object, const SpriteFile* file)
{
    if (file != object.currentFile) {
        showFile(object.view(), file);
        object.currentFile = file;
        object.flags.set(SpriteFlag::PalettePending);
    }
    if (host)
        placeHostCells(object, false);
}

std::optional<u32> SpriteEngine::findAnimation(const SpriteAnimationTable& table, s32 index)
{
    // The entry must lie inside the file before `header` may read through it. The offset is worked
    // out in 64 bits, so a huge index cannot wrap back into range.
    if (index < 0 || !table.bytes.holds(table.entry(0) + 2 * u64(index), 2))
        setFault(SpriteFault::ReadOutsideFile, table.entry(index));
    else if (!table.bytes.holds(table.header(index), SpriteAnimationHeader::kFixedSize))
        setFault(SpriteFault::ReadOutsideFile, table.header(index));
    else
        return table.header(index);
    return std::nullopt;
}

void SpriteEngine::bindScript(SpriteObject& object, const SpriteFile* file, u32 headerPosition)
{
    const SpriteAnimationHeader header{file, headerPosition};
    SpriteScriptState& state = object.state;
    object.animFile = file;
    object.animHeader = headerPosition;
    object.pc = header.script();
    object.directionList = header.directionList(0);
    state.directionMode = header.directionMode();
    if (object.pace == 0)
        return setFault(SpriteFault::Unsupported, 0);

    // A `gravityScale` of 4096 stands for one. With it, `speedUp` 1 gives a strength of 2 * 2 = 4,
    // and `speedUp` 0 gives 1.
    const s32 strength = (speedUp + 1) * (speedUp + 1) * object.gravityScale / 4096;
    object.gravity = 4 * signExtend(header.gravity() * strength * object.paceSquared(), 22);
    if (!(header.options() & SpriteAnimationHeader::kKeepMotion)) {
        object.setVelocity({});
        object.moveSpeed = 0;
    }
    resetShape(*this, object, header.options());

    object.variables.setStackPointer(SpriteVariables::kStackTop);
    // With a delay of 1 the first call of `stepScriptDelay` already runs the script.
    object.variables.setDelay(1);
    object.counter = 0;
    state.listEntry = kListStart;
    state.endState = SpriteEndState::Running;
    state.stepCount = 0;
    state.bounce = 0;
    if (state.withoutHost)
        object.ownerFallSpeed = object.ownerGravity = object.ownerValue = 0;
}

// Numbers from 0 up play the primary file, negative ones the alternative file by their complement:
// -1 is its animation 0, -2 its animation 1. Where nothing can be played `pc` becomes 0, which
// `stepObject` takes as the end of the object.
void SpriteEngine::playAnimation(SpriteObject& object, s32 number)
{
    if (!object.primaryFile) {
        object.pc = 0;
        return;
    }
    // Compared before `assignSpriteFile` replaces `currentFile`, so the link tells of the file
    // shown up to now.
    object.links.set(SpriteLink::AlternativeFileShown, object.primaryFile != object.currentFile);
    const bool primary = number >= 0;
    const SpriteFile* file = primary ? object.primaryFile : object.alternativeFile;
    assignSpriteFile(object, file);
    // Replaces the placement that `assignSpriteFile` has just made as if the file were not the
    // primary one.
    if (host)
        placeHostCells(object, primary);
    object.animation = wrap8(number);

    const std::optional<u32> header =
        findAnimation({file, file ? file->animationSection : 0}, primary ? number : ~number);
    if (!header) {
        object.pc = 0;
        return;
    }
    // Has to come before `bindScript`, whose `resetShape` looks at this flag.
    object.mode.set(SpriteMode::ClearGroupsAtNextFrame);
    bindScript(object, file, *header);
    // `bindScript` leaves list 0 selected; this picks the list for the current facing under the
    // new header's direction mode.
    setFacing(object, object.facing);
}

void SpriteEngine::startAnimation(SpriteObject& object, s32 number)
{
    // Counted even when the animation turns out not to exist.
    ++object.animationStarts;
    playAnimation(object, number);
}

void SpriteEngine::setFacing(SpriteObject& object, s32 angle)
{
    object.facing = wrap16(angle);
    // In the fixed mode the lowest bit of the angle is the mirror flag. The other modes overwrite
    // it below.
    object.paceFlags.set(SpritePaceFlag::MirroredByDirection, angle & 1);
    if (!object.primaryFile)
        return;

    const SpriteDirectionMode mode = object.state.directionMode;
    if (mode != SpriteDirectionMode::Fixed) {
        const Direction direction = directionOf(mode, angle);
        object.paceFlags.set(SpritePaceFlag::MirroredByDirection, direction.mirrored);
        object.directionList = SpriteAnimationHeader{object.animFile, object.animHeader}.directionList(direction.list);
        if (mode == SpriteDirectionMode::Two)
            object.directionBase = object.animHeader + SpriteAnimationHeader::kFixedSize + 2;
        // Only a changed index rewinds the list and replays the script. In the eight-way mode a
        // turn from 0 to 180 degrees keeps index 2, so the animation goes on and is merely
        // mirrored; in the four-way mode the index goes from 1 to 3 and it replays.
        if (std::exchange(object.state.direction, direction.index) != direction.index) {
            object.state.listEntry = kListStart;
            replayScript(object);
        }
    }
    object.updateMirror();
}

// Reads the first entry of list 0, whatever the facing. Frames count from 1, so number 0 and
// numbers past the table give zero measures.
SpriteMeasures SpriteEngine::firstFrameMeasures(const SpriteObject& object)
{
    const SpriteAnimationHeader header{object.animFile, object.animHeader};
    const u32 number = header.bytes.word(header.directionList(0)) & kSpriteFrameNumberMask;
    const SpriteFrameTable table = object.view().frameTable();
    if (number == 0 || number > table.count())
        return {};
    const SpriteFrameHeader frame = table.frame(number);
    return {object.scaled(frame.width()), object.scaled(frame.heightA()), object.scaled(frame.heightB())};
}

void SpriteEngine::saveAnimationState(SpriteAnimationState& state, const SpriteObject& object)
{
    // Filled by position, so the order must match the fields of `SpriteAnimationState`; two
    // swapped neighbours of one type would still compile.
    state = {object.x,
             object.y,
             object.z,
             object.facing,
             object.state.listEntry,
             object.animation,
             object.chainedAnimation,
             object.state.stepCount,
             object.ownerFallSpeed,
             object.ownerGravity,
             object.scales,
             object.scale,
             object.gravityScale};
}

// The saved state holds no script position, stack or variables. They are rebuilt by playing the
// animation from its start until as many steps have run as when it was saved.
void SpriteEngine::restoreAnimationState(SpriteObject& object, const SpriteAnimationState& state)
{
    // Put back at the end. `bindScript` reads it too, so during the replay gravity is worked out
    // with a speed factor of 1.
    const s32 keptSpeedUp = std::exchange(speedUp, 0);
    object.facing = state.facing;
    object.animation = wrap8(state.animation);
    object.chainedAnimation = wrap8(state.chainedAnimation);
    object.links = {};
    object.scales = state.scales;
    object.scale = state.scale;
    // Must be set before `playAnimation`, since `bindScript` derives the gravity from it.
    object.gravityScale = state.gravityScale;
    // Not `startAnimation`, so a restore does not count as a start.
    playAnimation(object, object.animation);

    const auto caughtUp = [&] { return object.state.stepCount == state.stepCount; };
    for (s32 round = 0; round < kMaxRestoreRounds && !caughtUp() && object.variables.delay() != 0; ++round) {
        stepScriptDelay(object);
        object.setPosition(object.position() + object.velocity());
        // The fall speed is not among the saved values, so it has to build up here round by round.
        object.fallSpeed += object.gravity;
    }
    if (!caughtUp())
        setFault(SpriteFault::RestoreFellShort, state.stepCount);

    // The position reached by the replay is dropped for the saved one. The owner values come after
    // it because `bindScript` can zero them.
    object.setPosition({state.x, state.y, state.z});
    object.ownerFallSpeed = state.ownerFallSpeed;
    object.ownerGravity = state.ownerGravity;
    speedUp = keptSpeedUp;
}

} // namespace corvath
