/*
 * Logs the outcome of each trial and files the places written for another disc in the set under
 * the expansion's folder name; stops are only logged.
 */
#include "Shell/ExpansionTrials.h"

#include "CorvathLog.h"
#include "expansions/Disc2ExpansionSet.h"

namespace corvath {

void ReportExpansionTrials(Disc2ExpansionSet& set, std::vector<FExpansionTrialResult> results)
{
    for (FExpansionTrialResult& result : results) {
        const char* name = result.FolderName.c_str();
        if (result.Trial.failed()) {
            LogCorvath.warning("The Disc 2 expansion in Mods/%s could not be tried on the disc: %s", name,
                               result.Trial.error().c_str());
            // A failed trial has no value to read, so its folder's notes are not touched.
            continue;
        }
        ExpansionTrial& trial = *result.Trial;
        for (const std::string& place : trial.forAnotherDisc)
            LogCorvath.warning("Mods/%s is written for another disc: the game cannot use it with this one",
                               place.c_str());
        for (const std::string& stop : trial.stops)
            LogCorvath.warning("The Disc 2 expansion in Mods/%s stops the game at %s", name, stop.c_str());
        if (trial.forAnotherDisc.empty() && trial.stops.empty())
            LogCorvath.log("The Disc 2 expansion in Mods/%s fits the disc: each of its documents was tried", name);
        // Last, because the move empties the list that the loop and the check above read. An empty
        // list is passed on too.
        set.setNotes(result.FolderName, std::move(trial.forAnotherDisc));
    }
}

} // namespace corvath
