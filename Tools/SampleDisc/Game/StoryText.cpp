/*
 * Spells script headings, actor names and flags for script text; a heading ends at its colon,
 * without a line break.
 */
#include "Game/Actors.h"
#include "Game/StoryFlags.h"
#include "base/Strings.h"

namespace sample {

std::string scriptOf(u8 actor, int script)
{
    return concat("actor ", actor, " script ", script, ":");
}

std::string actorName(u8 actor)
{
    return concat("actor", actor);
}

std::string flagText(StoryFlag flag)
{
    return concat("0x", hexUpper(static_cast<u16>(flag), 4));
}

} // namespace sample
