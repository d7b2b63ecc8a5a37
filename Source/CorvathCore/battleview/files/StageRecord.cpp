/*
 * Turns a battle stage's file into a StageRecord: the record behind the length word is copied
 * whole, then the floor and the archive are checked and unpacked through offsets in its fixed
 * part. parseStageRecord proves that the fixed part is present before readFloor and readArchive
 * look at it. The accessors decode their fields from the copied bytes at each call and,
 * cameraPreset apart, do not test the length again, so they rely on a record that came through the
 * parse.
 */
#include "battleview/files/StageRecord.h"

#include "base/ByteReader.h"

namespace corvath {

namespace {

constexpr u32 kCornerSize = 8;
// Three s16 corners, three s16 neighbours, the attribute at byte 12 and one byte that is not read.
constexpr u32 kTriangleSize = 14;
constexpr u32 kObstacleSize = 6;
// Counted from the panel's first byte, so panel 0's kind lies at record byte 864 + 24 = 888.
constexpr size_t kPanelKindAt = 24;
constexpr u16 kFillPanelKind = 5;

/// Whether `length` bytes from `offset` lie inside a record of `size`; sums as the record's 32-bit words give them.
bool leaves(u32 size, u32 offset, u32 length)
{
    // The offset is tested first so that the subtraction cannot wrap: offset 1400 in a record of
    // 1304 bytes fails here instead of leaving a huge remainder.
    return offset <= size && size - offset >= length;
}

template <typename T>
T headField(const Bytes& bytes, size_t offset)
{
    return loadAt<T>(bytes, offset);
}

u32 colourAt(const Bytes& bytes, size_t offset)
{
    return u32{bytes[offset]} | u32{bytes[offset + 1]} << 8 | u32{bytes[offset + 2]} << 16;
}

// Takes six bytes; where a field holds four s16, as the lights do, the fourth is left out.
ShortVector pointAt(const Bytes& bytes, size_t offset)
{
    return {loadAt<s16>(bytes, offset), loadAt<s16>(bytes, offset + 2), loadAt<s16>(bytes, offset + 4)};
}

Outcome readFloor(StageRecord& record, const StageRecordHead& head)
{
    const u32 size = static_cast<u32>(record.bytes.size());
    const u32 corners = head.cornersOffset, triangles = head.trianglesOffset;
    // A stage without a floor is valid and leaves both lists empty.
    if (corners == 0 || triangles == 0)
        return {};
    if (triangles < corners || size < triangles || size - triangles < 4)
        return failure("a battle stage's floor triangles do not follow its corners");
    const ByteSpan bytes = record.bytes;
    // The corners have no count of their own; the gap up to the triangles gives it. Corners at
    // 1304 and triangles at 1340 make four, and the 4 bytes left over are ignored.
    for (u32 at = corners; at + kCornerSize <= triangles; at += kCornerSize) {
        const ShortVector corner = pointAt(record.bytes, at);
        record.corners.push_back({corner.x, corner.y, corner.z});
    }
    const u32 count = loadAt<u32>(bytes, triangles);
    // The product needs 64 bits: a count of 306783379 would come out as 10 bytes in 32 bits and
    // pass.
    if (u64{size} - (u64{triangles} + 4) < u64{kTriangleSize} * count)
        return failure("a battle stage's floor triangles run past its record");
    for (u32 index = 0; index < count; ++index) {
        const u64 at = u64{triangles} + 4 + u64{kTriangleSize} * index;
        FloorTriangle triangle;
        bool named = true;
        for (size_t i = 0; i < 3; ++i) {
            triangle.corners[i] = loadAt<s16>(bytes, at + 2 * i);
            triangle.neighbours[i] = loadAt<s16>(bytes, at + 6 + 2 * i);
            // The corners must all be read before this test. A neighbour may be negative, a corner
            // may not; a neighbour may also name a triangle further on, so it is held against the
            // count and not against the triangles read so far.
            named = named && triangle.corners[i] >= 0 && size_t(triangle.corners[i]) < record.corners.size() &&
                    s64{triangle.neighbours[i]} < s64{count};
        }
        if (!named)
            return failure("a battle stage's floor triangle names a corner or a neighbour it does not have");
        triangle.attribute = bytes[at + 12];
        record.triangles.push_back(triangle);
    }
    return {};
}

Outcome readArchive(StageRecord& record, const StageRecordHead& head)
{
    const u32 size = static_cast<u32>(record.bytes.size());
    const ByteSpan bytes = record.bytes;
    const u32 archive = head.archiveOffset;
    if (!leaves(size, archive, 4))
        return failure("a battle stage's archive lies past its record");
    const u32 entries = loadAt<u32>(bytes, archive);
    if (entries == 0 || u64{size} - (u64{archive} + 4) < 4 * u64{entries})
        return failure("a battle stage's archive lies past its record");
    // An entry's word counts from the archive's first byte. For an archive at 2000, entry 1's word
    // lies at 2008, and a value of 60 there means 2060. The sum can wrap in 32 bits, so each
    // result goes through leaves before it is used.
    auto entry = [&](u32 index) { return archive + loadAt<u32>(bytes, archive + 4 + u64{4} * index); };

    const u32 block = entry(0);
    if (!leaves(size, block, 16))
        return failure("a battle stage's obstacles and scrolls lie past its record");
    // Entry 0 opens with four offsets that count from the entry itself: the obstacles first, then
    // the three scroll tables. Only the first two bytes of each are proved to lie inside the
    // record.
    std::array<u32, 4> lists{};
    for (size_t i = 0; i < lists.size(); ++i) {
        lists[i] = block + loadAt<u32>(bytes, block + 4 * i);
        if (!leaves(size, lists[i], 2))
            return failure("a battle stage's obstacles or scrolls lie past its record");
    }
    const u16 obstacles = loadAt<u16>(bytes, lists[0]);
    if (!leaves(size, lists[0] + 2, kObstacleSize * u32{obstacles}))
        return failure("a battle stage's obstacles run past its record");
    for (u32 index = 0; index < obstacles; ++index) {
        const ShortVector at = pointAt(record.bytes, lists[0] + 2 + kObstacleSize * index);
        record.obstacles.push_back({at.x, at.y, at.z});
    }
    record.scrollOffsets = {lists[1], lists[2], lists[3]};

    // Starts at 1 because entry 0 is the block above, so sequence n is found at sequenceOffsets[n
    // - 1].
    for (u32 index = 1; index < entries; ++index) {
        const u32 sequence = entry(index);
        if (!leaves(size, sequence, 2))
            return failure("a battle stage's sequence lies past its record");
        record.sequenceOffsets.push_back(sequence);
    }
    return {};
}

} // namespace

Result<StageRecord> parseStageRecord(ByteSpan file)
{
    const u32 length = loadAt<u32>(file, 0);
    if (file.size() < 4 || length < sizeof(StageRecordHead) || file.size() - 4 < length)
        return failure("a battle stage's record is shorter than its fixed part or than its length");
    StageRecord record;
    // The copy drops the length word, so that record offsets index the bytes directly, and lets
    // the record outlive the file's buffer. Bytes behind the stated length are ignored.
    record.bytes.assign(file.begin() + 4, file.begin() + 4 + length);
    const auto head = loadAt<StageRecordHead>(record.bytes, 0);
    CORVATH_CHECK(readFloor(record, head));
    CORVATH_CHECK(readArchive(record, head));
    return record;
}

u16 StageRecord::modelScale() const
{
    return headField<u16>(bytes, offsetof(StageRecordHead, modelScale));
}

u16 StageRecord::trackPoolSize() const
{
    return headField<u16>(bytes, offsetof(StageRecordHead, trackPoolSize));
}

u16 StageRecord::segmentPoolLast() const
{
    return headField<u16>(bytes, offsetof(StageRecordHead, segmentPoolLast));
}

u64 StageRecord::floorBounds() const
{
    // One load takes all four s16, so a caller must cast each 16 bits back to s16 to recover its
    // sign.
    return headField<u64>(bytes, offsetof(StageRecordHead, floorBounds));
}

u8 StageRecord::sequenceFlag() const
{
    return bytes[offsetof(StageRecordHead, sequenceFlag)];
}

std::array<u16, 4> StageRecord::gridShape() const
{
    return headField<std::array<u16, 4>>(bytes, offsetof(StageRecordHead, gridShape));
}

u32 StageRecord::fillColour() const
{
    return colourAt(bytes, offsetof(StageRecordHead, fillColour));
}

u32 StageRecord::secondPanelColour() const
{
    return colourAt(bytes, offsetof(StageRecordHead, secondPanelColour));
}

u32 StageRecord::thirdPanelColour() const
{
    return colourAt(bytes, offsetof(StageRecordHead, thirdPanelColour));
}

ShortVector StageRecord::lightDirection() const
{
    return pointAt(bytes, offsetof(StageRecordHead, lightDirection));
}

ShortVector StageRecord::lightColour() const
{
    return pointAt(bytes, offsetof(StageRecordHead, lightColour));
}

u32 StageRecord::backColour() const
{
    return colourAt(bytes, offsetof(StageRecordHead, backColour));
}

u32 StageRecord::colour1144() const
{
    return colourAt(bytes, offsetof(StageRecordHead, colour1144));
}

ShortVector StageRecord::position1244() const
{
    return pointAt(bytes, offsetof(StageRecordHead, position1244));
}

u32 StageRecord::sequenceArchiveOffset() const
{
    return headField<u32>(bytes, offsetof(StageRecordHead, archiveOffset));
}

// `panel` must be below kStagePanelCount and is not checked: 6 would land on the grid shape, at
// 864 + 240 = 1104.
std::array<u8, kStagePanelSize> StageRecord::panelEntry(size_t panel) const
{
    return headField<std::array<u8, kStagePanelSize>>(bytes,
                                                      offsetof(StageRecordHead, panels) + kStagePanelSize * panel);
}

bool StageRecord::usesFillColour() const
{
    // One panel of that kind is enough; the flag decides only when none has it.
    for (size_t panel = 0; panel < kStagePanelCount; ++panel)
        if (headField<u16>(bytes, offsetof(StageRecordHead, panels) + kStagePanelSize * panel + kPanelKindAt) ==
            kFillPanelKind)
            return true;
    return bytes[offsetof(StageRecordHead, fillFlag)] != 0;
}

std::optional<StageCameraPreset> StageRecord::cameraPreset(s32 preset) const
{
    const u64 at = offsetof(StageRecordHead, cameraPresets) + kStageCameraPresetSize * u64(preset);
    // The sign test is needed beside the length test: preset -1 wraps round to offset 1136, which
    // lies inside the record. Preset 8 gives 1244 and is answered from the fields behind the
    // table.
    if (preset < 0 || at + kStageCameraPresetSize > bytes.size())
        return std::nullopt;
    return StageCameraPreset{pointAt(bytes, at), pointAt(bytes, at + 6)};
}

} // namespace corvath
