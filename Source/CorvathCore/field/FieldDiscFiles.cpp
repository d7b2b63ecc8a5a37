#include "field/FieldDiscFiles.h"

#include "disc/files/DiscFileIndex.h"
#include "disc/image/DiscImage.h"
#include "gears/packs/FieldGearModel.h"

namespace corvath {

bool FieldDiscFiles::readFile(u32 directory, s32 file, Bytes& buffer)
{
    const DiscFileRecord* record = index_.find(directory, file);
    if (!record)
        return false;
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

} // namespace corvath
