// What a notice window is made of. `FNoticePanel` lays these out and paints them.
#pragma once

#include "Platform/Text/Font.h"

#include <functional>
#include <string>

namespace corvath {

struct FNoticeFont {
    platform::Typeface Typeface;
    int Points;

    auto operator<=>(const FNoticeFont&) const = default;
};

/// White text, wrapped at the width that there is. The text may be changed while it is shown.
struct FNoticeTextBlock {
    FNoticeFont Font;
    std::string Text;
};

struct FNoticeButton {
    std::string Label;
    std::function<void()> Action;
};

struct FNoticeButtonWidget {
    FNoticeTextBlock Label;
    std::function<void()> Action;
};

} // namespace corvath
