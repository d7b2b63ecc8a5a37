// The Disc 2 expansions that the game loop screen reads at its first boot and keeps for its life: the port's own
// story documents, one expansion for each folder of the Mods folder, the kernel's view of them, and their trial
// on the disc, which runs on a worker and is reported once it is done.
#pragma once

#include "Platform/System/TaskPool.h"
#include "Shell/ExpansionTrials.h"
#include "expansions/Disc2ExpansionSet.h"
#include "expansions/KernelExpansions.h"
#include "kernel/settings/FixSettings.h"

#include <future>
#include <memory>

namespace corvath {

struct DiscFileIndex;
struct DiscImage;
struct ModsReport;

class FExpansionStory {
public:
    /// Logs what it found; a story folder that cannot be read is the error.
    static Result<std::unique_ptr<FExpansionStory>> Read(const std::filesystem::path& storyFolder,
                                                         const std::filesystem::path& modsFolder);
    /// Waits for a trial that still runs.
    ~FExpansionStory();

    const ExpansionLookup& Lookup() const { return lookup_; }

    /// Tries every playable expansion on a copy of the disc, unless that disc was the last one tried; a trial that
    /// still runs is waited for and reported first.
    void StartTrials(const DiscImage& disc, const DiscFileIndex& index, const FieldFixes& fixes);
    /// Once a frame: a finished trial is reported.
    void Poll();

    /// The rows of the Options' Mods page.
    void FillModsReport(ModsReport& report) const;

    explicit FExpansionStory(Disc2ExpansionSet set);

private:
    void Report();

    Disc2ExpansionSet set_;
    KernelExpansions lookup_{set_};
    platform::TaskPool pool_{1};
    std::future<std::vector<FExpansionTrialResult>> trials_;
    /// The disc of the last trial; the discs last as long as the run.
    const DiscImage* triedDisc_ = nullptr;
};

} // namespace corvath
