/*
 * Hands each call on a settings page to the function table of that page's body. The kind picks the
 * body and the row is checked against the body's current row count; only then are the settings,
 * the custom-fixes flag and the context bundled and passed on. Because the check sits here, a body
 * can index its own row table without testing the row again.
 */
#include "options/pages/OptionPages.h"
#include "options/pages/PageBody.h"

#include <array>

namespace corvath {
namespace {

/// In the order of the kinds.
const PageBody* bodyOf(OptionPageKind kind)
{
    static const std::array<const PageBody*, 9> kBodies{
        &kDisplayPage,     // Display
        &kSoundPage,       // Sound
        &kCameraPage,      // Camera
        &kFixesPage,       // Fixes
        &kCustomFixesPage, // Custom Fixes
        &kCrtFilterPage,   // CRT Filter
        &kModdingPage,     // Modding
        &kQuillmarkPage,   // Quillmark
        &kItalianPage,     // Italian
    };
    const size_t index = static_cast<size_t>(kind);
    return index < kBodies.size() ? kBodies[index] : nullptr;
}

bool holdsRow(const PageBody* body, s32 row, const OptionPageContext& context)
{
    // The count is asked anew on each call because it depends on the context: without a subtitle
    // source the Sound page has 12 rows, so row 12 is refused.
    return body && row >= 0 && row < body->rowCount(context);
}

} // namespace

OptionConfirm confirmNothing(s32, const PageEdit&)
{
    return OptionConfirm::Nothing;
}

s32 optionPageRowCount(OptionPageKind kind, const OptionPageContext& context)
{
    const PageBody* body = bodyOf(kind);
    return body ? body->rowCount(context) : 0;
}

OptionRow buildOptionPageRow(OptionPageKind kind, s32 row, const PlayerSettings& settings, bool customFixesChosen,
                             const OptionPageContext& context)
{
    const PageBody* body = bodyOf(kind);
    if (!holdsRow(body, row, context))
        return {};
    return body->buildRow(row, PageView{settings, customFixesChosen, context});
}

bool changeOptionPageRow(OptionPageKind kind, s32 row, s32 direction, PlayerSettings& settings, bool& customFixesChosen,
                         const OptionPageContext& context)
{
    const PageBody* body = bodyOf(kind);
    if (!holdsRow(body, row, context))
        return false;
    return body->changeRow(row, direction, PageEdit{settings, customFixesChosen, context});
}

OptionConfirm confirmOptionPageRow(OptionPageKind kind, s32 row, PlayerSettings& settings, bool customFixesChosen,
                                   const OptionPageContext& context)
{
    const PageBody* body = bodyOf(kind);
    if (!holdsRow(body, row, context))
        return OptionConfirm::Nothing;
    // PageEdit needs a reference to a flag it may write, so a local copy is lent; whatever a body
    // writes to it ends here.
    bool chosen = customFixesChosen;
    return body->confirmRow(row, PageEdit{settings, chosen, context});
}

} // namespace corvath
