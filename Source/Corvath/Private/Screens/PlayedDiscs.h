// The discs of a running game with their file indexes: the one that boots, the other one, and the copies whose voices
// the player may choose. It outlasts the kernels that point into it, so a restart reads none of this again.
#pragma once

#include "disc/files/DiscFileIndex.h"
#include "disc/files/ExeImage.h"
#include "disc/identity/DiscIdentity.h"
#include "kernel/Kernel.h"

#include <functional>
#include <map>

namespace corvath {

/// Looks for a release anew. Null when it is not there; a disc that it gives lasts for the whole run.
using FDiscFinder = std::function<const DiscImage*(DiscRelease)>;

class FPlayedDiscs final : private DiscProvider {
public:
    /// `otherDisc` may be null.
    static Result<std::unique_ptr<FPlayedDiscs>> Open(const DiscImage& disc, const DiscImage* otherDisc,
                                                      FDiscFinder finder);

    /// A kernel that holds these discs, and asks here for one that it lacks. It takes the place of the last one.
    Result<std::unique_ptr<Kernel>> BootKernel(GameSound& sound);
    /// After a boot that was given up, the kernel before it asks here again.
    void AnswerFor(Kernel& kernel) { kernel_ = &kernel; }
    const ExeImage& Executable() const { return executable_; }

    /// Looks for the releases that it does not hold yet, and hands all of them to the kernel.
    void LoadVoiceDiscs(Kernel& kernel);

    /// Told when the other disc was found where the game asked for it, once the kernel holds it.
    std::function<void()> OnOtherDiscFound{};

private:
    struct FIndexedDisc {
        const DiscImage* Image = nullptr;
        DiscFileIndex Index;

        GameDisc View() const { return {Image, &Index}; }
    };

    FPlayedDiscs(FIndexedDisc disc, ExeImage executable, const DiscIdentity& identity, FDiscFinder finder);

    void supplyDisc(u32 index) override { OnDiscRequested(index); }
    void OnDiscRequested(u32 index);
    Outcome CheckOtherDisc(const DiscImage& disc);
    void FindVoiceDisc(DiscRelease release);

    FIndexedDisc disc_;
    ExeImage executable_;
    DiscIdentity identity_;
    FDiscFinder finder_;
    std::optional<FIndexedDisc> otherDisc_;
    std::map<DiscRelease, FIndexedDisc> voiceDiscs_;
    /// The one that was booted last, which alone can ask for a disc.
    Kernel* kernel_ = nullptr;
};

} // namespace corvath
