// The kernel's view of the expansion set: the content in play, chosen from the game's play mode and the settings,
// and the chapter subtitles of a content.
#pragma once

#include "kernel/expansions/ExpansionLookup.h"
#include "mapmods/Disc2Expansion.h"

namespace corvath {

class Disc2ExpansionSet;

class KernelExpansions final : public ExpansionLookup {
public:
    /// The set is lent and must outlive the view.
    explicit KernelExpansions(const Disc2ExpansionSet& set) : set_(set) {}

    const Disc2Expansion& activeExpansion(const GameState& game, const ModSettings& settings) const override;
    const Disc2Expansion& contentNamed(std::string_view folderName) const override;
    const Disc2Expansion& defaultContent() const override;
    bool changesAnything(const Disc2Expansion& content) const override { return content.changesAnything(); }
    std::optional<ExpansionSubtitle> subtitleAt(const Disc2Expansion& content, u16 story, bool wanted) const override;
    s32 subtitleOrdinal(const Disc2Expansion& content, u16 story, u16 chapterStart) const override;

private:
    const Disc2ExpansionSet& set_;
};

} // namespace corvath
