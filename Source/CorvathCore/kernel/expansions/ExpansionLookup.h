// What the kernel asks of the Disc 2 expansions that the application found: which content is in play, and the
// chapter subtitles it gives. The expansions themselves belong to a higher layer; the kernel holds only this view.
#pragma once

#include "base/Types.h"

#include <optional>
#include <string>
#include <string_view>

namespace corvath {

class GameState;
struct Disc2Expansion;
struct ModSettings;

struct ExpansionSubtitle {
    u16 story = 0; ///< Game variable 0 from which it holds.
    std::string words;
};

class ExpansionLookup {
public:
    virtual ~ExpansionLookup() = default;

    /// In play mode 2 the game's own expansion, else the one the settings choose, else the default content.
    virtual const Disc2Expansion& activeExpansion(const GameState& game, const ModSettings& settings) const = 0;
    /// The playable expansion of that folder, else the default content.
    virtual const Disc2Expansion& contentNamed(std::string_view folderName) const = 0;
    virtual const Disc2Expansion& defaultContent() const = 0;
    /// Whether some of its documents belong to the expanded second disc.
    virtual bool changesAnything(const Disc2Expansion& content) const = 0;

    /// The row in force at the story value, when `wanted` and the content has subtitles.
    virtual std::optional<ExpansionSubtitle> subtitleAt(const Disc2Expansion& content, u16 story,
                                                        bool wanted) const = 0;
    /// The row's place among the rows from the chapter's first step on; 0 when no row has exactly that value.
    virtual s32 subtitleOrdinal(const Disc2Expansion& content, u16 story, u16 chapterStart) const = 0;
};

} // namespace corvath
