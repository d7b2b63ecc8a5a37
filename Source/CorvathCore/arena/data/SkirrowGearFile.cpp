/*
 * Turns the bytes of a gear file into a SkirrowGearFile, testing offsets and joint, vertex and
 * motion numbers as it goes. The order of the steps matters. The header comes first because the
 * later reads rely on its offsets, and the joints come next because channels, hidden joints and
 * the body are tested against them. The number of animations sizes the event index, and the model
 * must be read before the events, whose points are counted in its vertices. The result keeps the
 * bytes, since modeOf still reads from them after the parse.
 */
#include "arena/data/SkirrowGearFile.h"

#include "arena/data/SkirrowFiles.h"
#include "base/ByteReader.h"
#include "graphics/model/MdlModel.h"

#include <algorithm>

namespace corvath {

namespace {

constexpr size_t kFlagTableBytes = kSkirrowMoveFlagEntries * sizeof(SkirrowGearMoveFlags);
constexpr size_t kColourBlockBytes = 1252;
constexpr size_t kEventBytes = 8;

/// Whether the file holds `length` bytes at `offset`.
bool holds(ByteSpan file, u64 offset, u64 length)
{
    return spanHolds(file, offset, length);
}

Outcome checkHeader(ByteSpan file, const SkirrowGearHeader& header)
{
    // The hierarchy and the animations each need four bytes for the count they begin with. The
    // move flags start at modeTableEnd and must fit in the file, so the mode table before them
    // lies inside it too, and start <= end keeps its length from wrapping. Of the model only the
    // start is tested here; readMdlModel gets whatever follows.
    const bool points = header.mustBeZero == 0 && holds(file, header.hierarchy, 4) &&
                        holds(file, header.animations, 4) && holds(file, header.modeTableEnd, kFlagTableBytes) &&
                        holds(file, header.body, sizeof(SkirrowGearBodyRecord)) &&
                        holds(file, header.colourBlock, kColourBlockBytes) && header.body <= header.modeTableStart &&
                        header.modeTableStart <= header.modeTableEnd && header.model < file.size();
    if (!points)
        return failure("a gear file's header points past it");
    return {};
}

Outcome readJoints(ByteSpan file, u32 offset, SkirrowGearFile& gear)
{
    const u32 count = loadAt<u32>(file, offset);
    // The count is widened to 64 bits before the product, so a huge count fails here instead of
    // wrapping to a small size.
    if (!holds(file, u64{offset} + 4, u64{count} * sizeof(SkirrowGearJointEntry)))
        return failure("a gear file's hierarchy runs past it");
    ByteReader in(file, u64{offset} + 4);
    gear.joints = in.array<SkirrowGearJointEntry>(count);
    for (s32 j = 0; j < gear.jointCount(); ++j) {
        const s16 parent = gear.joints[j].parent;
        // A parent must have a lower number than its joint, so one pass in file order meets
        // parents first and no cycle can form. Joint 0 has no lower number to name and must be a
        // root; further roots are accepted.
        if (parent != kSkirrowRootJoint && (parent < 0 || parent >= j))
            return failure("a gear file's joint hangs from one that does not come before it");
    }
    return {};
}

Outcome readChannel(ByteSpan file, u32 animation, const SkirrowGearChannelRecord& record, bool keyed,
                    const SkirrowGearFile& gear, std::vector<SkirrowGearChannel>& channels)
{
    // The kind is in the low seven bits; the top bit is masked off and takes no part in the
    // choice.
    const u8 code = record.code & 0x7F;
    if (code < kSkirrowFirstChannelCode || code >= kSkirrowFirstChannelCode + kSkirrowChannelKinds)
        return failure("a gear animation's channel drives nothing the program binds");
    if (record.joint >= gear.jointCount())
        return failure("a gear animation's channel drives a joint the hierarchy lacks");
    u32 value = record.value;
    // A constant channel's value is kept as it stands. A keyed channel's value counts from the
    // start of its animation and becomes a file offset here: 64 in an animation at 4096 gives
    // 4160.
    if (keyed) {
        value += animation;
        if (value >= file.size())
            return failure("a gear animation's keyed channel starts past its file");
    }
    channels.push_back({record.joint, static_cast<SkirrowChannelKind>(code - kSkirrowFirstChannelCode), value});
    return {};
}

Outcome readAnimation(ByteSpan file, u32 offset, SkirrowGearFile& gear)
{
    // An absent animation, with offset 0, gets an empty entry too, so an animation's place in the
    // list stays its number. `present` grows in step and tells the two apart.
    SkirrowGearAnimation& animation = gear.animations.emplace_back();
    gear.present.push_back(offset != 0);
    if (offset & 1)
        return failure("a gear animation lies at an odd offset, which the program's step would take for its end");
    if (offset == 0)
        return {};
    if (!holds(file, offset, sizeof(SkirrowGearAnimationHeader)))
        return failure("a gear animation lies past its file");
    const auto header = loadAt<SkirrowGearAnimationHeader>(file, offset);
    const s64 channels = s64{header.constantChannels} + header.keyedChannels;
    // Each count is tested for its sign, as the sum alone would hide it: -1 and 3 add up to a
    // plausible 2.
    if (header.constantChannels < 0 || header.keyedChannels < 0 ||
        !holds(file, u64{offset} + sizeof header, static_cast<u64>(channels) * sizeof(SkirrowGearChannelRecord)))
        return failure("a gear animation's channels run past its file");
    animation.length = header.length;
    ByteReader in(file, u64{offset} + sizeof header);
    for (s64 c = 0; c < channels; ++c) {
        // The constant channels come first. With 2 constant and 3 keyed ones, records 0 and 1 go
        // to constantChannels and records 2 to 4 to keyedChannels.
        const bool keyed = c >= header.constantChannels;
        CORVATH_CHECK(readChannel(file, offset, in.read<SkirrowGearChannelRecord>(), keyed, gear,
                                  keyed ? animation.keyedChannels : animation.constantChannels));
    }
    return {};
}

Outcome readAnimations(ByteSpan file, u32 offset, SkirrowGearFile& gear)
{
    // The list is a count followed by that many 32-bit offsets, which run from the start of the
    // file. In a list at 100, the offset of animation 2 is at 100 + 4 + 8 = 112.
    const u32 count = loadAt<u32>(file, offset);
    if (!holds(file, u64{offset} + 4, u64{count} * 4))
        return failure("a gear file's animation list runs past it");
    for (u32 a = 0; a < count; ++a)
        CORVATH_CHECK(readAnimation(file, loadAt<u32>(file, u64{offset} + 4 + 4 * a), gear));
    return {};
}

/// A table shorter than the animation list is no fault: a motion past it reads on, as `modeOf` says.
void readModes(ByteSpan file, const SkirrowGearHeader& header, SkirrowGearFile& gear)
{
    ByteReader in(file, header.modeTableStart);
    // The division drops a remainder too short for a whole mode.
    gear.modes = in.array<SkirrowGearMode>((header.modeTableEnd - header.modeTableStart) / sizeof(SkirrowGearMode));
}

/// A special move's motion must be one that the program's tables have a row for.
Outcome readMoveFlags(ByteSpan file, u32 offset, SkirrowGearFile& gear)
{
    gear.moveFlags = loadAt<decltype(gear.moveFlags)>(file, offset);
    // A motion of 0 passes untested. Other values are counted from kSkirrowMoveFirstMotion, so it
    // is the sum that must stay below kSkirrowMotions.
    for (const SkirrowGearMoveFlags& move : gear.moveFlags)
        if (move.motion != 0 && move.motion + kSkirrowMoveFirstMotion >= kSkirrowMotions)
            return failure("a gear file's special move starts a motion past the program's ", kSkirrowMotions);
    return {};
}

SkirrowGearBody keptBody(const SkirrowGearBodyRecord& record)
{
    // The values are matched to SkirrowGearBody by position, not by name, so a change of order
    // there must be repeated here.
    return {record.bodyJoint,        record.firstFootJoint,   record.secondFootJoint, record.radius,
            record.firstFootVertex,  record.secondFootVertex, record.bodyVertex,      record.baseRate,
            record.hiddenJointCount, record.kept15,           record.kept16,          record.kept18,
            record.kept19,           record.kept20,           record.kept32,          record.kept36,
            record.flag44 != 0};
}

Outcome readHiddenJoints(ByteSpan file, u32 body, const SkirrowGearBodyRecord& record, SkirrowGearFile& gear)
{
    // The list's offset counts from the body, not from the start of the file: a body at 2000 with
    // hiddenJoints at 64 puts the list at 2064.
    const u64 at = u64{body} + record.hiddenJoints;
    if (!holds(file, at, record.hiddenJointCount))
        return failure("a gear file's hidden parts run past it");
    const ByteSpan list = file.subspan(at, record.hiddenJointCount);
    gear.hiddenJoints.assign(list.begin(), list.end());
    // The joint's number is tested before its part is looked up, and a joint that exists but draws
    // nothing is refused as well.
    for (const u8 joint : gear.hiddenJoints)
        if (joint >= gear.jointCount() || gear.joints[joint].part < 0)
            return failure("a gear file hides a joint without a part");
    return {};
}

/// The vertex counts of the parts that the joints draw, which the body's and the events' points are counted in. An
/// attached part hangs at the joint after the file's.
class PointCheck {
public:
    // Nothing is copied, so the gear, the model and the attached part must outlive the check.
    // `attached` may be null, and then no joint past the file's own exists.
    PointCheck(const SkirrowGearFile& gear, const MdlModel& model, const MdlPart* attached)
        : gear_(gear), model_(model), attached_(attached)
    {
    }

