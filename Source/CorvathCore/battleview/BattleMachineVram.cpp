// The objects world's VRAM services: every write goes through the scratch image, so that a write allocates
// nothing once the image has grown.
#include "battleview/BattleMachine.h"

#include "base/ByteWriter.h"
#include "battleview/effects/VramRectangles.h"
#include "gears/packs/BattleModelFiles.h"

#include <algorithm>

namespace corvath {

namespace {

/// The objects' tables list the effect strips' places and the closing capture's areas.
constexpr const char* kNoModelTables = "the battle's objects have no model tables";

VramRect vramRectOf(const BattleVramRect& rect)
{
    return VramRect::of(rect.x, rect.y, rect.width, rect.height);
}

/// The console's screen, which the closing capture keeps, and the cleared area below it.
constexpr VramRect kScreenRect{0, 0, 320, 224};
constexpr VramRect kClearedRect{0, 0, 320, 448};
/// Where the kept picture goes, among the textures.
constexpr s16 kKeptPictureX = 704;
constexpr s16 kKeptPictureY = 16;
constexpr u16 kSemiTransparent = 0x8000;
/// The capture keeps the first two of the strips that the objects' tables place.
constexpr u32 kKeptStrips = 2;
constexpr s32 kCaptureExtraPasses = 4;

} // namespace

void BattleMachine::copyVramRect(const BattleVramRect& source, s32 x, s32 y)
{
    corvath::copyVramRect(vram, vramRectOf(source), x, y, scratchImage_);
}

bool BattleMachine::placeImageList(const Bytes& block, u32 offset)
{
    if (writeImageList(vram, block, offset))
        return true;
    latchStopCode(StopCode::ImageListUnplaced);
    return false;
}

bool BattleMachine::moveEffectStrips(bool toHolding)
{
    // The special image block lists the strips from its byte 38 where the objects' tables keep the party gears'
    // three VRAM places: each entry leads with the place's x and y.
    if (!objects.modelFiles) {
        latchFirstError(StopCode::BattleFileMissing, kNoModelTables);
        return false;
    }
    std::array<u8, kEffectStripCount * kEffectStripEntrySize> strips{};
    for (u32 strip = 0; strip < kEffectStripCount; ++strip)
        storeAt<u32>(strips, strip * kEffectStripEntrySize, objects.modelFiles->tables.partyPlaces[strip]);
    copyEffectStrips(vram, strips, kEffectStripCount, toHolding, scratchImage_);
    return true;
}

void BattleMachine::placeTableImages()
{
    moveEffectStrips(false);
}

void BattleMachine::captureScreenForTransition()
{
    if (!objects.modelFiles) {
        latchFirstError(StopCode::BattleFileMissing, kNoModelTables);
        return;
    }
    // The kept picture may cover the strips, which go back unchanged, their origins with them.
    std::array<VramImage, kKeptStrips> strips;
    for (u32 strip = 0; strip < kKeptStrips; ++strip) {
        const u32 corner = objects.modelFiles->tables.partyPlaces[strip];
        const VramRect rect = VramRect::of(static_cast<s16>(corner), static_cast<s16>(corner >> 16), kEffectStripWidth,
                                           kEffectStripHeight);
        vram.rememberRectOrigins(rect);
        strips[strip] = vram.readImage(rect);
    }
    VramImage picture = vram.readImage(kScreenRect);
    for (u16& pixel : picture.pixels)
        pixel |= kSemiTransparent;
    picture.rect.x = kKeptPictureX;
    picture.rect.y = kKeptPictureY;
    vram.writeImage(picture);
    for (const VramImage& strip : strips)
        vram.writeImage(strip);

    scratchImage_.rect = kClearedRect;
    scratchImage_.pixels.assign(kClearedRect.area(), 0);
    vram.writeImageUntracked(scratchImage_);

    slots.drawBuffer = 0;
    unsortedOrder_.clear();
    oneFrameBackground = 1;
    wave.reset(WaveKind::Capture);
    waveCount = 0;
    pendingExtraSteps = kCaptureExtraPasses;
}

bool BattleMachine::writeVramImage(const BattleVramRect& rect, std::span<const u16> pixels, s32 x, s32 y)
{
    scratchImage_.rect = VramRect::of(x, y, rect.width, rect.height);
    scratchImage_.pixels.assign(pixels.begin(), pixels.end());
    scratchImage_.pixels.resize(scratchImage_.rect.area());
    vram.writeImage(scratchImage_);
    return true;
}

bool BattleMachine::writeVramExtraRows(const BattleVramRect& rect, std::span<const u16> pixels, s32 x, s32 y)
{
    scratchImage_.rect = VramRect::of(x, y, rect.width, rect.height);
    scratchImage_.pixels.assign(pixels.begin(), pixels.end());
    scratchImage_.pixels.resize(scratchImage_.rect.area());
    vram.writeExtraRows(scratchImage_);
    return true;
}

void BattleMachine::readVramRect(const BattleVramRect& rect, std::span<u16> destination)
{
    vram.rememberRectOrigins(vramRectOf(rect));
    size_t written = 0;
    for (s32 row = 0; row < rect.height && written < destination.size(); ++row)
        for (s32 column = 0; column < rect.width && written < destination.size(); ++column)
            destination[written++] = vram.pixel((rect.x + column) % 1024, (rect.y + row) % 512);
}

bool BattleMachine::writeVramRow(const BattleVramRect& rect, std::span<const u16> pixels)
{
    return writeVramImage(rect, pixels, rect.x, rect.y);
}

} // namespace corvath
