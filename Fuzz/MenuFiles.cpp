// Any bytes as the Menu's picture archive, a save icon and the tables of its program and modules.
#include "FuzzInput.h"
#include "menufiles/MainModuleTables.h"
#include "menufiles/MenuImages.h"
#include "menufiles/ModuleTables.h"

using namespace corvath;

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    const ByteSpan bytes = fuzz::bytesOf(data, size);
    (void)readMenuTimArchive(bytes);
    (void)readSaveIcon(bytes);
    (void)readMainModuleTables(bytes);
    (void)readMemberChangeTables(bytes);
    (void)readEnterNameTables(bytes);
    (void)readShopTables(bytes);
    (void)readGearShopTables(bytes);
    return 0;
}
