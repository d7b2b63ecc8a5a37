// The shareable copy of an expansion: the folder written anew beside it, with every document that gives a map or a
// battle event whole replaced by the patch that makes the same change to the disc's own, unedited exports left out
// and every other file copied as it is. It runs in short steps that its owner drives.
#pragma once

#include "battle/events/BattleEventArchive.h"
#include "disc/files/DiscFileIndex.h"
#include "disc/image/DiscImage.h"
#include "mapmods/Disc2Expansion.h"
#include "mapmods/DiscTextSource.h"

#include <filesystem>
#include <map>
#include <memory>

namespace corvath {

/// The path with " (shareable)" appended to its last part.
std::filesystem::path shareableName(const std::filesystem::path& folder);

class ShareableCopy {
public:
    /// `disc` is copied with its overlays as they stand now. The copy lies beside `folder` as it is named, also
    /// when that folder is a link; links and hidden entries inside it are passed over.
    static Result<std::unique_ptr<ShareableCopy>> create(const DiscImage& disc, const DiscFileIndex& index,
                                                         const Disc2Expansion& defaultContent,
                                                         const std::filesystem::path& folder);

    /// Handles up to eight files, or writes the copy once all are handled; true when the copy is written. A
    /// failing step leaves the object as it was and writes nothing.
    Result<bool> copyNext();

    s32 progress() const { return static_cast<s32>(done_ + (finished_ ? 1 : 0)); }
    /// What the copy leaves out that the expansion has, each with why: its links.
    const std::vector<std::string>& leftOut() const { return leftOut_; }
    s32 steps() const { return static_cast<s32>(files_.size() + 1); }

    ShareableCopy(DiscImage disc, DiscFileIndex index, BattleEventArchive archive, Disc2Expansion defaultContent,
                  std::filesystem::path folder, std::vector<std::filesystem::path> files);

private:
    struct Converted {
        std::optional<std::string> text; ///< None leaves the document out.
        std::optional<std::pair<u32, std::string>> wholeMap;
        std::optional<std::pair<u32, std::string>> patchedMap;
    };

    Outcome handle(const std::filesystem::path& relative);
    Result<Converted> convert(std::string_view text, const std::string& fileName);
    Result<std::optional<std::string>> convertBattleText(std::string_view text, const std::string& fileName) const;
    Result<Converted> convertMapMod(std::string_view text, const std::string& fileName);
    Result<std::string> shareWholeMap(const MapMod& whole);
    Outcome writeCopy() const;
    std::string fileNameOf(const std::filesystem::path& relative) const;

    DiscImage disc_;
    DiscFileIndex fileIndex_;
    BattleEventArchive archive_;
    Disc2Expansion defaultContent_;
    std::filesystem::path folder_;
    std::vector<std::filesystem::path> files_;
    DiscTextSource textSource_;
    size_t done_ = 0;
    std::vector<std::pair<std::filesystem::path, Bytes>> output_;
    std::map<u32, std::string> wholeMaps_;
    std::map<u32, std::string> patchedMaps_;
    bool finished_ = false;
    std::vector<std::string> leftOut_;
};

} // namespace corvath
