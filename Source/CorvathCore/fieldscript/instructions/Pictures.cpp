// Pictures read into VRAM, the fade that goes row by row, and the screen markers. VRAM itself is left to drawing.
#include "disc/files/GameDirectories.h"
#include "field/FieldDiscFiles.h"
#include "field/map/FieldArchive.h"
#include "field/sprites/SpriteActors.h"
#include "fieldscript/run/Instruction.h"
#include "graphics/images/Tim.h"

#include <algorithm>

namespace corvath {

namespace {

/// The palettes of scripts' pictures lie at VRAM's left edge, from this row down.
constexpr s32 kFirstClutRow = 232;

// Changes only where the block will lie in VRAM, not its size or pixels. Both coordinates are cut
// to 16 bits.
void moveImage(VramImage& image, s32 x, s32 y)
{
    image.rect.x = wrap16(x);
    image.rect.y = wrap16(y);
}

/// Null after a fault.
std::unique_ptr<Tim> readPicture(const Instruction& in, s32 file)
{
    FieldDiscFiles* const files = in.state.links.fileSource;
    Bytes bytes;
    // A file that cannot be read and one that is no valid picture end in the same fault below, as
    // does having no file source, which reports file 0.
    if (files && files->readFile(kFieldDirectory, file, bytes)) {
        if (Result<Tim> tim = readTim(bytes); tim.ok())
            return std::make_unique<Tim>(std::move(*tim));
    }
    in.fault(FieldFault::ImageUnreadable, files ? file : 0);
    return nullptr;
}

/// The file's number is an operand of the upload that follows.
bool readNextPicture(const Instruction& in)
{
    constexpr s32 kFirstPictureFile = 2043;
    constexpr s32 kFileDistance = 6;
    constexpr s32 kFlagsDistance = 14;
    constexpr u8 kFileIsConstant = 0x80;
    // The flags byte is the farther of the two that are read ahead, so checking it covers the file
    // operand at distance 6 as well.
    if (const u32 last = in.pc + kFlagsDistance; last >= in.state.map.scriptImage->bytecodeLength())
        return in.state.raiseFault(FieldFault::ReadPastBytecode, last);

    // Bit 0x80 of the upload's flags tells how its file operand is to be read, as the flags belong
    // to that instruction and not to this one. A number of 5 gives file 2048.
    const s32 number = in.flagSelectedAt(kFileDistance, in.byteAt(kFlagsDistance) & kFileIsConstant);
    std::unique_ptr<Tim> tim = readPicture(in, kFirstPictureFile + number);
    if (!tim)
        return false;
    // Replaced only after success, so a failed read leaves the picture held before.
    in.state.loadedTim = std::move(tim);
    return true;
}

bool uploadPicture(const Instruction& in)
{
    constexpr s32 kClutAsInFile = 255;
    const s32 clutRow = in.value(4);
    const auto [x, y] = in.values<2, s16>(2);
    if (!in.state.loadedTim)
        return in.state.raiseFault(FieldFault::ImageNotHeld);

    FieldVramRequests& vram = in.state.vramRequests;
    // The area is saved before the upload that would draw over it is queued. Pictures placed left
    // of it or above it do not ask for this.
    if (x >= PictureHold::kArea.x && y >= PictureHold::kArea.y)
        vram.saveAreaOnce();
    // Works on a copy, so the held picture keeps the positions from its file and can be uploaded
    // again elsewhere.
    Tim placed = *in.state.loadedTim;
    if (placed.clut) {
        // Row 3 puts the palette at (0, 235); 255 leaves it where the file says.
        if (clutRow != kClutAsInFile)
            moveImage(*placed.clut, 0, kFirstClutRow + clutRow);
        vram.queueUpload(*placed.clut);
    }
    moveImage(placed.image, x, y);
    vram.queueUpload(placed.image);
    return true;
}

// Reading and uploading are separate steps joined by state.loadedTim. Any mode other than these
// two drops the held picture.
void loadTim(Instruction& in)
{
    enum Mode : u8 { Read, Upload };
    bool done = true;
    switch (in.byte(0)) {
    case Read: done = readNextPicture(in); break;
    case Upload: done = uploadPicture(in); break;
    default: in.state.loadedTim.reset(); break;
    }
    // After a fault the script neither yields nor steps on from here.
    if (done) {
        in.yield();
        in.next();
    }
}

void vramBackup(Instruction& in)
{
    // 0 saves the area, any other value writes it back.
    in.byte(0) == 0 ? in.state.vramRequests.saveAreaOnce() : in.state.vramRequests.writeBackArea();
    in.next();
}

// Reads and uploads in one go with a picture of its own, so one held by LoadTim is not disturbed.
void showCockpitHud(Instruction& in)
{
    constexpr s32 kCockpitFile = 170;
    constexpr s32 kCockpitX = 896;
    const std::unique_ptr<Tim> tim = readPicture(in, kCockpitFile);
    if (!tim)
        return;
    if (tim->clut) {
        moveImage(*tim->clut, 0, kFirstClutRow);
        in.state.vramRequests.queueUpload(*tim->clut);
    }
    moveImage(tim->image, kCockpitX, 0);
    in.state.vramRequests.queueUpload(tim->image);
    // Started only once the picture is queued, so a file that cannot be read leaves the
    // instruments alone.
    startCockpitInstruments(in.state.cockpitHud);
    in.next();
}

constexpr s32 kRowFadeBudget = 32;

void beginRowFade(Instruction& in)
{
    constexpr s32 kRowWidth = 256;
    in.extendBudget(kRowFadeBudget);
    const s32 rows = in.value(2);
    // A negative height is refused before the fade is marked as on. 0 passes, but then no row is
    // valid for fadeRow.
    if (rows < 0)
        return in.fault(FieldFault::IndexPastTable, rows);
    FieldVramRequests& vram = in.state.vramRequests;
    vram.rowFadeOn = true;
    vram.rowFadeArea = VramRect::of(0, in.value(1), kRowWidth, rows);
    // Queued ahead of the row requests, which refer to the same area.
    vram.requests.push_back({.kind = VramRequestKind::KeepForRowFade, .rect = vram.rowFadeArea});
    in.yield();
    in.next();
}

void fadeRow(Instruction& in)
{
    in.extendBudget(kRowFadeBudget);
    const auto [row, factor] = in.values<2>(1);
    FieldVramRequests& vram = in.state.vramRequests;
    // Needs a fade begun earlier and a row counted from the area's top: 16 rows allow 0 to 15.
    if (!vram.rowFadeOn || row < 0 || row >= vram.rowFadeArea.height)
        return in.fault(FieldFault::ImageNotHeld, row);
    vram.requests.push_back({.kind = VramRequestKind::FadeRow, .rect = vram.rowFadeArea, .row = row, .factor = factor});
    vram.rowFadeStepped = true;
    // No yield here, so a script can fade several rows in one tick and then use Pause to let the
    // tick end.
    in.next();
}

/// With any other mode the script hangs.
void vramRowFade(Instruction& in)
{
    enum Mode : u8 { Begin, FadeRow, End, Pause };
    switch (in.byte(0)) {
    case Begin: return beginRowFade(in);
    case FadeRow: return fadeRow(in);
    // End switches the fade off and then falls through on purpose, so it yields and steps on as
    // Pause does.
    case End: in.state.vramRequests.rowFadeOn = false; [[fallthrough]];
    case Pause: in.yield(); return in.next();
    }
}

/// The kind says which point of the marker's picture lies at (x, y).
void placeMarker(Instruction& in)
{
    enum Anchor { Tip, Centre };
    const auto [marker, x, y, anchor] = in.values<4>(1);
    FieldVramRequests& vram = in.state.vramRequests;
    // Markers must have been made, and each may stand in the list only once. The cast to unsigned
    // makes a negative number fail the upper limit too.
    if (!vram.markersMade || static_cast<u32>(marker) >= FieldVramRequests::kMarkerCount ||
        std::ranges::count(vram.markerList, marker, &ScreenMarker::marker) != 0)
        return in.fault(FieldFault::MarkerMisuse, marker);

    // The offsets lead from the given point to the picture's top left corner. For (100, 80), Tip
    // gives (96, 68), Centre gives (96, 76) and any other kind keeps (100, 80).
    const s32 left = anchor == Tip || anchor == Centre ? 4 : 0;
    const s32 up = anchor == Tip ? 12 : left;
    vram.markerList.push_back({static_cast<u8>(marker), wrap16(x - left), wrap16(y - up)});
    in.next();
}

void colourMarker(Instruction& in)
{
    const s32 marker = in.value(1);
    FieldVramRequests& vram = in.state.vramRequests;
    if (!vram.markersMade || static_cast<u32>(marker) >= FieldVramRequests::kMarkerCount)
        return in.fault(FieldFault::MarkerMisuse, marker);
    // The colour is kept per marker, apart from the list, so it can be set before or after the
    // marker is placed. Another Make turns it back to neutral.
    vram.markerColours[marker] = in.colour(2);
    in.next();
}

// Make has to come before Place and Colour, which fault without it. Neither Make nor GiveUp
// touches the list of placed markers.
void screenMarker(Instruction& in)
{
    enum Mode : u8 { Make, Place, GiveUp, Colour };
    FieldVramRequests& vram = in.state.vramRequests;
    switch (in.byte(0)) {
    case Make:
        vram.markersMade = true;
        vram.markerColours.fill(kNeutralColour);
        return in.next();
    case Place: return placeMarker(in);
    case GiveUp: vram.markersMade = false; return in.next();
    case Colour: return colourMarker(in);
    // The game has stepped over the prefix and does no more, so the second byte is run as a main instruction.
    default: ++in.actor.pc;
    }
}

constexpr HandlerRow kRows[] = {
    {Opcode::LoadTim, loadTim},         {Opcode::VramBackup, vramBackup},     {Opcode::ShowCockpitHud, showCockpitHud},
    {Opcode::VramRowFade, vramRowFade}, {Opcode::ScreenMarker, screenMarker},
};

} // namespace

// The table has static storage, so the rows stay valid after the call.
HandlerRows pictureInstructions()
{
    return kRows;
}

} // namespace corvath
