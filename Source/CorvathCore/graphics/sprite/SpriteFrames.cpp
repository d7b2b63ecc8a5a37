// Changing an object's frame, and building the frame's parts.
#include "graphics/sprite/SpriteEngine.h"
#include "graphics/vram/VramRectParts.h"

#include <algorithm>

namespace corvath {

namespace {

/// The area that objects of the kind `SharedCells` take their cells from, round and round.
constexpr SpriteTexturePlace kSharedArea{768, 320};
// Three rows of 64 lines, so the area covers x 768 to 831 and y 320 to 511.
constexpr u32 kSharedAreaWidth = 64, kSharedRowHeight = 64, kSharedRows = 3;

/// Where the pages and palettes lie that a compact cell names outright.
constexpr u32 kGivenPagesX = 768, kGivenPalettes = 0x7300;

// The group of parts that no group prefix precedes in their frame.
constexpr u8 kDefaultGroup = 4;

/// Makes the group table usable, unless a model has taken its place.
bool activateGroups(SpriteEngine& engine, SpriteObject& object, u32 group)
{
    // An active table is left as it is, so settings from earlier frames carry over. The first
    // activation zeroes it. An anchor model excludes the table, and asking for both is a fault.
    if (object.groupsActive)
        return true;
    if (object.anchorModelFile) {
        engine.setFault(SpriteFault::AnchorsReplaced, group);
        return false;
    }
    object.groupsActive = true;
    object.partGroups = {};
    return true;
}

/// Walks a frame's placements, and applies the group settings that stand among them.
class PlacementReader {
public:
    // Keeps references, not copies, so the frame header must live as long as the reader.
    PlacementReader(SpriteEngine& engine, SpriteObject& object, const SpriteFrameHeader& frame)
        : engine_(engine), object_(object), frame_(frame), position_(frame.placements())
    {
    }

    /// Starts `part` afresh with what the prefixes say. None after a fault.
    std::optional<SpritePartPlacement> next(SpritePartRecord& part)
    {
        part = {};
        // Several prefixes may stand before one placement. The group bit decides how the rest of
        // the prefix is read, so one prefix holds either group settings or part options.
        while (frame_.bytes.byte(position_) & SpritePrefix::kPrefix) {
            const SpritePrefix prefix{take()};
            if (!prefix.has(SpritePrefix::kGroup))
                readOptions(prefix, part);
            else if (!readGroup(prefix))
                return std::nullopt;
        }
        if (!frame_.bytes.holds(position_)) {
            engine_.setFault(SpriteFault::ReadOutsideFile, position_);
            return std::nullopt;
        }
        // The group stays in force from part to part: if the first group prefix stands before part
        // 2 and names group 1, parts 0 and 1 get group 4, and part 2 and those after it get group
        // 1.
        part.group = group_;
        // The placement gets the old position while the reader moves on behind it.
        return SpritePartPlacement{frame_.bytes, std::exchange(position_, position_ + frame_.placementSize()),
                                   frame_.hasLongPlacements()};
    }

private:
    u8 take() { return frame_.bytes.byte(position_++); }

    // Option bytes follow the prefix in this order, and the flip has no byte of its own. Taking
    // them in another order would swap the two options.
    void readOptions(SpritePrefix prefix, SpritePartRecord& part)
    {
        if (prefix.has(SpritePrefix::kFlipVertical))
            part.attributes.set(SpritePartAttribute::FlipVertical);
        if (prefix.has(SpritePrefix::kOption0))
            part.option0 = take();
        if (prefix.has(SpritePrefix::kOption1))
            part.option1 = take();
    }

    bool readGroup(SpritePrefix prefix)
    {
        group_ = prefix.group();
        if (!activateGroups(engine_, object_, group_))
            return false;
        SpritePartGroup& group = object_.partGroups[group_];
        if (prefix.has(SpritePrefix::kGroupOffset)) {
            // Offsets are signed bytes: 0xFE becomes -2. Without the offset bit the group keeps
            // its former offset.
            group.dx = wrap8(take());
            group.dy = wrap8(take());
        }
        // Unlike the offset, the angle falls back to 0 when the prefix brings none. A byte of 64
        // becomes 1024.
        group.angles.z = wrap16(prefix.has(SpritePrefix::kGroupAngle) ? take() * 16 : 0);
        return true;
    }

