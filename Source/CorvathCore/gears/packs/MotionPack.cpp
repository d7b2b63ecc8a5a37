/*
 * Checks the nested containers of a motion file once and keeps their offsets beside the bytes, so
 * that scripts and animations can later be found by number. The top container holds the script
 * table and the sounds; the script table's section 0 is the animation bank.
 */
#include "gears/packs/MotionPack.h"

#include "base/ByteReader.h"
#include "gears/packs/SectionContainer.h"

namespace corvath {

namespace {

// The offsets follow the count word: section 2 of a container at 64 is read at 64 + 4 * 3 = 76,
// and 64 is added to what stands there.
std::optional<u32> sectionStart(ByteSpan file, u32 container, u32 count, s64 section)
{
    if (section < 0 || section >= count)
        return std::nullopt;
    return container + loadAt<u32>(file, container + sizeof(u32) * (1 + section));
}

} // namespace

std::optional<u32> MotionPack::scriptOffset(s32 script) const
{
    // Script 0 is section 1. Without the sign test, script -1 would give the animation bank.
    return script < 0 ? std::nullopt : sectionStart(bytes, scriptTableOffset, scriptTableCount, s64{script} + 1);
}

std::optional<u32> MotionPack::tableEntryOffset(s32 animation) const
{
    return sectionStart(bytes, bankOffset, bankCount, animation);
}

Result<MotionPack> parseMotionPack(Bytes file)
{
    CORVATH_TRY(top, readSectionOffsets(file, 0, "motion pack"));
    if (top.size() != 2)
        return failure("a gear's motion pack has other sections than its scripts and its sounds");
    CORVATH_TRY(scripts, readSectionOffsets(file, top[0], "script table"));
    const Result<std::vector<u32>> bank = readSectionOffsets(file, scripts[0], "animation bank");
    const Result<std::vector<u32>> sounds = readSectionOffsets(file, top[1], "sound container");
    if (bank.failed() || sounds.failed())
        return failure("a gear's animation bank or sound container cannot be read");
    if (sounds->size() < 3)
        return failure("a gear's sound container lacks the entries the load compares");

    // Equal entries 1 and 2 enclose no bytes, which means no sounds.
    return MotionPack{.bytes = std::move(file),
                      .scriptTableOffset = top[0],
                      .scriptTableCount = static_cast<u32>(scripts.size()),
                      .bankOffset = scripts[0],
                      .bankCount = static_cast<u32>(bank->size()),
                      .hasSounds = (*sounds)[1] != (*sounds)[2],
                      .soundStart = (*sounds)[1],
                      .soundEnd = (*sounds)[2]};
}

} // namespace corvath
