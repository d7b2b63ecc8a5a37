// The objects world's VRAM services: every write goes through the scratch image, so that a write allocates
// nothing once the image has grown.
#include "battleview/BattleMachine.h"

#include "base/ByteWriter.h"
#include "battleview/effects/VramRectangles.h"
#include "battleview/objects/StageClutFade.h"
#include "gears/packs/BattleModelFiles.h"

#include <algorithm>

namespace corvath {

namespace {

VramRect vramRectOf(const BattleVramRect& rect)
{
    return VramRect::of(rect.x, rect.y, rect.width, rect.height);
}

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
        latchStopCode(StopCode::BattleFileMissing);
        return false;
    }
    std::array<u8, kEffectStripCount * kEffectStripEntrySize> strips{};
    for (u32 strip = 0; strip < kEffectStripCount; ++strip)
        storeAt<u32>(strips, strip * kEffectStripEntrySize, objects.modelFiles->tables.partyPlaces[strip]);
    copyEffectStrips(vram, strips, kEffectStripCount, toHolding, scratchImage_);
    return true;
}

void BattleMachine::placeEffectImages()
{
    moveEffectStrips(false);
}

bool BattleMachine::writeVramImage(const BattleVramRect& rect, std::span<const u16> pixels, s32 x, s32 y)
{
    scratchImage_.rect = VramRect::of(x, y, rect.width, rect.height);
    scratchImage_.pixels.assign(pixels.begin(), pixels.end());
    scratchImage_.pixels.resize(scratchImage_.rect.area());
    vram.writeImage(scratchImage_);
    return true;
}

bool BattleMachine::writeExtraRowsImage(const BattleVramRect& rect, std::span<const u16> pixels, s32 x, s32 y)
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

bool BattleMachine::writeVramPixels(const BattleVramRect& rect, std::span<const u16> pixels)
{
    return writeVramImage(rect, pixels, rect.x, rect.y);
}

void BattleMachine::captureStagePalette(const BattleVramRect& rect)
{
    startStageClutFade(*this, rect);
}

void BattleMachine::restoreStagePalette()
{
    stopStageClutFade(*this);
}

} // namespace corvath
