/*
 * Stores images into VRAM and records what each write changed. Writes to the console's rows share
 * `storePixels`, which copies the pixels, drops outdated palette regions and stamps the touched
 * cells with a new generation; the writers differ in what they then tell the origin map. Readers
 * compare those stamps with a generation they took earlier. Texture keys are computed from the
 * current pixels at each call.
 */
#include "graphics/vram/Vram.h"

#include "base/Crc32.h"
#include "graphics/texture/TextureKey.h"

#include <algorithm>
#include <atomic>

namespace corvath {
namespace {

u32 takeSerial()
{
    // Atomic, so that VRAMs built on different threads get different numbers. The first is 1.
    static std::atomic<u32> built{0};
    return ++built;
}

/// Whether two stretches meet on a circle of `period`, a power of two.
bool meetOnCircle(int start, int length, int otherStart, int otherLength, int period)
{
    // The distance forward from one start to the other. With a period of 1024, a stretch of 20 at
    // 10 and one of 40 at 1000 are 990 apart; 990 + 40 passes 1024, so the second comes round to
    // meet the first.
    const int ahead = (otherStart - start) & (period - 1);
    return ahead < length || ahead + otherLength > period;
}

bool overlapWrapped(VramRect a, VramRect b)
{
    // Empty rectangles are ruled out first, because a stretch of length 0 inside another would
    // count as meeting it.
    return !a.empty() && !b.empty() && meetOnCircle(a.x, a.width, b.x, b.width, kVramWidth) &&
           meetOnCircle(a.y, a.height, b.y, b.height, kVramHeight);
}

template <typename Visit>
void forEachCell(VramRect rect, Visit visit)
{
    if (rect.empty())
        return;
    const VramRect at = rect.wrapped();
    // The size is capped at the whole of VRAM, yet a stretch that begins inside a cell can come
    // round to that cell again, so `visit` must bear being called twice for one cell.
    const int lastRow = (at.y + std::min<int>(at.height, kVramHeight) - 1) / kCellHeight;
    const int lastColumn = (at.x + std::min<int>(at.width, kVramWidth) - 1) / kCellWidth;
    for (int row = at.y / kCellHeight; row <= lastRow; ++row)
        for (int column = at.x / kCellWidth; column <= lastColumn; ++column)
            visit(row % kCellRows * kCellColumns + column % kCellColumns);
}

/// The rows that the image has pixels for.
int rowsOf(const VramImage& image)
{
    if (image.rect.empty())
        return 0;
    // Pixels that do not fill a last row are left out.
    return static_cast<int>(std::min<size_t>(image.rect.height, image.pixels.size() / image.rect.width));
}

} // namespace

Vram::Vram()
    : pixels_(kVramWidth * kVramRows), edges_(kVramWidth * kVramRows), serial_(takeSerial()),
      cellGenerations_(kCellRows * kCellColumns)
{
}

void Vram::writeImage(const VramImage& image)
{
    storePixels(image);
    origins_.noteWrite(image.rect, image.pixels,
                       image.sourceKind == SourceKind::Unspecified ? defaultSourceKind : image.sourceKind);
}

void Vram::writeCopiedImage(const VramImage& image, VramRect source)
{
    storePixels(image);
    origins_.noteCopy(source, image.rect.x, image.rect.y);
}

void Vram::writeImageUntracked(const VramImage& image)
{
    storePixels(image);
    origins_.forgetRect(image.rect);
}

void Vram::writeExtraRows(const VramImage& image)
{
    // The generation rises even when no row is stored. Rows outside the range are skipped, not
    // wrapped.
    ++generation_;
    for (int row = 0, rows = rowsOf(image); row < rows; ++row)
        if (const int y = image.rect.y + row; y >= kVramHeight && y < kVramRows)
            storeRow(image, row, y);
}

void Vram::rememberRectOrigins(VramRect rect)
{
    origins_.rememberRect(rect, crc32Words(readImage(rect).pixels));
}

VramImage Vram::readImage(VramRect rect) const
{
    VramImage image{rect};
    image.pixels.reserve(rect.area());
    for (int y = rect.y; y < rect.bottom(); ++y)
        for (int x = rect.x; x < rect.right(); ++x)
            image.pixels.push_back(pixel(x, y & (kVramHeight - 1)));
    return image;
}

ChangedCells Vram::changedCellsSince(u32 generation) const
{
    ChangedCells changed{};
    // A cell stamped with `generation` itself is not reported, so a caller passes the last
    // generation it has dealt with.
    for (int row = 0; row < kCellRows; ++row)
        for (int column = 0; column < kCellColumns; ++column)
            changed[row] |= u64{cellGenerations_[row * kCellColumns + column] > generation} << column;
    return changed;
}

u32 Vram::lastWriteIn(VramRect rect) const
{
    // The extra rows have no cells, so any write may have been theirs.
    if (!rect.empty() && rect.y >= kVramHeight)
        return generation_;
    u32 latest = 0;
    // Cells are coarser than pixels: a write to column 0 also counts for a rectangle at column 15.
    // An empty rectangle gives 0.
    forEachCell(rect, [&](int cell) { latest = std::max(latest, cellGenerations_[cell]); });
    return latest;
}

std::span<const Colour15> Vram::readClut(TextureFlags flags, ClutColours& room) const
{
    const ClutPosition clut = decodeTextureFlagsClut(flags);
    const int count = paletteSize(decodeTextureFlagsPage(flags).depth);
    // `pixel` wraps the columns, so 256 colours at x 1008 are 16 from the row's end and 240 from
    // its start.
    for (int i = 0; i < count; ++i)
        room[i] = pixel(clut.x + i, clut.y);
    return std::span(room).first(count);
}

TextureKey Vram::textureKey(const TextureRef& texture) const
{
    return textureKeyWithDigest(texture, hashTexels(*this, texture));
}

TextureKey Vram::textureKeyWithDigest(const TextureRef& texture, const TexelDigest& digest) const
{
    ClutColours room;
    return textureKeyFromDigest(digest, readClut(texture.flags, room));
}

void Vram::storePixels(const VramImage& image)
{
    ++generation_;
    if (keepChangeLog)
        changeLog.push_back(image.rect);

    // This must come before the new region is added, which would otherwise overlap itself and be
    // erased. Any overlap, however small, drops the whole earlier region.
    std::erase_if(regions_, [&](const VramRegion& region) { return overlapWrapped(region.rect, image.rect); });
    if (image.palette)
        regions_.push_back({image.rect, image.palette->depth, image.palette->colours});

    for (int row = 0, rows = rowsOf(image); row < rows; ++row)
        storeRow(image, row, (image.rect.y + row) & (kVramHeight - 1));
    forEachCell(image.rect, [&](int cell) { cellGenerations_[cell] = generation_; });
}

// `y` must already be a valid row, since `addressOf` wraps only the columns.
void Vram::storeRow(const VramImage& image, int row, int y)
{
    const VramRect rect = image.rect;
    const u16* source = image.pixels.data() + row * rect.width;
    const u8 rowEdges = !image.markEdges ? 0 : (row == 0 ? kTopEdge : 0) | (row == rect.height - 1 ? kBottomEdge : 0);

    for (int column = 0; column < rect.width;) {
        const int x = (rect.x + column) & (kVramWidth - 1);
        // A row at x 1000 that is 100 wide is stored as 24 pixels up to the right edge, then 76
        // from column 0.
        const int length = std::min(rect.width - column, kVramWidth - x);
        const size_t address = addressOf(x, y);
        std::copy_n(source + column, length, &pixels_[address]);
        // Without `markEdges` this writes 0, which clears the marks of the image that was here
        // before.
        std::fill_n(&edges_[address], length, rowEdges);
        if (image.markEdges && column == 0)
            edges_[address] |= kLeftEdge;
        column += length;
    }
    // Set after the loop, whose fills would clear it.
    if (image.markEdges)
        edges_[addressOf(rect.right() - 1, y)] |= kRightEdge;
}

} // namespace corvath
