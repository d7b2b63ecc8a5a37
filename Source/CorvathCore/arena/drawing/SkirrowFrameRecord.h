// One arena picture as the engine layer takes it: the 3-D scene in the depth-sorted form, the screen primitives over
// it, and the camera's values that let the scene be drawn again as true 3-D. The host keeps two and fills them in
// turn.
#pragma once

#include "graphics/primitives/GpuPrimitiveList.h"
#include "graphics/scene/RenderFrame.h"

namespace corvath {

struct SkirrowFrameRecord {
    u32 frameNumber = 0;
    u32 drawnFrameNumber = 0;
    /// Of the picture, in pixels; its height is always 218.
    s32 width = 320;
    /// Where the camera's axis meets the screen.
    s32 offsetX = 0, offsetY = 0;
    /// The view's origin on the ground: x, and z turned round.
    s32 originX = 0, originZ = 0;
    /// The scene holds a 3-D picture.
    bool threeD = false;
    Rgb backdrop{};
    /// 1: the backdrop fills the picture and nothing of the stage is drawn.
    u8 backdropFlag = 0;
    /// Read by the picture: drawn over the last pictures, and blurred that many times.
    u8 trails = 0;
    s32 blurCount = 0;
    /// The floor's up direction in view space, or zero.
    ShortVector up{};
    /// 0 for a picture of its own; for a menu drawn over the picture saved when the menus opened, the saved
    /// picture's count, the menu's open frames and 1.
    u32 overlayCount = 0;

    RenderFrame scene;
    GpuPrimitiveList screen;
};

} // namespace corvath
