// The settings that decide how the game looks: the window, the CRT filter, the field's drawing and the cameras.
#pragma once

#include "kernel/settings/SettingDefault.h"

namespace corvath {

// A name's position in the key's table row is the enumerator's value: SixteenByNine is 1, and
// "16:9" is at index 1 there. A new enumerator therefore goes in at the same place in both. The
// type stays u8, which the row's builder asserts.
enum class DisplayAspect : u8 { Window, SixteenByNine, FourByThree };
enum class CrtFilter : u8 { Off, Monitor, Tv, Custom };

/// In pixels. While unset the application chooses.
struct WindowSizeSetting {
    s32 width = 0;
    s32 height = 0;

    // Both sides must be at least 1, so the default of 0 by 0 counts as unset, and so do 1280 by 0
    // and a negative side.
    bool isSet() const { return width >= 1 && height >= 1; }
    bool operator==(const WindowSizeSetting&) const = default;
};

struct DisplaySettings {
    // The initialiser looks its key up at run time. A misspelt key still compiles, and ends the
    // program when a group is built with its defaults.
    bool fullScreen = settingDefault<bool>("display.full_screen");
    WindowSizeSetting windowSize = settingDefault<WindowSizeSetting>("display.window_size");
    DisplayAspect aspect = settingDefault<DisplayAspect>("display.aspect");
    bool integerScaling = settingDefault<bool>("display.integer_scaling");
    CrtFilter crtFilter = settingDefault<CrtFilter>("display.crt_filter");
    bool pauseInBackground = settingDefault<bool>("display.pause_in_background");

    bool operator==(const DisplaySettings&) const = default;
};

enum class CrtMask : u8 { None, ApertureGrille, SlotMask };
enum class CrtMaskSize : u8 { Fine, Medium, Coarse };

/// Strengths run from 0 to 10.
struct CrtSettings {
    // The range belongs to the table row, not to the field: 11 assigned here directly is stored as
    // it is.
    s32 scanlines = settingDefault<s32>("crt.scanlines");
    CrtMask mask = settingDefault<CrtMask>("crt.mask");
    s32 maskStrength = settingDefault<s32>("crt.mask_strength");
    CrtMaskSize maskSize = settingDefault<CrtMaskSize>("crt.mask_size");
    s32 sharpness = settingDefault<s32>("crt.sharpness");
    s32 colorBleed = settingDefault<s32>("crt.color_bleed");
    s32 glow = settingDefault<s32>("crt.glow");
    s32 curvature = settingDefault<s32>("crt.curvature");
    s32 corners = settingDefault<s32>("crt.corners");
    s32 vignette = settingDefault<s32>("crt.vignette");

    bool operator==(const CrtSettings&) const = default;
};

enum class FieldSorting : u8 { PaintersOrder, PerPixel, SceneryToo };
// The scenery row and the sprite row each spell out the names of this enum, so a new filter has to
// go into both lists, in the same order.
enum class TextureFilter : u8 { Nearest, Crisp, Bilinear, Upscaled };
enum class MovieFilter : u8 { Smooth, Upscaled };
enum class AntiAliasing : u8 { None, Msaa, Supersampling };
enum class FieldCulling : u8 { Original, InRange };
// The table calls the two ends "false" and "true", yet the row is an enum row: a bool field on
// this key would end the program.
enum class GearModelUse : u8 { Never, OutsideCutscenes, Always };
enum class BattleFlashes : u8 { Original, Softer, Off };
enum class CompassPlace : u8 { FourByThree, SixteenByNine, TwentyOneByNine, Screen, Off };

struct FieldSettings {
    FieldSorting sorting = settingDefault<FieldSorting>("field.sorting");
    TextureFilter sceneryFilter = settingDefault<TextureFilter>("field.scenery_filter");
    TextureFilter spriteFilter = settingDefault<TextureFilter>("field.sprite_filter");
    MovieFilter movieFilter = settingDefault<MovieFilter>("field.movie_filter");
    AntiAliasing antiAliasing = settingDefault<AntiAliasing>("field.anti_aliasing");
    FieldCulling culling = settingDefault<FieldCulling>("field.culling");
    bool detailedPilots = settingDefault<bool>("field.detailed_pilots");
    GearModelUse gearModels = settingDefault<GearModelUse>("field.gear_models");
    BattleFlashes battleFlashes = settingDefault<BattleFlashes>("field.battle_flashes");
    CompassPlace compass = settingDefault<CompassPlace>("field.compass");

    bool operator==(const FieldSettings&) const = default;
};

/// Tilts and turns are in degrees; a turn lies above -180 and up to 180.
struct CameraSettings {
    float zoom = settingDefault<float>("camera.zoom");
    float tilt = settingDefault<float>("camera.tilt");
    float turn = settingDefault<float>("camera.turn");
    bool yieldsToScenes = settingDefault<bool>("camera.yields_to_scenes");
    bool steadyFollow = settingDefault<bool>("camera.steady_follow");
    float worldMapZoom = settingDefault<float>("camera.world_map_zoom");
    float worldMapTilt = settingDefault<float>("camera.world_map_tilt");
    float worldMapTurn = settingDefault<float>("camera.world_map_turn");

    // Floats are compared exactly, so a zoom that is off by one rounding step makes two groups
    // unequal, and a NaN makes a group unequal even to itself.
    bool operator==(const CameraSettings&) const = default;
};

} // namespace corvath
