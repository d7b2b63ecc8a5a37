// Export Disc 2: writes the player's second disc into a mod folder as an editable Disc 2 expansion, every field map
// the disc plays and every battle event's messages as texts in its disc2 folder. As written it plays as the disc
// does; a file the player edits becomes a change. The job runs in short steps that its owner drives.
#pragma once

#include "battle/events/BattleEventArchive.h"
#include "disc/files/DiscFileIndex.h"
#include "disc/image/DiscImage.h"

#include <filesystem>
#include <memory>

namespace corvath {

/// What the job writes first, at the top of its folder.
extern const std::string_view kDisc2ExportModList;

/// The prefix, the number with at least three digits, and ".txt".
std::string exportFileName(std::string_view prefix, u32 number);

class Disc2Export {
public:
    Disc2Export(DiscImage disc, DiscFileIndex fileIndex, BattleEventArchive archive, std::filesystem::path folder);

    /// The field maps, then the battle events.
    s32 total() const;
    s32 done() const { return done_; }

    /// One step: mod.txt when it is not written yet, then up to eight items. True once every item is handled.
    Result<bool> step();

private:
    Outcome writeModList();
    Outcome handleItem(s32 item);
    Outcome exportMap(u32 map);
    Outcome exportBattleEvent(u32 event);
    Outcome write(const std::string& fileName, std::string_view text) const;

    DiscImage disc_;
    DiscFileIndex fileIndex_;
    BattleEventArchive archive_;
    std::filesystem::path folder_;
    s32 done_ = 0;
    bool modListWritten_ = false;
};

/// The archive is read once, here; its error is the result.
Result<std::unique_ptr<Disc2Export>> startDisc2Export(const DiscImage& disc, const DiscFileIndex& index,
                                                      const std::filesystem::path& folder);

/// One step of the job; true when it is finished.
Result<bool> exportDisc2(Disc2Export& job);

} // namespace corvath
