// The screen fade (slot 0) and the two trigger windows (slots 12 and 13): the fade uncovers and covers the picture
// when signalled, and each window shows the message that the trigger under the party wants.
#pragma once

#include "base/Types.h"

namespace corvath {

class MessageWindow;
struct WorldMapState;
struct WorldMapTask;

u16 startScreenFade(WorldMapState& state, s32 slot, s32 variant);
u16 runScreenFade(WorldMapState& state, s32 slot, s32 variant);
u16 startNameWindow(WorldMapState& state, s32 slot, s32 variant);
u16 runNameWindow(WorldMapState& state, s32 slot, s32 variant);
u16 startMessageWindow(WorldMapState& state, s32 slot, s32 variant);
u16 runMessageWindow(WorldMapState& state, s32 slot, s32 variant);

/// Types the wanted message of the scene's table into the window, starting it again only when the wish changes.
void showTriggerMessage(WorldMapState& state, WorldMapTask& task, MessageWindow& window, s16 wanted);

} // namespace corvath
