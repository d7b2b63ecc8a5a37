// The background trials of the Disc 2 expansions on the player's disc: what each was found to be written for
// another disc or to stop the game at, logged, and kept beside the expansion for the Mods page.
#pragma once

#include "base/Result.h"
#include "expansions/ExpansionTrial.h"

namespace corvath {

class Disc2ExpansionSet;

struct FExpansionTrialResult {
    std::string FolderName;
    Result<ExpansionTrial> Trial;
};

/// Takes the results in order; each expansion's places written for another disc become its notes.
void ReportExpansionTrials(Disc2ExpansionSet& set, std::vector<FExpansionTrialResult> results);

} // namespace corvath
