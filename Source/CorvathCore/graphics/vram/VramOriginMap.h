// Which upload's content lies where in VRAM, so that a texture is recognised wherever the game has moved it.
#pragma once

#include "graphics/vram/VramImage.h"

namespace corvath {

struct UploadIdentity {
    u32 crc = 0;
    s16 width = 0;
    s16 height = 0;

    /// The palette indices that the upload can use, read as 4-bit and as 8-bit texels.
    u8 lowestNibble = 0;
    u8 highestNibble = 0;
    u8 lowestByte = 0;
    u8 highestByte = 0;

    SourceKind sourceKind = SourceKind::Unspecified;
};

struct VramOriginEntry {
    std::shared_ptr<const UploadIdentity> identity;

    /// Its corner lies in VRAM, but it is not wrapped: it may reach past the right and bottom edges.
    VramRect rect;

    /// The place in the upload that lies at the rectangle's corner.
    s16 sourceX = 0;
    s16 sourceY = 0;
};

/// The origins of an area that the game has copied out and may write back.
struct VramSnapshot {
    VramRect key;
    u32 crc = 0;
    std::vector<VramOriginEntry> pieces;
};

class VramOriginMap {
public:
    static constexpr size_t kMaxSnapshots = 32;

    /// No two overlap.
    const std::vector<VramOriginEntry>& entries() const { return entries_; }

    /// Oldest first.
    const std::vector<VramSnapshot>& snapshots() const { return snapshots_; }

    /// Records a new upload, unless the pixels are a snapshot's coming back to their place.
    void noteWrite(VramRect rect, std::span<const u16> pixels, SourceKind kind);
    void noteCopy(VramRect source, int x, int y);
    void forgetRect(VramRect rect);
    void rememberRect(VramRect rect, u32 crc);

    /// Leaves of each entry what lies outside `cut`.
    void cutRect(VramRect cut);

private:
    /// Identities that nothing holds any longer, kept to be filled in again: a place that the game writes over and
    /// over (a palette that cycles) then costs no allocation once it has been written twice. A copy of the map starts
    /// with none, so that no identity is ever shared between two maps' spares.
    class SpareIdentities {
    public:
        SpareIdentities() = default;
        SpareIdentities(const SpareIdentities&) {}
        SpareIdentities& operator=(const SpareIdentities&) { return *this; }
        SpareIdentities(SpareIdentities&&) = default;
        SpareIdentities& operator=(SpareIdentities&&) = default;

        std::shared_ptr<const UploadIdentity> make(const UploadIdentity& identity);
        /// Takes the identity when `holder` is the last one to hold it.
        void keep(std::shared_ptr<const UploadIdentity>& holder);

    private:
        static constexpr size_t kMostKept = 16;
        std::vector<std::shared_ptr<UploadIdentity>> spares_;
    };

    std::vector<VramOriginEntry> piecesIn(VramRect area) const;
    void place(VramOriginEntry entry);

    std::vector<VramOriginEntry> entries_;
    std::vector<VramSnapshot> snapshots_;
    std::vector<VramOriginEntry> remnants_;
    SpareIdentities spareIdentities_;
};

} // namespace corvath
