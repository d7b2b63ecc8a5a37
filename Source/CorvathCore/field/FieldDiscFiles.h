// The disc as the field's scripts and drawing read it.
#pragma once

#include "field/gears/GearFileSource.h"

#include <optional>

namespace corvath {

struct DiscFileIndex;
struct DiscImage;
struct GearModelData;
struct GearModelFiles;
struct SkeletonPairing;

class FieldDiscFiles final : public GearFileSource {
public:
    FieldDiscFiles(const DiscImage& disc, const DiscFileIndex& index);
    ~FieldDiscFiles() override;

    /// Whole sectors. False, with `buffer` untouched, when the file is missing or unreadable.
    bool readFile(u32 directory, s32 file, Bytes& buffer);

    Result<LoadedGearModel> readGearModel(u32 model) override;
    Result<std::shared_ptr<PairedPilot>> readSkeletonPairedPilot(s32 kind, const ModelVramPlace& place) override;
    Result<std::shared_ptr<PairedPilot>> readVariantPairedPilot(s32 kind, s32 variant,
                                                                const ModelVramPlace& place) override;

    /// The field file that a translation has added was read; the Field program then shows its notice.
    bool noticeFlag = false;

private:
    /// The battle's model files, read from the Battle program on the first pilot's need.
    Result<const GearModelFiles*> battleModelFiles();
    Result<std::shared_ptr<PairedPilot>> buildPilot(const SkeletonPairing& pairing, const GearModelData& performer,
                                                    GearModelData overlay, const ModelVramPlace& place);

    const DiscImage& disc_;
    const DiscFileIndex& index_;
    std::unique_ptr<GearModelFiles> battleModelFiles_;
};

} // namespace corvath
