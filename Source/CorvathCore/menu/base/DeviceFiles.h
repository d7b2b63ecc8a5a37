// The optional service through which a platform with its own file access (a file picker, content kept on the
// device) lends it to the core: copying disc images in, backing the saves up, picking a file to import, and the mods
// and packs kept on the device. The desktop application offers none; the pages that use it show their rows only when
// one is given.
#pragma once

#include "base/Types.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvath {

enum class DeviceJobKind : u8 {
    AddDiscImages,
    BackUpSaves,
    RestoreSaves,
    SaveTheLog,
    PickFileToImport,
    HandOutCardImage,
    AddZipFile,
    AddFolder,
    AddDiscFolder,
};

enum class DeviceJobState : u8 {
    None,
    WaitingForPicker,
    Working,
    Finished,
    EndedWithNothingToShow,
    Failed,
};

/// Why a job failed; 0 when it did not.
enum class DeviceJobError : u8 {
    None,
    NoStorageSpace,
    CannotReadFile,
    CannotWriteFile,
    NotASavesBackup,
    NoFilePicker,
    NoUsableContent,
    NotAZipFile,
    NoNewDiscImages,
};

/// What a finished add job brought in.
struct DeviceJobResult {
    /// 0 the content mod, 1 a texture pack, 2 a music pack, 3 asset files.
    u8 kind = 0;
    std::string name;
    u32 count = 0;
    /// For the content mod: it replaces the one in use at the next start.
    u8 replacesCurrent = 0;

    friend bool operator==(const DeviceJobResult&, const DeviceJobResult&) = default;
};

struct DeviceFileStatus {
    DeviceJobKind jobKind = DeviceJobKind::AddDiscImages;
    DeviceJobState state = DeviceJobState::None;
    DeviceJobError error = DeviceJobError::None;
    std::string name;
    s32 doneCount = 0;
    s32 totalCount = 0;
    u64 bytesDone = 0;
    u64 bytesTotal = 0;
    std::string pickedPath;
    std::optional<DeviceJobResult> result;
    /// Changes with every new status.
    u64 generation = 0;
};

/// One mod or pack that the device keeps.
struct DeviceContentItem {
    /// 0 the content mod, 1 a mod, 2 a texture pack, 3 a music pack, 4 asset files.
    u8 kind = 0;
    /// What identifies it; compared as a path.
    std::string path;
    std::string name;
    u64 sizeBytes = 0;
    /// Removed at the next start.
    u8 pendingRemoval = 0;
    /// A newer version takes its place at the next start.
    u8 replaced = 0;

    friend bool operator==(const DeviceContentItem&, const DeviceContentItem&) = default;
};

enum class DeviceRemoval : u8 { Removed, RemovedAtNextStart, Failed };

class DeviceFiles {
public:
    virtual ~DeviceFiles() = default;
    virtual DeviceFileStatus status() const = 0;
    /// `text` is empty except for handing out a card image, where it is the file's path. True when accepted.
    virtual bool start(DeviceJobKind kind, std::string_view text) = 0;
    virtual std::vector<DeviceContentItem> installedContent() const = 0;
    virtual DeviceRemoval remove(const DeviceContentItem& item) = 0;
};

} // namespace corvath
