// The exports that run on a worker, one step at a time: the music, the text and font, Export Disc 2 and the
// shareable copy of an expansion. One runs at a time; its progress is read between steps, on the game thread.
#pragma once

#include "Platform/System/TaskPool.h"
#include "base/Result.h"
#include "menu/base/AssetExports.h"

#include <filesystem>
#include <functional>
#include <future>
#include <memory>

namespace corvath {

class Disc2Export;
class DiscSet;
class MusicExport;
class ShareableCopy;
class TextExport;
class TextureExport;
struct DiscImage;
struct DiscFileIndex;

/// An export's folder below the player's Assets folder, with the links above Assets resolved: those are the
/// player's own arrangement. Nothing is exported through a link at Assets or below it, and the failure says where
/// the link is.
Result<std::filesystem::path> ResolveExportFolder(const std::filesystem::path& assetsFolder,
                                                  const std::filesystem::path& folder);

/// What the log calls the export in front of its failure: "Music WAVs: ...".
std::string_view ExportName(ExportKind kind);

class FExportJobs {
public:
    FExportJobs(std::filesystem::path modsFolder, std::filesystem::path storyFolder);
    /// Waits for a step that still runs.
    ~FExportJobs();

    ExportStatus Status() const { return status_; }
    bool Running() const { return status_.state == ExportState::Working; }
    /// Also while the step of a cancelled export has not come back.
    bool Busy() const { return Running() || running_.valid(); }

    /// The pictures and index.tsv go to "original" in the textures folder.
    bool BeginTextureExport(const DiscSet& discs, const std::filesystem::path& texturesFolder,
                            const std::string& assetsFolder);
    /// The WAVE files go to "original" in the music folder.
    bool BeginMusicExport(const DiscSet& discs, const std::filesystem::path& musicFolder,
                          const std::string& assetsFolder);
    /// The text files to "original" in the text folder, font.tsv and font.png to "original" in the font folder.
    bool BeginTextExport(const DiscSet& discs, const std::filesystem::path& textFolder,
                         const std::filesystem::path& fontFolder, const std::string& assetsFolder);
    bool BeginDisc2Export(const DiscSet& discs);
    /// The copy goes beside `expansion`, replacing an earlier one.
    bool BeginShareableCopy(const DiscSet& discs, const std::filesystem::path& expansion);
    /// The expansion of that name in the Mods folder.
    std::filesystem::path ExpansionFolder(std::string_view folderName) const;
    /// Whether anything at all is where the expansion's shareable copy goes; what cannot be looked at is nothing.
    static bool ShareableCopyExists(const std::filesystem::path& expansion);
    /// At once; a step that runs is let finish, and what it did is dropped.
    void Cancel();

    /// Once a frame: takes a finished step, or else starts the next, never both.
    void StepExportJob();

private:
    using Step = std::function<Result<bool>()>;
    struct Job {
        u64 total = 0;
        Step step;
        std::function<u64()> done;
        /// After the last step; its failure fails the export.
        std::function<Outcome()> finish;
        std::string doneSentence;
    };

    /// The disc of that number with its file index; the status says why when there is none.
    const DiscImage* PrepareExportDisc(ExportKind kind, const DiscSet& discs, int discNumber, DiscFileIndex& index);
    void Begin(ExportKind kind, Job job);
    void Collect();
    void ResetExportJobs();
    void Fail(ExportKind kind, const std::string& sentence);
    void Change(ExportState state);

    std::filesystem::path modsFolder_;
    std::filesystem::path storyFolder_;
    std::unique_ptr<TextureExport> textures_;
    std::unique_ptr<MusicExport> music_;
    std::unique_ptr<TextExport> text_;
    std::unique_ptr<Disc2Export> disc2_;
    std::unique_ptr<ShareableCopy> shareable_;
    Job job_;
    std::future<Result<bool>> running_;
    ExportStatus status_;
    platform::TaskPool pool_{1};
};

} // namespace corvath
