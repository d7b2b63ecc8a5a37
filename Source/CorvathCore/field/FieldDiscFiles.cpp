/*
 * Reads field files, gear models and paired pilots from one disc and its index, both held by
 * reference, so they must outlive this object. A pilot is built from two gear models, performer
 * and overlay: a pairing names the overlay, both come from the battle's model files, and
 * buildPilot joins them. Those model files are opened once and shared by later pilots.
 */
#include "field/FieldDiscFiles.h"

#include "disc/files/DiscFileIndex.h"
#include "disc/image/DiscImage.h"
#include "field/gears/PairedPilot.h"
#include "gears/packs/BattleModelFiles.h"
#include "gears/packs/FieldGearModel.h"

namespace corvath {

FieldDiscFiles::FieldDiscFiles(const DiscImage& disc, const DiscFileIndex& index) : disc_(disc), index_(index) {}

// Defined here because the header only declares GearModelFiles, and the unique_ptr needs the
// complete type to delete it.
FieldDiscFiles::~FieldDiscFiles() = default;

bool FieldDiscFiles::readFile(u32 directory, s32 file, Bytes& buffer)
{
    const DiscFileRecord* record = index_.find(directory, file);
    if (!record)
        return false;
    // Compared by address, so the record has to be the index's own entry and not an equal copy.
    if (record == index_.translationFieldRecord())
        noticeFlag = true;
    Result<Bytes> bytes = disc_.readFile(*record);
    if (bytes.ok())
        buffer = std::move(*bytes);
    return bytes.ok();
}

Result<LoadedGearModel> FieldDiscFiles::readGearModel(u32 model)
{
    return loadFieldGearModel(disc_, index_, model);
}

Result<const GearModelFiles*> FieldDiscFiles::battleModelFiles()
{
    // If opening fails, the pointer stays null and the next call tries again. The result stays
    // owned by this object.
    if (!battleModelFiles_) {
        CORVATH_TRY(files, openGearModelFiles(disc_, index_));
        battleModelFiles_ = std::make_unique<GearModelFiles>(std::move(files));
    }
    return battleModelFiles_.get();
}

Result<std::shared_ptr<PairedPilot>> FieldDiscFiles::buildPilot(const SkeletonPairing& pairing,
                                                                const GearModelData& performer, GearModelData overlay,
                                                                const ModelVramPlace& place)
{
    // The overlay was passed by value, so its model pack can be moved out. The performer's must
    // stay intact, as PairedPilot takes it below.
    CORVATH_TRY(built, buildPairedPerformer(pairing, performer.modelPack, performer.motionPack,
                                            std::move(overlay.modelPack), overlay.motionPack, place));
    return std::make_shared<PairedPilot>(std::move(built), performer.modelPack);
}

Result<std::shared_ptr<PairedPilot>> FieldDiscFiles::readSkeletonPairedPilot(s32 kind, const ModelVramPlace& place)
{
    // Looked up before the model files are opened, so a kind without a pilot costs no disc reads.
    const SkeletonPairing* pairing = findSkeletonPairing(kind);
    if (!pairing)
        return failure("gear kind ", kind, " has no pilot paired by its skeleton");
    CORVATH_TRY(files, battleModelFiles());
    CORVATH_TRY(performer, files->loadGearModel(kind, 0));
    CORVATH_TRY(overlay, files->loadSceneModel(pairing->overlayModel, pairing->modelByte));
    return buildPilot(*pairing, performer, std::move(overlay), place);
}

Result<std::shared_ptr<PairedPilot>> FieldDiscFiles::readVariantPairedPilot(s32 kind, s32 variant,
                                                                            const ModelVramPlace& place)
{
    const SkeletonPairing* pairing = findVariantSkeletonPairing(kind, variant);
    if (!pairing)
        return failure("gear kind ", kind, " has no pilot for its variant ", variant);
    CORVATH_TRY(files, battleModelFiles());
    CORVATH_TRY(performer, files->loadGearModel(kind, 0));
    CORVATH_TRY(overlay, files->loadGearModel(variant, 0));
    return buildPilot(*pairing, performer, std::move(overlay), place);
}

} // namespace corvath
