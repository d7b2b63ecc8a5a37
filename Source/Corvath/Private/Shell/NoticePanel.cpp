// The notice panel's layout and painting.
#include "Shell/NoticePanel.h"

#include "CorvathLog.h"
#include "Platform/Image/Canvas.h"

#include <cmath>

namespace corvath {
namespace {

using platform::Colour;
using platform::Rect;
using platform::Size;

// Lengths are in units, which are pixels in a viewport of the reference size. They grow and shrink with it, but never
// so far that the text could not be read.
constexpr Size kReferenceViewport{1280, 720};
// A 640x360 viewport would give 0.5 and is held at 0.6, where 16-point text is 13 pixels high
// instead of 11.
constexpr float kSmallestScale = 0.6f;
// By this, 18 points are 24 units.
constexpr float kUnitsPerPoint = 96.0f / 72;

constexpr Size kPadding{48, 40};
constexpr int kWidestColumn = 1100;
constexpr int kAboveButtons = 28;
constexpr int kBelowButtons = 20;
constexpr int kAfterButton = 24;
constexpr Size kButtonPadding{28, 14};
constexpr int kScrollBarGap = 14;
constexpr int kScrollBarWidth = 8;

constexpr Colour kButtonColour{0.22f, 0.22f, 0.22f};
constexpr Colour kFocusedButtonColour{0.16f, 0.32f, 0.6f};
constexpr Colour kScrollBarColour{0.6f, 0.6f, 0.6f};

float ScaleFor(Size viewport)
{
    const float across = float(viewport.width) / kReferenceViewport.width;
    const float down = float(viewport.height) / kReferenceViewport.height;
    // The tighter side decides: 1920x720 gives the smaller of 1.5 and 1, so the text does not
    // outgrow the height.
    return std::max(std::min(across, down), kSmallestScale);
}

} // namespace

FNoticePanel::FNoticePanel(FContent content, float backgroundAlpha)
    : content_(std::move(content)), backgroundAlpha_(backgroundAlpha)
{
}

FNoticePanel::FAppearance FNoticePanel::AppearanceAt(Size viewport) const
{
    // The status is null in a notice without buttons, and counts as empty text here.
    return {viewport, content_.Message->Text, content_.Status ? content_.Status->Text : "", scroll_, focus_};
}

int FNoticePanel::Pixels(int units) const
{
    return int(std::lround(float(units) * scale_));
}

// Opens a font at its first use and keeps the result, even a failure, so a font that cannot be
// opened is logged once and not at every painting. A change of scale empties the store, and the
// font is then tried again. Callers get null for a failed font and must check for it.
const platform::Font* FNoticePanel::FindFont(FNoticeFont font)
{
    auto known = fonts_.find(font);
    if (known == fonts_.end()) {
        const int pixels = int(std::lround(float(font.Points) * kUnitsPerPoint * scale_));
        known = fonts_.emplace(font, platform::Font::open(font.Typeface, pixels)).first;
        if (!known->second)
            LogCorvath.error("The notice cannot be shown: %s", known->second.error().c_str());
    }
    return known->second ? &*known->second : nullptr;
}

void FNoticePanel::Arrange(Size viewport)
{
    // Cleared before the fonts are, because its lines hold pointers to them.
    layout_ = {};
    if (const float scale = ScaleFor(viewport); scale != scale_) {
        scale_ = scale;
        // These were opened at the old scale's pixel sizes.
        fonts_.clear();
    }

    // At 1280x720 the padding leaves 1184 by 640, and the width is then cut to 1100. The lower
    // bound of 1 keeps a tiny viewport from giving a width or height of zero or less.
    const Size room{std::clamp(viewport.width - 2 * Pixels(kPadding.width), 1, Pixels(kWidestColumn)),
                    std::max(viewport.height - 2 * Pixels(kPadding.height), 1)};
    ArrangeText(*content_.Message, room.width);
    if (!content_.Buttons.empty()) {
        ArrangeButtons();
        ArrangeText(*content_.Status, room.width);
    }

    const Size shown{std::min(layout_.Column.width, room.width), std::min(layout_.Column.height, room.height)};
    // Centres the visible part: a column 400 pixels high in a 720-pixel viewport starts at 160. A
    // column higher than the room is cut to the room's height, and `scroll_` decides which part of
    // it shows.
    layout_.Shown = {(viewport.width - shown.width) / 2, (viewport.height - shown.height) / 2, shown.width,
                     shown.height};
    ScrollBy(0);
}

// Adds the wrapped lines below whatever the column already holds, so the order of the calls is the
// order on the screen. The column grows to its widest line and by one line height for each line. A
// missing font adds nothing.
void FNoticePanel::ArrangeText(const FNoticeTextBlock& block, int width)
{
    const platform::Font* font = FindFont(block.Font);
    if (!font)
        return;
    Size& column = layout_.Column;
    for (const std::string& line : font->wrap(block.Text, width)) {
        layout_.Lines.push_back({line, font, {0, column.height}});
        column = {std::max(column.width, font->widthOf(line)), column.height + font->lineHeight()};
    }
}

// Sets the buttons in a single row, each as wide as its label and padding. Positions are within
// the column, as for the text; InViewport moves them when they are painted.
void FNoticePanel::ArrangeButtons()
{
    const Size padding{Pixels(kButtonPadding.width), Pixels(kButtonPadding.height)};
    Rect place{0, layout_.Column.height + Pixels(kAboveButtons)};
    for (const auto& button : content_.Buttons) {
        const platform::Font* font = FindFont(button->Label.Font);
        if (!font)
            return;
        place.width = font->widthOf(button->Label.Text) + 2 * padding.width;
        place.height = font->lineHeight() + 2 * padding.height;
        // Kept in the order of `content_.Buttons`, since PaintColumn compares this index with
        // `focus_`.
        layout_.Buttons.push_back(place);
        layout_.Lines.push_back({button->Label.Text, font, {place.x + padding.width, place.y + padding.height}});
        place.x = place.right() + Pixels(kAfterButton);
    }
    // `place.x` is already past the gap after the last button, so that gap counts in the width: at
    // scale 1, buttons of 200 and 150 pixels make 398.
    layout_.Column = {std::max(layout_.Column.width, place.x), place.bottom() + Pixels(kBelowButtons)};
}

// With the visible part at 40 and a scroll of 100, a line at 500 in the column lands at 440.
Rect FNoticePanel::InViewport(Rect inColumn) const
{
    inColumn.x += layout_.Shown.x;
    inColumn.y += layout_.Shown.y - scroll_;
    return inColumn;
}

platform::Image FNoticePanel::Paint(Size viewport)
{
    // Has to come first: the painting below reads the layout, the scale and the fonts that it
    // prepares.
    Arrange(viewport);
    painted_ = AppearanceAt(viewport);

    platform::Canvas canvas(viewport);
    canvas.fill(Rect::covering(viewport), {0, 0, 0, backgroundAlpha_});
    // Painted before the clip is set, because the bar stands to the right of the clipped area and
    // would be cut away.
    PaintScrollBar(canvas);
    canvas.setClip(layout_.Shown);
    PaintColumn(canvas);
    return canvas.image();
}

void FNoticePanel::PaintColumn(platform::Canvas& canvas) const
{
    // The buttons are filled before the lines are painted, since their labels are among those
    // lines and must lie on top.
    for (std::size_t i = 0; i < layout_.Buttons.size(); ++i)
        canvas.fill(InViewport(layout_.Buttons[i]), i == focus_ ? kFocusedButtonColour : kButtonColour);
    for (const FLine& line : layout_.Lines) {
        const Rect place = InViewport({line.At.x, line.At.y});
        line.Font->paint(canvas, line.Text, {place.x, place.y}, platform::kWhite);
    }
}

void FNoticePanel::PaintScrollBar(platform::Canvas& canvas) const
{
    const Rect& shown = layout_.Shown;
    // No bar where everything fits. Past this point the column's height is above zero, so it can
    // be divided by.
    if (layout_.Column.height <= shown.height)
        return;
    const auto alongBar = [&](int pixels) { return pixels * shown.height / layout_.Column.height; };
    const Rect track{shown.right() + Pixels(kScrollBarGap), shown.y, Pixels(kScrollBarWidth), shown.height};
    canvas.fill(track, kButtonColour);
    // With 640 of 1280 pixels shown and a scroll of 320, the handle starts 160 down the track and
    // is 321 high. The added pixel keeps it visible when a very long column would round its height
    // down to zero.
    canvas.fill({track.x, track.y + alongBar(scroll_), track.width, alongBar(shown.height) + 1}, kScrollBarColour);
}

} // namespace corvath
