/*
 * Turns a gear file into a model of parts and joints, then works out where each joint stands.
 * buildSkirrowGearModel resets the model to rest, and attachSkirrowGearPart may then add to it.
 * poseSkeleton writes the joint transforms that modelPoint reads, so a changed rotation or scale
 * shows in modelPoint only after the next pose.
 */
#include "arena/gears/SkirrowGearSkeleton.h"

#include "arena/data/SkirrowGearFile.h"
#include "arena/state/SkirrowGear.h"
#include "base/ByteReader.h"

#include <algorithm>

namespace corvath {
namespace {

/// Where a part's vertex offset lies in the MDL model's part table.
constexpr u32 kPartTableStart = 24;
// Part i has its offset word at 24 + 56 * i from the model's start, so part 2 has it at 136.
constexpr u32 kPartHeaderBytes = 56;

ShortVector toShortVector(const std::array<s16, 3>& v)
{
    return {v[0], v[1], v[2]};
}

std::vector<u32> readPartVertexOffsets(const SkirrowGearFile& file)
{
    const u32 count = loadAt<u32>(file.bytes, file.modelOffset);
    std::vector<u32> offsets;
    // The list ends early at the first part whose word lies outside the file, so it can be shorter
    // than count. The 64-bit index keeps the product from wrapping.
    for (u64 i = 0; i < count && spanHolds(file.bytes, file.modelOffset + kPartTableStart + kPartHeaderBytes * i, 4);
         ++i)
        offsets.push_back(file.modelOffset +
                          loadAt<u32>(file.bytes, file.modelOffset + kPartTableStart + kPartHeaderBytes * i));
    return offsets;
}

SkirrowGearJoint restJoint(const SkirrowGearJointEntry& entry)
{
    return {.parent = entry.parent, .part = entry.part, .rotation = entry.restRotation, .offset = entry.restOffset};
}

/// Column j of the rotation times factor j, each product saturated.
Matrix scaleColumnsSaturated(const Matrix& a, const std::array<s16, 3>& factors)
{
    // Working on a copy carries the translation through unscaled.
    Matrix scaled = a;
    for (auto& row : scaled.m)
        for (size_t j = 0; j < 3; ++j)
            row[j] = static_cast<s16>(std::clamp<s32>((s32{row[j]} * factors[j]) >> kFixedShift, -32768, 32767));
    return scaled;
}

} // namespace

void buildSkirrowGearModel(SkirrowGearModel& model, const SkirrowGearFile& file, std::vector<MdlPart> parts)
{
    model.parts = std::move(parts);
    // Only the address is kept, so the file must outlive the model.
    model.file = &file;
    model.partVertexOffsets = readPartVertexOffsets(file);
    // A rebuild also drops joints that attachSkirrowGearPart added, just as the parts are
    // replaced.
    model.joints.clear();
    for (const SkirrowGearJointEntry& entry : file.joints)
        model.joints.push_back(restJoint(entry));
    model.rotation = {0, 0, 0};
    model.scale = {kFixedOne, kFixedOne, kFixedOne};
    model.root = kIdentityMatrix;
}

void attachSkirrowGearPart(SkirrowGearModel& model, s16 parent, MdlPart part, const std::array<s16, 3>& rotation)
{
    // The part goes in first because the joint below takes its index from the new size.
    // partVertexOffsets gets no entry, so it covers the file's parts alone.
    model.parts.push_back(std::move(part));
    model.joints.push_back(
        {.parent = parent, .part = static_cast<s16>(model.parts.size() - 1), .rotation = rotation, .ownTextures = 1});
}

void poseSkeleton(SkirrowGearModel& model)
{
    // Scale enters only here and reaches the joints through the chain of parents.
    model.root = scaleColumnsSaturated(makeRotationMatrix(toShortVector(model.rotation)), model.scale);
    for (size_t i = 0; i < model.joints.size(); ++i) {
        SkirrowGearJoint& joint = model.joints[i];
        Matrix local = makeRotationMatrix(toShortVector(joint.rotation));
        local.t = {joint.offset[0], joint.offset[1], joint.offset[2]};
        // The parser keeps parents before their children; anything else hangs from the root.
        const bool hasParent = joint.parent >= 0 && static_cast<size_t>(joint.parent) < i;
        joint.transform = composeMatrix(hasParent ? model.joints[joint.parent].transform : model.root, local);
    }
}

LongVector modelPoint(const SkirrowGearModel& model, s32 joint, s32 vertex, const SkirrowGear& gear)
{
    if (joint < 0 || joint >= static_cast<s32>(model.joints.size()))
        return gear.position;
    const SkirrowGearJoint& at = model.joints[joint];
    LongVector point = at.transform.t;
    const bool hasPart = at.part >= 0 && at.part < static_cast<s32>(model.parts.size());
    if (vertex >= 1 && hasPart && vertex <= static_cast<s32>(model.parts[at.part].vertices.size()))
        point = rotateTranslate(at.transform, model.parts[at.part].vertices[vertex - 1]);
    // The pose leaves out the gear's position, so moving the gear needs no new pose.
    return {point.x + gear.position.x, point.y + gear.position.y, point.z + gear.position.z};
}

} // namespace corvath
