/*
 * Builds the search notice out of paragraphs: what to do, a hint when the folder does not exist,
 * then the discs found and the images not used. Each part may be empty, and appendParagraph then
 * leaves no gap for it.
 */
#include "Shell/DiscSearchText.h"

namespace corvath {
namespace {

constexpr size_t kMostProblemsListed = 12;

/// A games folder that was mistyped, or named with a `~` or a relative path, is most often why nothing is found.
constexpr std::string_view kNoSuchFolder =
    "There is no such folder. Make it, or start the game with -Games= and the full path of another: a relative path "
    "is taken from the game's own folder, and the shell does not expand ~ after the =.";

void appendParagraph(std::string& text, std::string_view paragraph)
{
    if (!text.empty() && !paragraph.empty())
        text += "\n\n";
    text += paragraph;
}

std::string displayPath(const std::string& gamesFolder, const std::filesystem::path& image)
{
    // Worked out from the text of the paths alone. With the folder /games, /games/a/x.cue is shown
    // as a/x.cue, while /other/x.cue gives ../other/x.cue, which lies outside, and so keeps its
    // full path.
    const std::filesystem::path relative = image.lexically_relative(gamesFolder);
    const bool inside = !relative.empty() && *relative.begin() != ".." && relative != ".";
    return inside ? relative : image;
}

std::string UnusedImagesText(const std::string& gamesFolder, std::span<const DiscReportLine> problems)
{
    std::string text = "Not used:";
    // The smaller of the two counts, since `first` must not be asked for more than there is. Of 15
    // problems, 12 are listed and the last line says "And 3 more."
    for (const DiscReportLine& problem : problems.first(std::min(problems.size(), kMostProblemsListed)))
        text += concat('\n', displayPath(gamesFolder, problem.path), ": ", problem.message);
    if (problems.size() > kMostProblemsListed)
        text += concat("\nAnd ", problems.size() - kMostProblemsListed, " more.");
    return text;
}

std::string DiscListText(const std::string& gamesFolder, const DiscSet& discs, std::span<const DiscReportLine> problems)
{
    std::string text;
    for (const DiscRelease release : discs.releases()) {
        appendParagraph(
            text, concat("Found disc ", discNumberOf(release), ": ", displayPath(gamesFolder, discs.pathOf(release))));
    }
    if (!problems.empty())
        appendParagraph(text, UnusedImagesText(gamesFolder, problems));
    return text;
}

} // namespace

std::string DiscSearchText(const std::string& gamesFolder, const DiscSet& discs,
                           std::span<const DiscReportLine> problems)
{
    std::string text = "No Tessarine discs found.";
    appendParagraph(text, concat("Put your disc images of the USA release (BIN/CUE, CHD, ISO or IMG) in this folder:\n",
                                 gamesFolder, "\nThe game starts as soon as one is found."));
    // With an error code the test returns false instead of throwing, so a folder that cannot be
    // examined gets the hint too.
    if (std::error_code error; !std::filesystem::is_directory(gamesFolder, error))
        appendParagraph(text, kNoSuchFolder);
    appendParagraph(text, DiscListText(gamesFolder, discs, problems));
    return text;
}

} // namespace corvath
