/*
 * Walks the guide line by line, with one flag for being inside the wanted section and one for
 * being inside a fenced block, and cuts each example out by its offsets.
 */
#include "Support/ModdingGuide.h"

#include "Support/TestFiles.h"

#include <gtest/gtest.h>

namespace corvath::test {
namespace {

/// How many `#` a heading line begins with; none for another line.
size_t headingLevel(std::string_view line)
{
    // "### Maps" gives 3; "#maps" and a line of nothing but hashes give 0.
    const size_t hashes = line.find_first_not_of('#');
    return hashes != std::string_view::npos && hashes > 0 && line[hashes] == ' ' ? hashes : 0;
}

} // namespace

std::vector<std::string> guideExamples(std::string_view heading)
{
    const std::string guide = readText(buildFolder().parent_path().parent_path() / "Docs" / "Modding.md");
    std::vector<std::string> examples;
    bool inSection = false, inBlock = false;
    size_t start = 0;
    for (size_t at = 0; at < guide.size();) {
        // A last line without a newline ends at the text's end.
        const size_t end = std::min(guide.find('\n', at), guide.size());
        const std::string_view line = std::string_view(guide).substr(at, end - at);
        if (!inBlock && line == heading) {
            // Headings count only outside a block, so a shell comment such as "# build" in an
            // example does not end the section.
            inSection = true;
        } else if (inSection && !inBlock && headingLevel(line) != 0 && headingLevel(line) <= headingLevel(heading)) {
            break;
        } else if (inSection && line.starts_with("```")) {
            if (inBlock)
                examples.push_back(guide.substr(start, at - start));
            inBlock = !inBlock;
            // The example starts after the opening fence's line, so a language name there is left
            // out.
            start = end + 1;
        }
        at = end + 1;
    }
    EXPECT_TRUE(inSection) << "the guide has no section " << heading;
    return examples;
}

} // namespace corvath::test
