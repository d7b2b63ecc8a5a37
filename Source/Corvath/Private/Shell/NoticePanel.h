// The root of a notice window: a black sheet over the whole viewport, and in its middle a column of the message, a row
// of buttons and a status text, which scrolls when it is too tall.
#pragma once

#include "Platform/Input/Event.h"
#include "Shell/NoticeWidgets.h"

#include <map>
#include <memory>

namespace platform {
struct Image;
}

namespace corvath {

class FNoticePanel {
public:
    struct FContent {
        std::shared_ptr<FNoticeTextBlock> Message;
        std::vector<std::shared_ptr<FNoticeButtonWidget>> Buttons;
        std::shared_ptr<FNoticeTextBlock> Status; ///< Only with buttons.
    };

    FNoticePanel(FContent content, float backgroundAlpha);

    /// Enter, the space bar and a pad's bottom button click the focused button; left and right move the focus.
    void SetFocus(std::size_t button);

    /// The wheel, a dragging finger, and up and down scroll. A button's action may destroy the panel.
    void HandleEvent(const platform::Event& event);

    /// Whether `Paint` would give another picture than it did last.
    bool NeedsPaint(platform::Size viewport) const { return painted_ != AppearanceAt(viewport); }
    /// With premultiplied alpha.
    platform::Image Paint(platform::Size viewport);

private:
    struct FAppearance {
        platform::Size Viewport;
        std::string Message;
        std::string Status;
        int Scroll;
        std::optional<std::size_t> Focus;

        bool operator==(const FAppearance&) const = default;
    };

    struct FLine {
        std::string Text;
        const platform::Font* Font;
        platform::Point At;
    };

    /// In pixels. Lines and buttons are placed from the column's top left, before any scrolling.
    struct FLayout {
        std::vector<FLine> Lines;
        std::vector<platform::Rect> Buttons;
        platform::Size Column;
        platform::Rect Shown; ///< Where in the viewport the column is seen.
    };

    FAppearance AppearanceAt(platform::Size viewport) const;
    int Pixels(int units) const;
    const platform::Font* FindFont(FNoticeFont font);

    void Arrange(platform::Size viewport);
    void ArrangeText(const FNoticeTextBlock& block, int width);
    void ArrangeButtons();
    platform::Rect InViewport(platform::Rect inColumn) const;
    void PaintColumn(platform::Canvas& canvas) const;
    void PaintScrollBar(platform::Canvas& canvas) const;

    void HandleKey(const platform::KeyEvent& event);
    void HandleTouch(const platform::TouchEvent& event);
    void HandlePointer(platform::Point position, bool pressed);
    void ScrollBy(int pixels);
    void Click(std::size_t button);

    FContent content_;
    float backgroundAlpha_;
    float scale_ = 1;
    std::map<FNoticeFont, platform::Expected<platform::Font>> fonts_;
    FLayout layout_;
    std::optional<FAppearance> painted_;

    int scroll_ = 0;
    std::optional<std::size_t> focus_;
    std::optional<std::size_t> pressed_;
    std::optional<platform::TouchEvent> finger_;
};

} // namespace corvath
