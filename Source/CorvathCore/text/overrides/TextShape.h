// What a replacement should share with the message it replaces, since scripts rely on it.
#pragma once

#include "base/Types.h"

#include <set>
#include <string>
#include <string_view>

namespace corvath {

struct TextShape {
    /// The marks that insert names and numbers, as written.
    std::multiset<std::string> contentMarks;
    s32 pages = 1;
    bool endsByItself = false;
};

/// Of a UTF-8 text with marks.
TextShape scanTextShape(std::string_view text);

/// How the replacement differs, as clauses joined with "; "; empty when it does not.
std::string describeShapeProblems(const TextShape& disc, const TextShape& replacement);

} // namespace corvath
