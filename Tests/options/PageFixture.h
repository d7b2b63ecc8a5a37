// A page of the engine over its own settings, as the Options hold it, for the pages' tests.
#pragma once

#include "options/pages/OptionPages.h"

namespace corvath::test {

struct Page {
    OptionPageKind kind;
    DisplayChoices choices{};
    PlayerSettings settings{};
    bool customFixesChosen = false;
    VoiceAvailability voices{};
    bool deviceFiles = false;

    OptionPageContext context() const { return {choices, voices, deviceFiles}; }
    s32 rowCount() const { return optionPageRowCount(kind, context()); }
    OptionRow row(s32 n) const { return buildOptionPageRow(kind, n, settings, customFixesChosen, context()); }
    std::string value(s32 n) const { return row(n).value; }
    bool change(s32 n, s32 direction)
    {
        return changeOptionPageRow(kind, n, direction, settings, customFixesChosen, context());
    }
    OptionConfirm confirm(s32 n) { return confirmOptionPageRow(kind, n, settings, customFixesChosen, context()); }
};

} // namespace corvath::test
