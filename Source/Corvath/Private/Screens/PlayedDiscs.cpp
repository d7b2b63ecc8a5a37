/*
 * Reads the file indexes of a game's discs and hands views of them to the kernels that it boots.
 * The other disc is given at the opening or found later, when the kernel asks for it. Voice discs
 * are collected by release and handed over at a boot and again when the other disc turns up. The
 * views point into the indexes held here, so this object must outlive its kernels.
 */
#include "Screens/PlayedDiscs.h"

#include "CorvathLog.h"
#include "boot/BootLoader.h"
#include "disc/image/DiscImage.h"

namespace corvath {
namespace {

using enum DiscRelease;

bool IsUndub(DiscRelease release)
{
    return release == UsaUndubDisc1 || release == UsaUndubDisc2;
}

DiscRelease ReleaseOf(u32 discIndex, bool undub)
{
    // The index counts from 0, and anything but 0 means the second disc: index 1 with `undub`
    // gives `UsaUndubDisc2`.
    if (undub)
        return discIndex == 0 ? UsaUndubDisc1 : UsaUndubDisc2;
    return discIndex == 0 ? UsaDisc1 : UsaDisc2;
}

} // namespace

Result<std::unique_ptr<FPlayedDiscs>> FPlayedDiscs::Open(const DiscImage& disc, const DiscImage* otherDisc,
                                                         FDiscFinder finder)
{
    auto executable = loadBootExecutable(disc);
    const auto identity = identifyDisc(disc);
    if (executable.failed() || identity.failed())
        return failure("the disc's program cannot be read");
    CORVATH_TRY(
        index, readDiscFileIndex(*executable, disc.knownDigests()).withContext("the disc's file index cannot be read"));

    std::unique_ptr<FPlayedDiscs> discs(
        new FPlayedDiscs({&disc, std::move(index)}, *std::move(executable), *identity, std::move(finder)));
    // A bad second disc fails the whole opening, while one found during play is logged and passed
    // over.
    if (otherDisc)
        CORVATH_CHECK(discs->CheckOtherDisc(*otherDisc));
    return discs;
}

FPlayedDiscs::FPlayedDiscs(FIndexedDisc disc, ExeImage executable, const DiscIdentity& identity, FDiscFinder finder)
    : disc_(std::move(disc)), executable_(std::move(executable)), identity_(identity), finder_(std::move(finder))
{
}

Outcome FPlayedDiscs::CheckOtherDisc(const DiscImage& disc)
{
    const auto executable = loadBootExecutable(disc);
    if (executable.failed())
        return failure("the other disc's program cannot be read");
    CORVATH_TRY(
        index,
        readDiscFileIndex(*executable, disc.knownDigests()).withContext("the other disc's file index cannot be read"));
    // Set after both reads have succeeded, so a disc that fails leaves `otherDisc_` as it was.
    otherDisc_ = {&disc, std::move(index)};
    return {};
}

Result<std::unique_ptr<Kernel>> FPlayedDiscs::BootKernel(GameSound& sound)
{
    CORVATH_TRY(kernel, bootKernel(*disc_.Image, disc_.Index, executable_, identity_, &sound));
    kernel_ = kernel.get();
    // The other disc takes the index that the booted one does not have: with disc 1 booted it goes
    // in at index 1.
    if (otherDisc_)
        kernel->setDisc(discNumberOf(identity_.release) == 1 ? 1 : 0, otherDisc_->View());
    kernel->discProvider = this;
    LoadVoiceDiscs(*kernel);
    return std::move(kernel);
}

void FPlayedDiscs::OnDiscRequested(u32 index)
{
    const bool undub = IsUndub(identity_.release);
    // Nothing is sought when the other disc is held already or the kernel asks for the release
    // that it booted from: with `UsaDisc1` booted, index 0 ends here and index 1 goes on.
    if (!finder_ || otherDisc_ || ReleaseOf(index, undub) == identity_.release)
        return;
    const DiscImage* disc = finder_(ReleaseOf(index, undub));
    // The booted disc's own kind is preferred; the other kind stands in when that one is missing.
    if (!disc)
        disc = finder_(ReleaseOf(index, !undub));
    if (!disc)
        return;

    const int discNumber = int(index) + 1;
    if (const Outcome checked = CheckOtherDisc(*disc); checked.failed()) {
        LogCorvath.error("Disc %d cannot be used: %s", discNumber, checked.error().c_str());
        return;
    }
    kernel_->setDisc(index, otherDisc_->View());
    // The finder looks anew, so voice discs that were missing at the boot may turn up now too.
    LoadVoiceDiscs(*kernel_);
    if (OnOtherDiscFound)
        OnOtherDiscFound();
    LogCorvath.log("Disc %d was found where the game asked for it", discNumber);
}

void FPlayedDiscs::LoadVoiceDiscs(Kernel& kernel)
{
    for (const DiscRelease release : {UsaDisc1, UsaDisc2, UsaUndubDisc1, UsaUndubDisc2}) {
        if (finder_ && !voiceDiscs_.contains(release))
            FindVoiceDisc(release);
    }
    for (const auto& [release, disc] : voiceDiscs_) {
        // Disc numbers count from 1 and the kernel's index from 0, so `UsaUndubDisc2` becomes
        // Japanese at index 1.
        kernel.setVoiceDisc(IsUndub(release) ? VoiceLanguage::Japanese : VoiceLanguage::English,
                            discNumberOf(release) - 1u, disc.View());
    }
}

void FPlayedDiscs::FindVoiceDisc(DiscRelease release)
{
    const DiscImage* disc = finder_(release);
    if (!disc)
        return;
    // Adding to a `std::map` does not move its other entries, so views that a kernel already holds
    // stay valid.
    if (auto index = loadDiscFileIndex(*disc); index.ok())
        voiceDiscs_.emplace(release, FIndexedDisc{disc, *std::move(index)});
    else
        LogCorvath.warning("Voice disc cannot be read: %s", index.error().c_str());
}

} // namespace corvath