    bool jointExists(u8 joint) const { return joint < gear_.jointCount() || isAttached(joint); }

    /// Vertex 0 is the joint's origin; vertex v is the (v - 1)th of the joint's part.
    bool pointExists(u8 joint, u16 vertex) const
    {
        if (!jointExists(joint))
            return false;
        if (vertex == 0)
            return true;
        // This must come before the lookup below, because the attached part's joint is one past
        // the table: with 20 joints in the file it is number 20, and the last entry is 19.
        if (isAttached(joint))
            return vertex <= attached_->vertices.size();
        const s16 part = gear_.joints[joint].part;
        // A joint without a part has no point but its origin, accepted above. Vertices count from
        // 1, hence the <=: a part of 8 vertices has the points 1 to 8.
        return part >= 0 && static_cast<size_t>(part) < model_.parts.size() &&
               vertex <= model_.parts[static_cast<size_t>(part)].vertices.size();
    }

private:
    bool isAttached(u8 joint) const { return attached_ && joint == gear_.jointCount(); }

    const SkirrowGearFile& gear_;
    const MdlModel& model_;
    const MdlPart* attached_;
};

Outcome checkBodyJoints(const SkirrowGearFile& gear)
{
    const SkirrowGearBody& body = gear.body;
    // The attached part's joint does not count here. The body and both feet must lie on joints of
    // the file's own hierarchy, which pointExists alone would not ensure.
    const s32 joints = gear.jointCount();
    if (body.bodyJoint >= joints || body.firstFootJoint >= joints || body.secondFootJoint >= joints)
        return failure("a gear file's body lies on a joint it lacks");
    return {};
}

Outcome checkBodyVertices(const SkirrowGearBody& body, const PointCheck& points)
{
    if (!points.pointExists(body.bodyJoint, body.bodyVertex) ||
        !points.pointExists(body.firstFootJoint, body.firstFootVertex) ||
        !points.pointExists(body.secondFootJoint, body.secondFootVertex))
        return failure("a gear file's body lies on a vertex its joint's part lacks");
    return {};
}

/// What the motion does with an event must stay inside the gear and the program's tables.
Outcome checkEvent(const SkirrowGearEvent& event, const PointCheck& points)
{
    switch (event.kind) {
    case SkirrowEventKind::HideJoint:
    // For these two kinds the code is a joint number. They return without a look at the event's
    // points.
    case SkirrowEventKind::ShowJoint:
        if (!points.jointExists(event.code))
            return failure("a gear animation's event hides or shows a joint the hierarchy lacks");
        return {};
    case SkirrowEventKind::Effect:
        // Lower codes pass untested; from the first linked code on, the distance from it must be
        // below kSkirrowLinkedEffects. The break leads on to the test of the points, which the
        // remaining kinds go through as well.
        if (event.code >= kSkirrowFirstLinkedEffectCode &&
            event.code - kSkirrowFirstLinkedEffectCode >= kSkirrowLinkedEffects)
            return failure("a gear animation's event starts a linked effect the program has no value for");
        break;
    default: break;
    }
    // Gives a missing joint its own message; pointExists would refuse it too.
    if (!points.jointExists(event.pointAJoint) || !points.jointExists(event.pointBJoint))
        return failure("a gear animation's event names a joint the hierarchy lacks");
    if (!points.pointExists(event.pointAJoint, event.pointAVertex) ||
        !points.pointExists(event.pointBJoint, event.pointBVertex))
        return failure("a gear animation's event names a vertex its joint's part lacks");
    return {};
}

Result<u16> eventAt(ByteSpan file, s64 offset, const PointCheck& points, SkirrowGearFile& gear)
{
    // An event that several lists name is kept once and found again by its file offset, so the
    // lists share one index. One found here has already passed the checks below.
    const auto known = std::find_if(gear.events.begin(), gear.events.end(),
                                    [&](const SkirrowGearEvent& event) { return event.fileOffset == offset; });
    if (known != gear.events.end())
        return static_cast<u16>(known - gear.events.begin());
    // The sign is tested first, as the cast would turn a negative offset into a huge one.
    if (offset < 0 || !holds(file, static_cast<u64>(offset), kEventBytes))
        return failure("a gear animation's event lies past its file");
    const ByteSpan bytes = file.subspan(static_cast<size_t>(offset), kEventBytes);
    if (bytes[0] >= kSkirrowEventKinds)
        return failure("a gear animation's event is of no kind the program runs");
    // The file offset is stored with the event because the search above compares it.
    const SkirrowGearEvent event{static_cast<SkirrowEventKind>(bytes[0]),
                                 bytes[1],
                                 bytes[2],
                                 bytes[3],
                                 loadAt<u16>(bytes, 4),
                                 loadAt<u16>(bytes, 6),
                                 static_cast<u32>(offset)};
    CORVATH_CHECK(checkEvent(event, points));
    gear.events.push_back(event);
    return static_cast<u16>(gear.events.size() - 1);
}

Outcome readEventList(ByteSpan file, u64 at, const PointCheck& points, SkirrowGearFile& gear,
                      std::vector<SkirrowGearEventSpan>& spans)
{
    constexpr const char* kRunsPast = "a gear animation's event list runs past its file";
    // The end mark is a single byte and is looked for before a whole entry is asked for, so a list
    // may end on the last byte of the file. A list without a mark fails at the end of the file at
    // the latest.
    for (;; at += sizeof(SkirrowGearEventEntry)) {
        if (at >= file.size())
            return failure(kRunsPast);
        if (file[at] == kSkirrowEventListEnd)
            return {};
        if (!holds(file, at, sizeof(SkirrowGearEventEntry)))
            return failure(kRunsPast);
        const auto entry = loadAt<SkirrowGearEventEntry>(file, at);
        // The entry gives its event as a distance from the body. The span keeps an index instead
        // of a pointer, so it stays valid while the vector of events grows.
        CORVATH_TRY(index, eventAt(file, s64{gear.bodyOffset} + entry.event, points, gear));
        spans.push_back({entry.firstFrame, entry.lastFrame, index});
    }
}

Outcome readEvents(ByteSpan file, const PointCheck& points, SkirrowGearFile& gear)
{
    // The index follows directly after the body record and has one 16-bit word for each animation,
    // absent ones included.
    const u64 index = u64{gear.bodyOffset} + sizeof(SkirrowGearBodyRecord);
    if (!holds(file, index, 2 * gear.animations.size()))
        return failure("a gear file's event index runs past it");
    gear.eventSpans.resize(gear.animations.size());
    gear.hasEvents.assign(gear.animations.size(), false);
    for (size_t a = 0; a < gear.animations.size(); ++a) {
        const u16 entry = loadAt<u16>(file, index + 2 * a);
        // A word of 0 means no list, and hasEvents stays false. A list with nothing but its end
        // mark also leaves the spans empty, but with hasEvents true.
        if (entry == 0)
            continue;
        gear.hasEvents[a] = true;
        // A word with its top bit set is refused, so a list starts at most 32767 bytes past the
        // body.
        if (entry & 0x8000)
            return failure("a gear animation's event list runs past its file");
        CORVATH_CHECK(readEventList(file, u64{gear.bodyOffset} + entry, points, gear, gear.eventSpans[a]));
    }
    return {};
}

} // namespace

Result<SkirrowGearFile> parseSkirrowGearFile(Bytes bytes, const MdlPart* attached)
{
    SkirrowGearFile gear;
    gear.bytes = std::move(bytes);
    // Taken after the move, so that it views the bytes that the gear keeps.
    const ByteSpan file = gear.bytes;
    if (file.size() < sizeof(SkirrowGearHeader))
        return failure("a gear file is shorter than its header");
    const auto header = loadAt<SkirrowGearHeader>(file, 0);
    CORVATH_CHECK(checkHeader(file, header));
    gear.modelOffset = header.model;
    gear.bodyOffset = header.body;
    gear.textureOffset = header.textures;
    gear.colourBlockOffset = header.colourBlock;
    CORVATH_CHECK(readJoints(file, header.hierarchy, gear));
    CORVATH_CHECK(readAnimations(file, header.animations, gear));
    readModes(file, header, gear);
    CORVATH_CHECK(readMoveFlags(file, header.modeTableEnd, gear));
    // The record itself is still needed after keptBody, which leaves out the offset of the hidden
    // joints' list.
    const auto body = loadAt<SkirrowGearBodyRecord>(file, header.body);
    gear.body = keptBody(body);
    CORVATH_CHECK(readHiddenJoints(file, header.body, body, gear));
    CORVATH_CHECK(checkBodyJoints(gear));

    // The body's and the events' points are vertices of the parts that the model draws at their joints.
    auto model = readMdlModel(file.subspan(header.model));
    if (model.failed())
        return failure("a gear file's model: ", model.error());
    // The check refers to the same gear that readEvents goes on to fill. That step adds events,
    // spans and flags, while the joints that the check reads are complete by now.
    const PointCheck points(gear, *model, attached);
    CORVATH_CHECK(checkBodyVertices(gear.body, points));
    CORVATH_CHECK(readEvents(file, points, gear));
    return gear;
}

Result<SkirrowGearFile> readSkirrowGearFile(const DiscImage& disc, const DiscFileIndex& index, s32 gear,
                                            const MdlPart* vorraskPart)
{
    CORVATH_TRY(bytes, readSkirrowFile(disc, index, kSkirrowGearDirectory, skirrowGearFileNumber(gear)));
    // For other gears the part is dropped, so a point on the joint after the file's last is
    // refused there.
    CORVATH_TRY(parsed, parseSkirrowGearFile(std::move(bytes), gear == kVorraskGear ? vorraskPart : nullptr));
    // Joints count from 0, so the count must be greater than kVorraskJoint for that joint to
    // exist.
    if (gear == kVorraskGear && parsed.jointCount() <= kVorraskJoint)
        return failure("gear ", kVorraskGear, "'s file lacks joint ", kVorraskJoint,
                       ", below which it carries Vorrask's part");
    return std::move(parsed);
}

SkirrowGearMode SkirrowGearFile::modeOf(size_t motion) const
{
    if (motion < modes.size())
        return modes[motion];
    // A gear that was never parsed has no header to take the table's start from.
    if (bytes.size() < sizeof(SkirrowGearHeader))
        return {};
    // Goes on counting past the table's end in the kept bytes, so the first motions beyond it read
    // from the move flags, which start where the table ends. A byte past the end of the file reads
    // as 0.
    const u64 entry = loadAt<SkirrowGearHeader>(bytes, 0).modeTableStart + u64{sizeof(SkirrowGearMode)} * motion;
    const auto byteAt = [&](u64 offset) { return offset < bytes.size() ? bytes[offset] : u8{0}; };
    return {byteAt(entry), byteAt(entry + 1)};
}

} // namespace corvath
