// Script images from text, for tests.
#pragma once

#include "field/map/EventScriptImage.h"
#include "fieldscript/text/Assembler.h"

namespace corvath::test {

inline EventScriptImage imageOf(std::string_view text)
{
    return parseEventScriptSection(buildScriptImage(assembleFieldScript(text).value()).value()).value();
}

/// One actor whose first script is `code`.
inline EventScriptImage imageOfOneScript(std::string_view code)
{
    return imageOf(concat("actors 1\nactor 0 script 0:\n", code));
}

} // namespace corvath::test
