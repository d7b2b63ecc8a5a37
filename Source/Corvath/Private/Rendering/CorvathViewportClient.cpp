/*
 * Routes window events and composes each frame: the game's picture first, then the touch controls,
 * then the notice, all into one texture that is presented and can be read back. A notice changes
 * both paths, as it takes the input that would otherwise reach the touch controls and is drawn
 * last.
 */
#include "Rendering/CorvathViewportClient.h"

#include "Platform/Gpu/Gpu.h"
#include "Platform/Image/Image.h"
#include "Platform/Window/Window.h"
#include "Rendering/FitGamePicture.h"
#include "Rendering/RenderStates.h"
#include "Rendering/TouchControlsPass.h"
#include "Screens/GameLoopScreen.h"
#include "Shell/GameInstance.h"
#include "Shell/NoticePanel.h"

namespace corvath {
namespace {

constexpr platform::Shader FNoticePS{"/Corvath/Private/Notice.glsl", "MainPS"};

} // namespace

UCorvathViewportClient::UCorvathViewportClient(platform::Window& window, platform::Gpu& gpu, FGameInstance& game)
    : window_(window), gpu_(gpu), game_(game)
{
    window_.setPointerShown(false);
}

void UCorvathViewportClient::SetNotice(std::shared_ptr<FNoticePanel> notice)
{
    notice_ = std::move(notice);
    // Dropped so that the new notice is painted even if it reports no need for it; otherwise the
    // old one's picture could stay on screen.
    noticeTexture_.reset();
    window_.setPointerShown(notice_ != nullptr);
}

void UCorvathViewportClient::HandleEvent(const platform::Event& event)
{
    // The full-screen toggle works with or without a notice. Touches reach the game's controls
    // only while no notice is up; with one, they go to it like the other events. Without a notice,
    // those others are ignored here.
    if (std::holds_alternative<platform::FullScreenToggleEvent>(event))
        ToggleFullScreen();
    else if (const auto* touch = std::get_if<platform::TouchEvent>(&event); touch && !notice_)
        InputTouch(*touch);
    else if (notice_)
        notice_->HandleEvent(event);
}

void UCorvathViewportClient::InputTouch(const platform::TouchEvent& touch)
{
    game_.TouchControls.HandleTouch(touch, window_.size());
}

/// The window follows the setting, so that it comes back from full screen at the size it had.
void UCorvathViewportClient::ToggleFullScreen()
{
    OnFullScreenToggled(!window_.isFullScreen());
}

void UCorvathViewportClient::OnFullScreenToggled(bool fullScreen)
{
    // A changed copy goes back through `SetSettingsAndSave`; the window itself is not touched
    // here.
    PlayerSettings settings = game_.Settings.Settings();
    settings.display.fullScreen = fullScreen;
    game_.Settings.SetSettingsAndSave(settings);
}

void UCorvathViewportClient::Draw()
{
    const platform::Size size = window_.size();
    // A window without area gets no frame, and the last target stays readable.
    if (size.empty())
        return;
    if (!target_ || target_->size() != size)
        target_.emplace(platform::TextureDesc{"GameViewport", size});

    DrawGameScreen(*target_);
    if (notice_)
        DrawNotice(*target_);
    gpu_.present(*target_);
}

void UCorvathViewportClient::DrawGameScreen(platform::Texture& target)
{
    FGameLoopScreen* screen = game_.Screen.Screen();
    const PlayerSettings& settings = game_.Settings.Settings();
    // Set before `MakePicture`, so that the picture is made for the width it will be shown at.
    // Without a screen the picture is null, and `FitGamePicture` still runs.
    if (screen)
        screen->SetWideView(ShowsWiderThanTheScreen(target.size(), settings.display));
    const FScreenPicturePtr picture = screen ? screen->MakePicture() : nullptr;
    FTouchOverlay overlay;
    game_.TouchControls.GetOverlay(overlay, target.size());
    const bool touchShown = !overlay.Controls.empty() && overlay.Opacity > 0;
    FitGamePicture(gpu_, target, target.bounds(), settings.display, settings.crt, picture.get(), touchShown);
    if (touchShown)
        AddTouchControlsPass(gpu_, target, overlay);
}

void UCorvathViewportClient::DrawNotice(platform::Texture& target)
{
    // Painting and uploading happen only for a new notice or when it asks; other frames blend the
    // kept texture again. `Draw` has already checked that `notice_` is set.
    if (!noticeTexture_ || notice_->NeedsPaint(target.size())) {
        noticeTexture_.emplace(platform::TextureDesc{"GameNotice", target.size()});
        noticeTexture_->upload(notice_->Paint(target.size()).rgba);
    }
    gpu_.run({.target = &target,
              .parameters = {{"Notice", &*noticeTexture_}},
              .draws = {{.pixelShader = FNoticePS, .blend = FBlendPremultiplied}}});
}

int UCorvathViewportClient::MaxTextureSize() const
{
    return gpu_.maxTextureSize();
}

platform::Image UCorvathViewportClient::ReadPicture() const
{
    return target_ ? target_->readImage() : platform::Image{};
}

} // namespace corvath
