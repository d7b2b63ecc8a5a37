/*
 * Keeps a list of rectangles in VRAM, each tied to the upload it came from and to the place within
 * that upload, as the game writes, copies and overwrites. A rectangle enters the list through
 * `place`, which first cuts its area out of the others, and this is what keeps entries from
 * overlapping. Snapshots store such pieces along with a checksum, so that pixels written back get
 * their old origins again instead of a new identity.
 */
#include "graphics/vram/VramOriginMap.h"

#include "base/Crc32.h"
#include "graphics/vram/VramRectParts.h"

#include <algorithm>

namespace corvath {
namespace {

VramOriginEntry pieceOf(const VramOriginEntry& entry, VramRect part)
{
    // The source place moves as far as the corner does: an entry at x 100 with `sourceX` 8, cut to
    // a part at x 110, gives `sourceX` 18.
    return {entry.identity, part, wrap16(entry.sourceX + part.x - entry.rect.x),
            wrap16(entry.sourceY + part.y - entry.rect.y)};
}

void measureIndexRanges(std::span<const u16> pixels, UploadIdentity& identity)
{
    // With no pixels the identity keeps its zeros; otherwise the inverted starting values below
    // (15 and 0, 255 and 0) would be stored as a range.
    if (pixels.empty())
        return;
    u8 lowestNibble = 15, highestNibble = 0, lowestByte = 255, highestByte = 0;
    for (const u8 byte : ByteSpan(reinterpret_cast<const u8*>(pixels.data()), pixels.size_bytes())) {
        const u8 low = byte & 15, high = byte >> 4;
        lowestNibble = std::min(lowestNibble, std::min(low, high));
        highestNibble = std::max(highestNibble, std::max(low, high));
        lowestByte = std::min(lowestByte, byte);
        highestByte = std::max(highestByte, byte);
    }
    identity.lowestNibble = lowestNibble;
    identity.highestNibble = highestNibble;
    identity.lowestByte = lowestByte;
    identity.highestByte = highestByte;
}

} // namespace

void VramOriginMap::noteWrite(VramRect rect, std::span<const u16> pixels, SourceKind kind)
{
    if (rect.empty())
        return;
    if (rect.width == kVramWidth && rect.height == kVramHeight) {
        entries_.clear();
        return;
    }

    // The same checksum must have been given to `rememberRect`, or a returning picture counts as a
    // new upload.
    const u32 crc = crc32Words(pixels);
    for (const VramSnapshot& snapshot : snapshots_) {
        if (snapshot.key == rect.wrapped() && snapshot.crc == crc) {
            for (const VramOriginEntry& piece : snapshot.pieces)
                place(piece);
            return;
        }
    }

    UploadIdentity identity{.crc = crc, .width = rect.width, .height = rect.height, .sourceKind = kind};
    measureIndexRanges(pixels, identity);
    place({spareIdentities_.make(identity), rect.wrapped()});
}

void VramOriginMap::noteCopy(VramRect source, int x, int y)
{
    if (source.empty())
        return;
    const VramRect from = source.wrapped();
    const VramRect to = VramRect::of(x, y, source.width, source.height).wrapped();
    // Gathered before the cut, since source and target may overlap and the cut would then remove
    // origins that are still to be moved.
    std::vector<VramOriginEntry> pieces = piecesIn(from);
    cutRect(to);
    for (VramOriginEntry& piece : pieces) {
        piece.rect.x = wrap16(piece.rect.x + to.x - from.x);
        piece.rect.y = wrap16(piece.rect.y + to.y - from.y);
        place(std::move(piece));
    }
}

void VramOriginMap::forgetRect(VramRect rect)
{
    cutRect(rect.wrapped());
}

void VramOriginMap::rememberRect(VramRect rect, u32 crc)
{
    if (rect.empty())
        return;
    const VramRect key = rect.wrapped();
    // Snapshots therefore never overlap, and at most one can match a write's rectangle.
    std::erase_if(snapshots_, [&](const VramSnapshot& older) { return !intersection(older.key, key).empty(); });
    if (snapshots_.size() == kMaxSnapshots)
        snapshots_.erase(snapshots_.begin());
    snapshots_.push_back({key, crc, piecesIn(key)});
}

void VramOriginMap::cutRect(VramRect cut)
{
    const auto isHit = [&](const VramOriginEntry& entry) { return !intersection(entry.rect, cut).empty(); };
    for (VramOriginEntry& entry : entries_) {
        if (!isHit(entry))
            continue;
        // The remnants wait in a list of their own, as adding to `entries_` inside this loop could
        // invalidate its iterators.
        for (const VramRect part : partsAround(entry.rect, intersection(entry.rect, cut)))
            if (!part.empty())
                remnants_.push_back(pieceOf(entry, part));
        // Comes after the remnants are made: each of them holds the identity too, so only that of
        // an entry with nothing left can be reused.
        spareIdentities_.keep(entry.identity);
    }
    std::erase_if(entries_, isHit);
    std::ranges::move(remnants_, std::back_inserter(entries_));
    remnants_.clear();
}

std::vector<VramOriginEntry> VramOriginMap::piecesIn(VramRect area) const
{
    std::vector<VramOriginEntry> pieces;
    for (const VramOriginEntry& entry : entries_)
        if (const VramRect part = intersection(entry.rect, area); !part.empty())
            pieces.push_back(pieceOf(entry, part));
    return pieces;
}

std::shared_ptr<const UploadIdentity> VramOriginMap::SpareIdentities::make(const UploadIdentity& identity)
{
    if (spares_.empty())
        return std::make_shared<UploadIdentity>(identity);
    std::shared_ptr<UploadIdentity> spare = std::move(spares_.back());
    spares_.pop_back();
    *spare = identity;
    return spare;
}

void VramOriginMap::SpareIdentities::keep(std::shared_ptr<const UploadIdentity>& holder)
{
    // Made by `make`, so not const itself; held by nothing else, so that nobody sees it change.
    if (holder.use_count() == 1 && spares_.size() < kMostKept)
        spares_.push_back(std::const_pointer_cast<UploadIdentity>(std::move(holder)));
}

void VramOriginMap::place(VramOriginEntry entry)
{
    // `entry` is a copy, so cutting `entries_` cannot change it.
    cutRect(entry.rect);
    entries_.push_back(std::move(entry));
}

} // namespace corvath
