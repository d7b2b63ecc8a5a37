// The disc as the field's scripts and drawing read it.
#pragma once

#include "field/gears/GearFileSource.h"

namespace corvath {

struct DiscFileIndex;
struct DiscImage;

class FieldDiscFiles final : public GearFileSource {
public:
    FieldDiscFiles(const DiscImage& disc, const DiscFileIndex& index) : disc_(disc), index_(index) {}

    /// Whole sectors. False, with `buffer` untouched, when the file is missing or unreadable.
    bool readFile(u32 directory, s32 file, Bytes& buffer);

    Result<LoadedGearModel> readGearModel(u32 model) override;

    /// The field file that a translation has added was read; the Field program then shows its notice.
    bool noticeFlag = false;

private:
    const DiscImage& disc_;
    const DiscFileIndex& index_;
};

} // namespace corvath
