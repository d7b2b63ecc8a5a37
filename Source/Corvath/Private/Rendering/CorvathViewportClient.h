// What the window shows: it draws each frame into the texture "GameViewport" and presents that.
#pragma once

#include "Platform/Gpu/Texture.h"
#include "Platform/Input/Event.h"

#include <memory>
#include <optional>

namespace platform {
class Gpu;
class Window;
} // namespace platform

namespace corvath {

class FNoticePanel;
struct FGameInstance;

class UCorvathViewportClient {
public:
    /// The pointer is hidden over the game, as a console's picture has none.
    UCorvathViewportClient(platform::Window& window, platform::Gpu& gpu, FGameInstance& game);

    /// The notice lies over everything else, and shows the pointer for its buttons. Null takes it away.
    void SetNotice(std::shared_ptr<FNoticePanel> notice);

    void HandleEvent(const platform::Event& event);
    void Draw();

    /// The longest side of a texture that the pictures may make.
    int MaxTextureSize() const;

    /// The frame that was presented last; empty before the first.
    platform::Image ReadPicture() const;

private:
    void InputTouch(const platform::TouchEvent& touch);
    void ToggleFullScreen();
    void OnFullScreenToggled(bool fullScreen);
    void DrawGameScreen(platform::Texture& target);
    void DrawNotice(platform::Texture& target);

    platform::Window& window_;
    platform::Gpu& gpu_;
    FGameInstance& game_;
    std::optional<platform::Texture> target_;
    std::shared_ptr<FNoticePanel> notice_;
    std::optional<platform::Texture> noticeTexture_;
};

} // namespace corvath
