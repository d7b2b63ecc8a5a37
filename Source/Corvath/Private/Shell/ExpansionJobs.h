// The two exports of the Options' Mods page that write into the Mods folder: Export Disc 2 and the shareable copy
// of an expansion. A job runs one step at a time on a worker, and its progress is read between steps.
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
class ShareableCopy;

class FExpansionJobs {
public:
    FExpansionJobs(std::filesystem::path modsFolder, std::filesystem::path storyFolder);
    /// Waits for a step that still runs.
    ~FExpansionJobs();

    ExportStatus Status() const { return status_; }
    bool Running() const { return status_.state == ExportState::Working; }

    bool StartDisc2Export(const DiscSet& discs);
    /// False when it did not start; `exists` tells a copy that is there and was not to be replaced.
    bool StartShareableCopy(const DiscSet& discs, std::string_view folderName, bool replace, bool& exists);
    void Cancel() { cancelAsked_ = true; }

    /// Once a frame: takes a finished step and starts the next.
    void Tick();

private:
    using Step = std::function<Result<bool>()>;

    void Begin(ExportKind kind, u64 total, Step step, std::function<u64()> done, std::string doneSentence);
    void Fail(ExportKind kind, const std::string& sentence);
    void Change(ExportState state);

    std::filesystem::path modsFolder_;
    std::filesystem::path storyFolder_;
    std::unique_ptr<Disc2Export> disc2_;
    std::unique_ptr<ShareableCopy> shareable_;
    Step step_;
    std::function<u64()> done_;
    std::string doneSentence_;
    std::future<Result<bool>> running_;
    bool cancelAsked_ = false;
    ExportStatus status_;
    platform::TaskPool pool_{1};
};

} // namespace corvath
