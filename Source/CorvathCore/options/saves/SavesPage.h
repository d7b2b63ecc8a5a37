// The saves manager, one of the Options' pages: it copies the game's saves from memory-card images and save files
// anywhere on the computer into one of the save folder's eight cards, each save into the slot it was made in, and
// writes a card out as a raw memory-card image for emulators. It shows its list, the folder browser that picks a
// file, or the import of the picked file's saves; results and failures are three-line messages over the help of the
// row they concern. With a device's own file service it also starts that service's jobs and shows how they go.
#pragma once

#include "menu/base/DeviceFiles.h"
#include "options/rows/OptionRow.h"
#include "options/saves/FolderListing.h"
#include "saves/data/SaveData.h"

#include <vector>

namespace corvath {

class SaveFolder;
struct MenuFiles;

enum class SavesPageMode : u8 { List, Folder, Import };

class SavesPage {
public:
    /// The largest file an import reads: a card behind the longest header the readers know is 134,976 bytes.
    static constexpr u64 kLargestImportFile = 1 << 20;

    /// Nothing is owned; `saveTitles` names the saves on an exported card.
    SavesPage(const SaveFolder& saveFolder, const MenuFiles& saveTitles, DeviceFiles* deviceFiles)
        : saveFolder_(saveFolder), saveTitles_(saveTitles), deviceFiles_(deviceFiles)
    {
    }

    std::string title() const;
    std::vector<OptionRow> buildRows() const;
    /// Each answers whether it was handled; the hub rebuilds the rows then.
    bool adjust(s32 row, s32 direction);
    bool confirm(s32 row);
    /// False in the list, where Cancel is the hub's.
    bool back();
    /// The cursor moved: the message goes, and a pending second Confirm with it.
    void clearMessage();
    /// Once a frame; true when the device's job changed what the page shows.
    bool pollDevice();

    SavesPageMode mode() const { return mode_; }
    /// Rises whenever the page changes mode or folder, which sends the cursor to the top.
    s32 changeCounter() const { return changeCounter_; }
    u32 exportCardNumber() const { return exportCard_; }
    u32 targetCardNumber() const { return targetCard_; }
    const std::vector<SaveData>& importedSaves() const { return importedSaves_; }
    const FolderListing& listing() const { return listing_; }
    s32 messageRow() const { return messageRow_; }
    const HelpLines& message() const { return message_; }

    /// Reads the file's saves and shows their import; false, with the reason on `messageRow`, when it has none. A
    /// file over the size limit is not read, and one holding a save that names no slot of a card, or two saves of
    /// one slot, is refused whole.
    bool importFile(std::string_view path, s32 messageRow);
    /// The "No.%02d" labels of the imported saves whose slots the target card holds already.
    std::string overwrittenSlotsText() const;

private:
    struct PendingJob {
        DeviceJobKind kind = DeviceJobKind::AddDiscImages;
        bool waiting = false;
    };

    void buildListRows(std::vector<OptionRow>& rows) const;
    void buildFolderRows(std::vector<OptionRow>& rows) const;
    void buildImportRows(std::vector<OptionRow>& rows) const;
    void showDeviceStatus(std::vector<OptionRow>& rows) const;

    bool confirmList(s32 row);
    bool confirmFolder(s32 row);
    bool confirmImport(s32 row);
    bool startDeviceJob(DeviceJobKind kind, std::string_view text = {});
    void openImportFolder();
    void copyIntoCard();
    bool exportCard();

    /// For each imported save, whether its slot on `card` is taken: a file, a folder or anything that cannot be
    /// looked at is; only a missing file is free.
    std::vector<bool> takenSlots(u32 card) const;
    size_t takenCount(u32 card) const;
    std::string overwrittenSlotsText(const std::vector<bool>& taken) const;
    void showMessage(s32 row, HelpLines lines);
    void changeMode(SavesPageMode mode);

    const SaveFolder& saveFolder_;
    const MenuFiles& saveTitles_;
    DeviceFiles* deviceFiles_;
    PendingJob pendingJob_{};
    u64 lastGeneration_ = 0;
    bool restoreConfirmation_ = false;
    SavesPageMode mode_ = SavesPageMode::List;
    s32 changeCounter_ = 0;
    u32 exportCard_ = 0;
    FolderListing listing_;
    std::vector<SaveData> importedSaves_;
    u32 targetCard_ = 0;
    bool overwriteConfirmation_ = false;
    s32 messageRow_ = -1;
    HelpLines message_{};
};

} // namespace corvath
