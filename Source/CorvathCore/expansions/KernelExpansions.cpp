/*
 * Answers the kernel's questions about expansions by passing them to the lent set or to a content.
 * Its one decision is which content is in play.
 */
#include "expansions/KernelExpansions.h"

#include "expansions/Disc2ExpansionSet.h"
#include "kernel/settings/ModSettings.h"
#include "kernel/state/GameState.h"

namespace corvath {

const Disc2Expansion& KernelExpansions::activeExpansion(const GameState& game, const ModSettings& settings) const
{
    // A game in expansion mode goes by the name it carries, whatever the settings say now. Other
    // modes follow the settings.
    if (game.expansionMode == ExpansionMode::Expansion)
        return set_.contentNamed(game.expansionName);
    const std::optional<std::string> chosen =
        settings.disc2Expansions ? std::optional(settings.disc2Expansion) : std::nullopt;
    const Disc2ExpansionEntry* entry = set_.findByName(chosen);
    // When the set finds no entry for the choice, the default content is used, so the caller gets
    // a content in either case.
    return entry ? *entry->content : set_.defaultContent();
}

const Disc2Expansion& KernelExpansions::contentNamed(std::string_view folderName) const
{
    return set_.contentNamed(folderName);
}

const Disc2Expansion& KernelExpansions::defaultContent() const
{
    return set_.defaultContent();
}

std::optional<ExpansionSubtitle> KernelExpansions::subtitleAt(const Disc2Expansion& content, u16 story,
                                                              bool wanted) const
{
    const SubtitleRow* row = content.subtitleAt(story, wanted);
    return row ? std::optional(ExpansionSubtitle{row->story, row->words}) : std::nullopt;
}

s32 KernelExpansions::subtitleOrdinal(const Disc2Expansion& content, u16 story, u16 chapterStart) const
{
    return content.subtitleOrdinal(story, chapterStart);
}

} // namespace corvath
