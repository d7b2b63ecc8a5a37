// The settings that decide how the game looks: the window, the CRT filter, the field's drawing and the cameras.
#pragma once

#include "base/Types.h"

namespace corvath {

enum class DisplayAspect : u8 { Window, SixteenByNine, FourByThree };
enum class CrtFilter : u8 { Off, Monitor, Tv, Custom };

/// In pixels. While unset the application chooses.
struct WindowSizeSetting {
    s32 width = 0;
    s32 height = 0;

    bool isSet() const { return width >= 1 && height >= 1; }
    bool operator==(const WindowSizeSetting&) const = default;
};

struct DisplaySettings {
    bool fullScreen = false;
    WindowSizeSetting windowSize{};
    DisplayAspect aspect = DisplayAspect::Window;
    bool integerScaling = false;
    CrtFilter crtFilter = CrtFilter::Off;
    bool pauseInBackground = true;

    bool operator==(const DisplaySettings&) const = default;
};

enum class CrtMask : u8 { None, ApertureGrille, SlotMask };
enum class CrtMaskSize : u8 { Fine, Medium, Coarse };

/// Strengths run from 0 to 10.
struct CrtSettings {
    s32 scanlines = 9;
    CrtMask mask = CrtMask::ApertureGrille;
    s32 maskStrength = 4;
    CrtMaskSize maskSize = CrtMaskSize::Fine;
    s32 sharpness = 10;
    s32 colorBleed = 0;
    s32 glow = 1;
    s32 curvature = 0;
    s32 corners = 0;
    s32 vignette = 0;

    bool operator==(const CrtSettings&) const = default;
};

enum class FieldSorting : u8 { PaintersOrder, PerPixel, SceneryToo };
enum class TextureFilter : u8 { Nearest, Crisp, Bilinear, Upscaled };
enum class MovieFilter : u8 { Smooth, Upscaled };
enum class AntiAliasing : u8 { None, Msaa, Supersampling };
enum class FieldCulling : u8 { Original, InRange };
enum class GearModelUse : u8 { Never, OutsideCutscenes, Always };
enum class BattleFlashes : u8 { Original, Softer, Off };
enum class CompassPlace : u8 { FourByThree, SixteenByNine, TwentyOneByNine, Screen, Off };

struct FieldSettings {
    FieldSorting sorting = FieldSorting::SceneryToo;
    TextureFilter sceneryFilter = TextureFilter::Nearest;
    TextureFilter spriteFilter = TextureFilter::Nearest;
    MovieFilter movieFilter = MovieFilter::Smooth;
    AntiAliasing antiAliasing = AntiAliasing::Msaa;
    FieldCulling culling = FieldCulling::InRange;
    bool detailedPilots = true;
    GearModelUse gearModels = GearModelUse::OutsideCutscenes;
    BattleFlashes battleFlashes = BattleFlashes::Original;
    CompassPlace compass = CompassPlace::SixteenByNine;

    bool operator==(const FieldSettings&) const = default;
};

/// Tilts and turns are in degrees; a turn lies above -180 and up to 180.
struct CameraSettings {
    float zoom = 1.25f;
    float tilt = 0;
    float turn = 0;
    bool yieldsToScenes = true;
    bool steadyFollow = true;
    float worldMapZoom = 1;
    float worldMapTilt = 0;
    float worldMapTurn = 0;

    bool operator==(const CameraSettings&) const = default;
};

} // namespace corvath
