#include "menu/saves/SaveActions.h"

#include "menu/saves/CardLists.h"
#include "saves/folder/SaveFolder.h"

namespace corvath {

u16 deleteSaveNotice(const SaveFolder* folder, u32 slot)
{
    if (!folder || folder->removeSlot(slot).failed())
        return kWriteFailedNotice;
    return kSaveActionDoneNotice;
}

u16 copySaveNotice(const SaveFolder* folder, const SaveRow& source, u32 slot)
{
    if (!folder || folder->writeSlotFile(slot, source.fileBytes).failed())
        return kCopyFailedNotice;
    return kSaveActionDoneNotice;
}

} // namespace corvath
