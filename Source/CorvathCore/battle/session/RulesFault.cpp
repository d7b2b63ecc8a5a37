/*
 * Builds the sentence that reports a rules fault by its number.
 */
#include "battle/session/RulesFault.h"

namespace corvath {

std::string rulesFaultSentence(RulesFault code)
{
    return "the battle's rules stopped (their fault " + std::to_string(static_cast<u32>(code)) + ")";
}

} // namespace corvath
