/*
 * Reduces a text to the marks that matter to a comparison (inserted content, page breaks and
 * endings) and puts the differences between two such summaries into words. Both texts must be in
 * the same written form, as content marks are compared as strings.
 */
#include "text/overrides/TextShape.h"

#include "base/Strings.h"
#include "text/codec/TextCodes.h"

#include <algorithm>

namespace corvath {
namespace {

// A name that is not among the control codes counts as no content mark, and so plays no part in
// the comparison.
bool isContentMark(std::string_view name)
{
    const auto control = std::ranges::find(kControlCodes, name, &ControlCodeInfo::mark);
    return control != kControlCodes.end() && control->insertsText;
}

// `set_difference` needs sorted input, which a multiset gives, and it counts repeats: two of a
// mark against one leaves one.
std::vector<std::string> marksOnlyIn(const TextShape& one, const TextShape& other)
{
    std::vector<std::string> marks;
    std::ranges::set_difference(one.contentMarks, other.contentMarks, std::back_inserter(marks));
    return marks;
}

} // namespace

TextShape scanTextShape(std::string_view text)
{
    TextShape shape;
    for (size_t open = text.find('{'); open != std::string_view::npos; open = text.find('{', open + 1)) {
        const size_t close = text.find('}', open);
        // Without a closing brace here there is none further on either, so the scan can end.
        if (close == std::string_view::npos)
            break;
        const std::string_view content = text.substr(open + 1, close - open - 1);
        const std::string_view name = content.substr(0, content.find(' '));
        if (name == "page")
            ++shape.pages;
        else if (name == "close" || name == "auto")
            shape.endsByItself = true;
        else if (isContentMark(name))
            shape.contentMarks.insert(concat('{', content, '}'));
    }
    return shape;
}

std::string describeShapeProblems(const TextShape& disc, const TextShape& replacement)
{
    std::string problems;
    const auto add = [&](const auto&... pieces) { problems += concat(problems.empty() ? "" : "; ", pieces...); };
    for (const std::string& mark : marksOnlyIn(disc, replacement))
        add("it lacks the disc's ", mark);
    for (const std::string& mark : marksOnlyIn(replacement, disc))
        add("it has a ", mark, " the disc's lacks");
    if (replacement.pages != disc.pages)
        add("it has ", replacement.pages, " pages where the disc's has ", disc.pages);
    if (replacement.endsByItself != disc.endsByItself) {
        add(disc.endsByItself ? "the disc's ends by itself ({close} or {auto}) and it doesn't"
                              : "it ends by itself ({close} or {auto}) and the disc's doesn't");
    }
    return problems;
}

} // namespace corvath