    SpriteEngine& engine_;
    SpriteObject& object_;
    const SpriteFrameHeader& frame_;
    u32 position_;
    u8 group_ = kDefaultGroup;
};

/// Fills in what a part takes from its placement and its object, whatever its cell is.
void place(SpritePartRecord& part, const SpritePartPlacement& placement, const SpriteObject& object)
{
    // A blend of 0 in the placement means the object's own. The result lasts until
    // applyObjectColour runs, which gives the built parts the object's colour and blend again.
    const u32 blend = placement.blend() != 0 ? placement.blend() : object.blend;
    part.x = placement.x();
    part.y = placement.y();
    part.attributes.set(SpritePartAttribute::FlipHorizontal, placement.flipsHorizontally());
    part.colour = object.colourWord() | (blend != 0 ? gpu::kSemiTransparent << 24 : 0);
    part.setBlend(blend);
    // Palettes lie 16 colours apart in one row, so palette 3 starts 48 units right of paletteX.
    part.clut = encodeClutWord({s32(object.view().paletteX + 16 * placement.palette()), object.view().paletteY});
}

void setPage(SpritePartRecord& part, s32 x, s32 y, bool eightBit)
{
    // ORed in, so that bits already in the word stay. This relies on next() having reset the
    // record.
    part.texturePage |= encodeTexturePage({x, y, eightBit ? TexelDepth::Bits8 : TexelDepth::Bits4});
    part.attributes.set(SpritePartAttribute::EightBit, eightBit);
}

// Empty means that the texels have index 0 in all rows. At four texels per unit, column 5 lies in
// unit 1, in the 4 bits from bit 4 up.
bool columnIsEmpty(const SpriteFullCell& cell, u32 column)
{
    const u32 bits = 16 / cell.texelsPerUnit();
    for (u32 row = 0; row < cell.height(); ++row) {
        const u16 unit =
            cell.bytes.word(cell.pixels() + 2 * (row * cell.unitsPerRow() + column / cell.texelsPerUnit()));
        if (bitField(unit, column % cell.texelsPerUnit() * bits, bits) != 0)
            return false;
    }
    return true;
}

/// The empty columns that pad a cell to whole units. A flipped part has them on its left, where they shift it.
u32 paddingColumns(const SpriteFullCell& cell)
{
    // A width that does not fill whole units, or a first column that is itself empty, counts as no
    // padding.
    if (cell.width() == 0 || cell.width() % cell.texelsPerUnit() != 0 || columnIsEmpty(cell, 0))
        return 0;
    // Counts from the right edge: with width 16 and columns 14 and 15 empty, column 13 ends the
    // loop at 2. If the whole last unit is empty, the answer is 0.
    for (u32 empty = 0; empty < cell.texelsPerUnit(); ++empty)
        if (!columnIsEmpty(cell, cell.width() - 1 - empty))
            return empty;
    return 0;
}

void takeFullCell(SpriteEngine& engine, SpriteObject& object, const SpriteFrameHeader& frame, u32 index,
                  SpriteTexturePlace area)
{
    SpritePartRecord& part = object.parts[index];
    const SpriteFullCell cell{frame.bytes, frame.cell(index)};
    const u32 row = area.y + frame.cellY(index);
    setPage(part, area.x, area.y, cell.eightBit());
    // The offset from the page's left edge is counted in 16-bit units, then turned into texels.
    // With pages every 64 units, an area at x 784 and a cell at 2 give 16 + 2 = 18 units, or 72
    // texels at 4 bits.
    part.u = static_cast<u8>((frame.cellX(index) + area.x % kPageAlignment) * cell.texelsPerUnit());
    // The cast keeps the row within its 256-line page: row 330 becomes 74.
    part.v = static_cast<u8>(row);
    part.width = cell.width();
    part.height = cell.height();
    if (engine.trimCells && part.attributes.has(SpritePartAttribute::FlipHorizontal) && part.option0 == 0)
        part.x -= paddingColumns(cell);
    // Holds a pointer and an offset, not pixels. They are read when the images are flushed, so the
    // file must live until then.
    engine.pendingImages.push_back(
        {.rect = VramRect::of(area.x + frame.cellX(index), row, cell.unitsPerRow(), cell.height()),
         .file = object.view().file,
         .position = cell.pixels(),
         .markEdges = true});
}

// The page comes from one of three places: the cell itself, the object's slot table, or a run of
// pages that starts at the view's cells. False means a fault was set, and composeFrame then stops.
bool takeCompactCell(SpriteEngine& engine, const SpriteObject& object, const SpriteCompactCell& cell,
                     SpritePartRecord& part)
{
    const SpriteScriptFile& view = object.view();
    const u32 slot = cell.slot();
    u32 u = cell.eightBit() ? bitField(view.cellAtX, 1, 5) : bitField(view.cellAtX, 2, 4);
    u32 v = view.cellAtY;
    if (cell.pageGiven()) {
        // Four pages to a row: slot 6 is the third page of the second row.
        setPage(part, kGivenPagesX + kPageAlignment * (slot % 4), kPageTexels * (slot / 4), cell.eightBit());
        // Replaces the palette that place() chose. Row 1, column 2 gives 0x7300 + 0x42 = 0x7342.
        part.clut = static_cast<u16>(kGivenPalettes + (cell.paletteRow() << 6 | cell.paletteColumn()));
    } else if (object.slotCount != 0 && object.state.withoutHost) {
        if (s32(slot) >= object.slotCount) {
            engine.setFault(SpriteFault::TextureSlot, slot);
            return false;
        }
        const SpriteTexturePlace place = object.textureSlots[slot];
        setPage(part, place.x, place.y, cell.eightBit());
        u = bitField(place.x, 2, 4);
        v = place.y;
    } else {
        setPage(part, view.cellAtX + kPageAlignment * slot, view.cellAtY, cell.eightBit());
    }
    part.u = static_cast<u8>(u + cell.u());
    part.v = static_cast<u8>(v + cell.v());
    part.width = cell.width();
    part.height = cell.height();
    return true;
}

void queuePalette(SpriteEngine& engine, SpriteObject& object)
{
    const SpriteScriptFile& view = object.view();
    const SpritePaletteTable palettes = view.paletteTable();
    if (object.flags.has(SpriteFlag::PalettePending) && palettes.coloursPerSet() != 0)
        engine.pendingImages.push_back({VramRect::of(view.paletteX, view.paletteY, palettes.coloursPerSet(), 1),
                                        view.file, palettes.set(object.paletteSet)});
    // Cleared even when the file has no colours, so one request is answered once.
    object.flags.clear(SpriteFlag::PalettePending);
}

} // namespace

// Only notes the change; flushFrameChanges builds the parts. Objects not made of parts are held at
// frame 0.
void SpriteEngine::setFrame(SpriteObject& object, u32 number)
{
    if (object.type != SpriteType::Parts) {
        object.frame = 0;
        return;
    }
    if (object.mode.has(SpriteMode::ClearGroupsAtNextFrame) && object.groupsActive)
        object.partGroups = {};
    object.mode.clear(SpriteMode::ClearGroupsAtNextFrame);

    // The flag alone does not prove that the object is listed: cancelFrameChange takes it off the
    // list and leaves the flag set. Without the search such an object would never be built again.
    if (!object.mode.has(SpriteMode::FrameChangeListed) ||
        std::ranges::find(frameChanges, &object) == frameChanges.end())
        frameChanges.push_back(&object);
    else if (!object.mode.has(SpriteMode::NoGroupReplay))
        replayFramePrefixes(object, object.frame);
    object.mode.set(SpriteMode::FrameChangeListed);
    object.frame = static_cast<u16>(number);
}

void SpriteEngine::setDirectionalFrame(SpriteObject& object)
{
    const SpriteBytes bytes(object.animFile);
    const u32 position = object.directionList + 2 * object.state.listEntry;
    if (!bytes.holds(position, 2))
        return setFault(SpriteFault::DirectionListOutside, position);
    // One word holds both the mirror bit and the frame number.
    object.setFrameMirrored(bytes.word(position) & kSpriteFrameMirrored);
    setFrame(object, bytes.word(position) & kSpriteFrameNumberMask);
}

// Brings a child in line with its parent and lists its current frame to be built again. Objects
// without a parent or without parts are left alone.
void SpriteEngine::refreshFrame(SpriteObject& object)
{
    const SpriteObject* parent = object.parent;
    if (!parent || object.type == SpriteType::NoParts)
        return;
    // Full cells bring their own pixels, so the child draws them from the shared area and not from
    // the view's cells.
    if (!object.view().frameTable().compact())
        object.kind = SpriteKind::SharedCells;
    if (object.transformable && parent->groupsActive) {
        // Fails if the child has an anchor model of its own; the copy below needs an active table.
        if (!activateGroups(*this, object, 0))
            return;
        object.partGroups = parent->partGroups;
        object.anchorOffset = parent->anchorOffset;
    } else if (object.transformable && parent->anchorModelFile) {
        return setFault(SpriteFault::AnchorsReplaced, 0);
    }
    setFrame(object, object.frame);
}

// The list holds plain pointers, so an object must be taken off it before it is destroyed.
void SpriteEngine::cancelFrameChange(const SpriteObject& object)
{
    std::erase(frameChanges, &object);
}

void SpriteEngine::flushFrameChanges()
{
    // Builds from the last listed to the first. The image queue is also written backwards, so the
    // frame images of objects listed later land on top.
    for (; !frameChanges.empty(); frameChanges.pop_back()) {
        SpriteObject& object = *frameChanges.back();
        if (object.frame != 0)
            composeFrame(object, object.frame);
        else
            object.partCount = 0;
    }
}

SpriteTexturePlace SpriteEngine::takeSharedCellArea(u32 width)
{
    // Frames are packed side by side until one no longer fits. With width 24 they start at columns
    // 0 and 24; the third would end at 72, so it opens the next row. After the third row the first
    // is used again.
    if (cellColumn_ + width > kSharedAreaWidth) {
        cellColumn_ = 0;
        cellRow_ = (cellRow_ + 1) % kSharedRows;
    }
    const u32 column = std::exchange(cellColumn_, cellColumn_ + width);
    return {u16(kSharedArea.x + column), u16(kSharedArea.y + kSharedRowHeight * cellRow_)};
}

void SpriteEngine::dropSupersededCells(VramRect area)
{
    // The cells and clears still pending are written from the last queued to the first, so an earlier frame's would
    // land over this one's.
    std::erase_if(pendingImages, [&](const SpriteImageUpload& upload) {
        // Images from scripts stay, as they are written ahead of the others. The test goes by
        // rectangle and not by owner, so it must run before the new frame queues its own cells.
        return !upload.fromScript && !intersection(upload.rect, area).empty();
    });
}

void SpriteEngine::composeFrame(SpriteObject& object, u32 number)
{
    // Cleared ahead of the early returns, so the next setFrame lists the object afresh whatever
    // happens here.
    object.mode.clear({SpriteMode::FrameChangeListed, SpriteMode::NoGroupReplay});
    const SpriteScriptFile& view = object.view();
    // A number beyond the table is no fault: the parts built before stay as they are.
    if (number > view.frameTable().count())
        return;
    queuePalette(*this, object);

    const SpriteFrameHeader frame = view.frameTable().frame(number);
    // Compact frames bring no pixels, so they take no room in the shared area.
    const bool shared = !frame.compact && object.kind == SpriteKind::SharedCells;
    const auto area = shared ? takeSharedCellArea(frame.areaWidth()) : SpriteTexturePlace{view.cellAtX, view.cellAtY};
    if (!frame.compact)
        dropSupersededCells(VramRect::of(area.x, area.y, frame.areaWidth(), frame.areaHeight()));
    const u32 partCount = frame.partCount();
    if (s32(partCount) > object.partLimit)
        return setFault(SpriteFault::TooManyParts, number);
    object.heightA = wrap16(object.scaled(frame.heightA()));
    object.heightB = wrap16(object.scaled(frame.heightB()));

    PlacementReader reader(*this, object, frame);
    for (u32 index = 0; index < partCount; ++index) {
        SpritePartRecord& part = object.parts[index];
        const std::optional<SpritePartPlacement> placement = reader.next(part);
        if (!placement)
            return;
        // Must come before the cell is taken: the cell code reads the flip set here and may
        // replace the palette.
        place(part, *placement, object);
        if (!frame.compact)
            takeFullCell(*this, object, frame, index, area);
        else if (!takeCompactCell(*this, object, {frame.bytes, frame.cell(index)}, part))
            return;
    }
    // Set after all parts are done, so a fault on the way leaves the former count.
    object.partCount = static_cast<u8>(partCount);

    // Uploads are written from the last to the first, so this clears the area before the cells arrive.
    if (!frame.compact)
        pendingImages.push_back({VramRect::of(area.x, area.y, frame.areaWidth(), frame.areaHeight())});
}

void SpriteEngine::replayFramePrefixes(SpriteObject& object, u32 number)
{
    // Frame 0 shows nothing; its place in the table holds the table's own header.
    const SpriteFrameTable table = object.view().frameTable();
    if (number == 0 || number > table.count())
        return;
    const SpriteFrameHeader frame = table.frame(number);
    // Runs the reader for its effect on the group table alone; the part records are thrown away.
    PlacementReader reader(*this, object, frame);
    SpritePartRecord unused;
    for (u32 index = 0; index < frame.partCount(); ++index)
        if (!reader.next(unused))
            return;
}

} // namespace corvath
