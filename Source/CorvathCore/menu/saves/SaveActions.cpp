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
    // A save that could not be read has no bytes to copy: writing it would leave an empty file and call it done.
    if (!folder || source.unreadable || folder->writeSlotFile(slot, source.fileBytes).failed())
        return kCopyFailedNotice;
    return kSaveActionDoneNotice;
}

} // namespace corvath
