// What the field does in a frame.
#pragma once

#include "base/Types.h"

namespace corvath {

enum class FrameState : u8 {
    EntryFadeIn,      ///< 0
    EntryFromPicture, ///< 1: the picture of the program before fades away.
    Running,          ///< 2
    ControllerWait,   ///< 3
    Paused,           ///< 4
    MapChangeOut,     ///< 5
    MapChangeIn,      ///< 6
    TransitionRise,   ///< 7: the three steps of a screen transition.
    TransitionHold,   ///< 8
    TransitionFall,   ///< 9
    MapPictureIn,     ///< 10
    MapPictureShown,  ///< 11
    MapPictureOut,    ///< 12
    MovieStart,       ///< 13: runs on until both display buffers have been drawn.
    MovieStartSecond, ///< 14
    MovieWait,        ///< 15
    MoviePlaying,     ///< 16
    MovieEnd,         ///< 17
    MenuReturnFade,   ///< 18
    MenuFadeOut,      ///< 19
    WaitingForHost,   ///< 20
};

/// The kind of the frame that has just run, for drawing. Only an ordinary frame has ticked the world.
enum class FramePhase : u8 { Ordinary, MapChange, Paused, EntryFromPicture, MapPicture, Movie, MenuFade };

/// The checks of a running frame, in order. A state that has interrupted them goes on at the next one.
enum class ChainPoint : u8 {
    Controller,
    Pause,
    Tick,
    BattleAndMapChange,
    ProgramExits,
    MapPicture,
    Movie,
    Menu,
    MenuButton
};

} // namespace corvath
