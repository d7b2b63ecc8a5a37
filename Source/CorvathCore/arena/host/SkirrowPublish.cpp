// What the arena program leaves for the picture after each frame: the VRAM images that changed, the frame record
// built from the arena, and the results that the game state and the Field read.
#include "arena/drawing/SkirrowBoutScene.h"
#include "arena/drawing/SkirrowCaptionBars.h"
#include "arena/drawing/SkirrowRenderer.h"
#include "arena/drawing/SkirrowScreenPrimitives.h"
#include "arena/drawing/SkirrowWinnerScene.h"
#include "arena/host/SkirrowArenaFlags.h"
#include "arena/host/SkirrowProgram.h"
#include "arena/state/SkirrowArena.h"
#include "kernel/Kernel.h"

namespace corvath {

namespace {

/// The flame picture's place: 8-bit texels, two to a VRAM unit.
constexpr s16 kFlameX = 320, kFlameY = 256;
constexpr s16 kFlameRowUnits = SkirrowFlames::kColumns / 2;

} // namespace

// With no picture yet, `newer_` is -1 and slot 0 is taken; after that the slots alternate.
// Building in this slot leaves the newer record whole until `makeNewer` is called.
SkirrowFrameRecord& SkirrowProgram::olderSlot()
{
    return records_[newer_ == 0 ? 1 : 0];
}

// The record must be one of the two slots: anything but the first counts as the second. Call it
// once the record is filled, because it also changes what `olderSlot` returns.
void SkirrowProgram::makeNewer(SkirrowFrameRecord& record)
{
    newer_ = &record == &records_[0] ? 0 : 1;
}

// `bytes` only chooses the source: the snapshot's size picks the snapshot, any other value the
// whole current picture. The image's height follows from the chosen source's size.
void SkirrowProgram::writeFlamePicture(size_t bytes)
{
    const SkirrowFlames& flames = arena_->flames;
    const std::span<const u8> texels =
        bytes == flames.snapshot.size() ? std::span<const u8>(flames.snapshot) : std::span<const u8>(flames.picture);
    VramImage image{
        .rect = {kFlameX, kFlameY, kFlameRowUnits, static_cast<s16>(texels.size() / SkirrowFlames::kColumns)}};
    image.pixels.resize(texels.size() / 2);
    // Two texels share a unit, the left one in the low byte: 0x12 and 0x34 become 0x3412.
    for (size_t unit = 0; unit < image.pixels.size(); ++unit)
        image.pixels[unit] = static_cast<u16>(texels[2 * unit] | texels[2 * unit + 1] << 8);
    vram_.writeImage(image);
}

// Publishes one arena frame: changed pictures go to the VRAM first, then a record is built in the
// older slot, and last the results go to the game state and the Field's hand-over. They are
// written with every published frame, not just at the end of the visit.
void SkirrowProgram::publishSkirrowFrame(bool held)
{
    SkirrowArena& arena = *arena_;
    // This comes first because it copies the newer record, which a new one is about to replace.
    saveSkirrowPicture();
    prepareSkirrowCaptions(*renderer_, arena, captionPictures_);
    if (!captionPictures_.empty()) {
        const ScopedSourceKind kind(vram_, SourceKind::Text);
        for (const VramImage& picture : captionPictures_)
            vram_.writeImage(picture);
    }
    if (std::exchange(arena.requests.portraitsAgain, false)) {
        const ScopedSourceKind kind(vram_, SourceKind::Portrait);
        for (const VramImage& image : portraits_)
            vram_.writeImage(image);
    }
    if (arena.flames.snapshotDue)
        writeFlamePicture(SkirrowFlames::kSnapshotBytes);

    if (arena.frameKinds.hasAny(Flags<SkirrowFrameKind>(SkirrowFrameKind::Bout) | SkirrowFrameKind::WinnerPage)) {
        renderer_->inRangeCulling = kernel_.settings().field.culling != FieldCulling::Original;
        const SkirrowFrameRecord* newer = newerRecord();
        // Compared before `makeNewer`, while the last picture is still the newer one: a record of
        // frame 100 followed by frame 101 is continuous. The first picture never is.
        continuous_ = newer && newer->frameNumber + 1 == arena.frameCounter;
        SkirrowFrameRecord& record = olderSlot();
        if (arena.frameKinds.has(SkirrowFrameKind::WinnerPage))
            drawMatchWinnerScene(*renderer_, arena, record);
        else if (arena.previousState == SkirrowArenaState::Demonstration)
            drawSkirrowDemonstrationScene(*renderer_, arena, record);
        else
            drawSkirrowBoutScene(*renderer_, arena, record);
        makeNewer(record);
    } else {
        publishSkirrowScreens(held);
    }

    GameState& game = kernel_.gameState;
    game.setArenaRecord(arena.bout.opponentsBeaten);
    if (arena.bout.allBeaten)
        game.setArenaFlags(withAllSkirrowOpponentsBeaten(game.arenaFlags()));
    kernel_.request.fieldHandOver.skirrowResult = arena.bout.result;
}

// Empties a slot that may still hold an old bout picture, so no scene, blur or overlay count leaks
// into a flat frame. The caller fills it and then makes it the newer one.
SkirrowFrameRecord& SkirrowProgram::flatRecord(u32 frameNumber)
{
    SkirrowFrameRecord& record = olderSlot();
    record.frameNumber = record.drawnFrameNumber = frameNumber;
    record.width = kSkirrowScreenWidth;
    record.threeD = false;
    record.trails = 0;
    record.blurCount = 0;
    record.overlayCount = 0;
    record.scene = {};
    record.screen.primitives.clear();
    record.screen.textGlyphs.clear();
    return record;
}

// Acts only in the frame where the arena enters its menus from another state, and only if there is
// a picture to keep.
void SkirrowProgram::saveSkirrowPicture()
{
    const SkirrowArena& arena = *arena_;
    const SkirrowFrameRecord* newer = newerRecord();
    if (arena.state != SkirrowArenaState::Menus || arena.previousState == SkirrowArenaState::Menus || !newer)
        return;
    savedOverlayCount_ = newer->overlayCount;
    // A picture that already has a menu over it is not saved, or the old menu would show under the
    // new one. The earlier saved picture stays, and only its overlay count is carried on.
    if (savedOverlayCount_ != 0)
        return;
    savedPicture_ = *newer;
    savedValid_ = true;
}

void SkirrowProgram::publishSkirrowScreens(bool held)
{
    SkirrowArena& arena = *arena_;
    const bool script = arena.frameKinds.has(SkirrowFrameKind::Script);
    // Nothing new was drawn, so the last picture stays the newer one.
    if (!script && !arena.menus.frameDrawn)
        return;
    SkirrowFrameRecord& record = flatRecord(arena.frameCounter);
    if (script) {
        const bool over =
            buildSkirrowScriptScreen(*renderer_, arena, record.screen.primitives, &record.screen.textGlyphs);
        if (over && savedValid_)
            layOverSavedPicture(record);
    } else {
        buildSkirrowMenuScreen(*renderer_, arena, held, record.screen.primitives, &record.screen.textGlyphs);
        writeFlamePicture(arena.flames.picture.size());
    }
    // Flat screens are never paired with the picture before them.
    continuous_ = false;
    makeNewer(record);
}

/// The menu's primitives go over the saved picture's, and its marks name their primitives in the joined list.
void SkirrowProgram::layOverSavedPicture(SkirrowFrameRecord& record)
{
    const u32 frameNumber = record.frameNumber;
    // The menu's lists are moved out first, since assigning the saved picture overwrites the whole
    // record. Only the frame number is put back; `drawnFrameNumber` stays that of the saved
    // picture.
    std::vector<GpuPrimitive> menu = std::move(record.screen.primitives);
    std::vector<TextGlyphRequest> marks = std::move(record.screen.textGlyphs);
    record = savedPicture_;
    record.frameNumber = frameNumber;
    const u32 first = static_cast<u32>(record.screen.primitives.size());
    record.screen.primitives.insert(record.screen.primitives.end(), menu.begin(), menu.end());
    for (TextGlyphRequest& mark : marks) {
        // With 200 primitives in the saved picture, a mark on quad 3 moves to 203. A zero
        // `follower` or `lineEnd` stays zero and is not shifted.
        mark.quad += first;
        if (mark.follower != 0)
            mark.follower += first;
        if (mark.lineEnd != 0)
            mark.lineEnd += first;
        record.screen.textGlyphs.push_back(mark);
    }
    // Counts on from the picture the menu opened over: with 0 saved and two presses it is 3, and a
    // menu opened over that picture starts from 3 + 0 + 1 = 4 if no press has been counted.
    record.overlayCount = savedOverlayCount_ + arena_->menus.presses + 1;
}

// Draws the one-match versus screen without going through `publishSkirrowFrame`, so no results are
// written for it. The flame picture is uploaded each time because `presentationFrame` has just
// ticked the flames.
void SkirrowProgram::presentSkirrowMatch(bool done)
{
    SkirrowFrameRecord& record = flatRecord(0);
    buildSkirrowPresentationScreen(*renderer_, *arena_, {matchGears_[0], matchGears_[1]}, done,
                                   record.screen.primitives);
    makeNewer(record);
    continuous_ = false;
    writeFlamePicture(arena_->flames.picture.size());
}

} // namespace corvath
