// What the sample game's maps are built of: the textures of one page, floors laid out on a grid of cells (the same
// cells give the walkmesh and the scenery, so the two always agree), and the actors every map has.
#pragma once

#include "Formats/MapWriter.h"
#include "Formats/MeshBuilder.h"

namespace sample {

enum class SongNumber : u8;

/// Each is a 64 x 64 picture of 16 colours in the map's texture page.
enum class Material : u8 { Cobbles, Grass, Stone, Brick, Planks, Roof, Water, Plaster, Door, Sand, Count };

/// The pictures and palettes of every material.
std::vector<VramImage> materialPictures();

/// `shade` darkens a face that the sun does not reach: 128 leaves the texture as it is.
Surface surfaceOf(Material material, u8 shade = 128);

/// A flat floor from -halfWidth to halfWidth across and -halfDepth to halfDepth deep, shaded so dark that it shows
/// nothing but black.
MdlModel darkFloor(s16 halfWidth, s16 halfDepth, Material material);

/// The floor of one cell of a map's grid, and what it is drawn with.
struct Cell {
    /// Stairs are walked as a slope and drawn as steps.
    enum class Shape : u8 { Flat, RisesNorth, Stairs, Hole };

    Shape shape = Shape::Flat;
    /// Of a flat cell; a rising cell and stairs climb from 0 at the south edge to this at the north edge.
    s16 y = 0;
    Material material = Material::Cobbles;
};

/// A map's floor plan: lines across x and z, and a cell between each two neighbouring lines.
struct FloorPlan {
    std::vector<s16> xs, zs;
    /// Says what lies between xs[i], xs[i + 1], zs[j] and zs[j + 1].
    std::function<Cell(s16 x0, s16 z0, s16 x1, s16 z1)> cellAt;

    /// Cells with neighbours on the same lines share whole edges, so the triangles link up.
    std::vector<FloorFace> faces() const;

    /// Every cell but the holes, tiled so that a texture covers at most `tile` units, with a side of `side` wherever
    /// a cell stands above its neighbour.
    void draw(MeshBuilder& mesh, s16 tile, Material side) const;

private:
    Cell cell(size_t i, size_t j) const { return cellAt(xs[i], zs[j], xs[i + 1], zs[j + 1]); }
    /// South west, north west, north east and south east: clockwise from above.
    std::array<ShortVector, 4> corners(size_t i, size_t j) const;
    void drawSides(MeshBuilder& mesh, size_t i, size_t j, const Surface& side) const;
};

inline constexpr s16 kDefaultCameraReach = 2000;

/// The map's own director (actor 0, which shows nothing) and the friends (actors 1 to 4), the leader standing at
/// `start` facing `facing`.
std::vector<ActorDefinition> partyActors(MapPoint start);

/// A figure's radius, which keeps the hero's middle that far from a body beside him.
inline constexpr s16 kFigureRadius = 16;
/// How far a person's body reaches from his middle, across and deep. Cross reaches 16 beyond it, so these set where
/// the hero stops against him and how far short of that a player may stop and still talk. A figure is drawn two
/// figures' radii across: beside him the hero stops half a body's width short of touching him, and Cross reaches him
/// from a body's width of ground between them. The camera looks down over the hero's back, so that a figure a step
/// behind another is drawn over him: deeper, the body keeps the two apart on screen, and Cross reaches him from where
/// the hero stands clear below his feet or above his head.
inline constexpr s16 kTalkerHalfWidth = 3 * kFigureRadius, kTalkerHalfDepth = 56;

/// A person or a thing that shows map sprite `sprite`'s figure.
ActorDefinition figureAt(MapPoint place);

/// A model of the map that stands at `place` with no scripts of its own.
ActorDefinition sceneryAt(MapPoint place, u16 model);

/// What the leader touches or talks to to go through a door: it shows nothing.
ActorDefinition doorAt(MapPoint place);

/// Adds the map's actor `number`, which must come next.
void placeActor(std::vector<ActorDefinition>& actors, u8 number, ActorDefinition actor);

/// Walls of `height` on the west, north and east of the rectangle, and on the south one of `southHeight`, low enough
/// for the camera to look over. They are 16 thick, outside it.
struct Walls {
    s16 west, south, east, north;
    s16 height, southHeight;
};
void buildWalls(MeshBuilder& mesh, const Walls& walls, const Surface& sides, const Surface& top);

/// A map of these scripts and actors, which stands on `plan` and shows `scenery` (its model 0, placed by one more
/// actor after them) in the materials' textures. The sprite files and messages are left to the caller.
MapArt mapOf(const FloorPlan& plan, const MdlModel& scenery, std::string script, std::vector<ActorDefinition> actors);

/// The turn codes of the ways that the leader can face, as the field's scripts count them.
enum class Facing : u8 { North = 0, East = 2, South = 4, West = 6 };

/// The camera octant of a way in that leaves the camera as it was, and the one that looks north over the south wall.
inline constexpr u8 kCameraKept = 0xFF;
inline constexpr u8 kCameraLookingNorth = 0;

/// A way into a map, on its floor: where the leader stands as he comes in, facing on into the map. The camera is left
/// as it was unless the way sets it; a map entered from the world map sets it, since the world map's camera may have
/// been looking any way.
struct WayIn {
    s16 x, z;
    Facing facing;
    u8 camera = kCameraKept;
};

inline constexpr u8 kNoCameraTurns = 0xFF;
/// All but the eighths of a turn either side of the camera's own way.
inline constexpr u8 kCameraTurnsAnEighth = 0x7C;

/// What a map's script text is made of. Every map's director (actor 0) first lets the Menu open and save, turns
/// encounters off and plays the map's song, and the party's scripts (actors 1 to 3) are the same on every map. The
/// director is not one to talk to or touch: it stands hidden in the map's middle.
struct MapScripts {
    std::vector<WayIn> waysIn;
    SongNumber song;
    /// Script text that the director runs once the song plays. It is part of the director's first script, which runs
    /// to its end as the map is set up, before its first frame: nothing in it can wait. A wait, for a number of ticks,
    /// a window or a movie, only holds the run until its instructions run out, and what follows is never run.
    std::string_view director = {};
    /// Script text that the director runs from the map's first tick, when it begins afresh: here it may wait. The
    /// director's idle script begins once it ends.
    std::string_view opening = {};
    /// Script text that the director runs when the map comes back from a battle or a loaded state, which leaves every
    /// script where it was and brings back none of the effects that were alight, after it has given the Menu its
    /// argument again. It runs at once, in one go, and the director is then put back as it was: a window it opens
    /// stays, but whatever waits for that window to close never runs.
    std::string_view resumed = {};
    /// The scripts of the map's own actors, from actor 4 on.
    std::string actors;
    /// The ways the camera may not turn to, a bit for each eighth of a turn. The camera stands far behind the leader,
    /// and looks north over the low south wall: turned even an eighth of a turn either way, it stands beyond the high
    /// wall at one side, wherever the party is, and looks at nothing. So no map with high walls lets it turn; a map
    /// fenced low all round may let it turn an eighth either way.
    u8 cameraLock = kNoCameraTurns;
    /// Where the game's own fixes for the map of this number stop patching its bytecode: data that no script runs
    /// follows the ways in up to there, so that none of the map's code lies where they write.
    size_t fixedBytesEnd = 0;
};
/// Besides its own ways in, every map has one more, after them, by which a game saved there and loaded on the field
/// goes on where the leader stood: the field takes such a game in by the way in that game variable 42 names, which
/// every map's director sets to this one. The leader comes in facing as he faced, under the camera as it looked, where
/// the field last stored his place before the save. A game loaded on the world map comes in by the way in that the
/// field stored with its place, the one by which the party came.
std::string scriptText(const MapScripts& scripts);

/// The options byte of a `Message` that puts its window in the upper half of the screen, whichever side the hero
/// talks from.
inline constexpr std::string_view kUpperWindow = "0x10";

/// The lines of an init script that give a person or a thing the hero talks to a body of a box (actor flag 13),
/// `halfWidth` across and `halfDepth` deep from its middle, in which his middle cannot stand, and out of which, up to
/// 16 beyond it, Cross opens its words whichever way he faces. The camera looks down over the hero's back, so a figure
/// standing a step behind another is drawn over him: a player who sees the hero at someone's side may stand in front of
/// him, facing past him, where a round body asks that the hero face its middle.
std::string talkerBody(s16 halfWidth = kTalkerHalfWidth, s16 halfDepth = kTalkerHalfDepth);

/// The same for a thing that shows nothing (`doorAt`), which walks through whoever walks into it until these lines make
/// it as solid as a figure.
std::string solidThingBody(s16 halfWidth, s16 halfDepth);

/// How far Cross reaches a talker while the hero faces him, across and deep, from a point `kTalkReachTowardCamera`
/// in front of his middle. Figures are tall and the camera looks down at a slant, so the hero's head meets the feet
/// of one who stands in front of him, on screen, with some 170 units of ground between their middles: a player who
/// sees the two touch there presses Cross; beside him the reach leaves a step and more of ground between the two
/// figures. The camera also squeezes depth to half of breadth, so that a hero a step in front of a talker and a little
/// to one side is drawn beside him: turned toward his picture, the hero faces the point in front of him, where he
/// would not face his middle. The reach is deep enough to reach as far behind the talker as in front of him.
inline constexpr s16 kTalkReachTowardCamera = 60;
inline constexpr s16 kTalkReachHalfWidth = 80, kTalkReachBeyondCamera = 168,
                     kTalkReachHalfDepth = kTalkReachBeyondCamera + kTalkReachTowardCamera;

/// The scripts of `reach`, an actor that shows nothing (`talkReachAt`) and stands before talker `person`: a box
/// (`halfWidth` by `halfDepth`) that bodies pass through, in which, up to 16 beyond it, Cross with the hero facing the
/// reach's middle has him say his words. Nearer, his own body's reach answers first, whichever way the hero faces.
/// Once the talker has left the story, his reach starts nothing.
std::string talkReachScripts(u8 reach, u8 person, s16 halfWidth = kTalkReachHalfWidth,
                             s16 halfDepth = kTalkReachHalfDepth);

/// Where the reach of a talker who stands at `person` stands: `towardCamera` in front of him. One who stands a step
/// behind another talker keeps his reach at his middle (0), with a depth of `kTalkReachBeyondCamera`, so that the
/// other's does not take a hero who faces past him.
ActorDefinition talkReachAt(MapPoint person, s16 towardCamera = kTalkReachTowardCamera);

/// A door's two scripts: walking into it and talking to it both run `way`, which changes the map.
std::string doorScripts(u8 actor, std::string_view way);

/// How far a doorway's threshold reaches from the door's middle, across and out into the room: as the camera looks
/// down, the hero's head meets the door on screen while his feet are still a step or two short of the wall, where a
/// player takes him to be in the doorway; and across, up to 16 beyond it, he is taken through wherever his figure
/// still covers a door 48 wide, with a step to spare.
inline constexpr s16 kDoorwayHalfWidth = 32, kDoorwayHalfDepth = 32;

/// The same scripts for a door in a wall, with a threshold (`kDoorwayHalfWidth` by `kDoorwayHalfDepth`, a box that
/// the hero walks through) out of which, up to 16 beyond it, walking in or Cross takes him through, whichever way he
/// faces. A way into the map must lie farther out.
std::string doorwayScripts(u8 actor, std::string_view way);

/// How far along a map's east or west wall a gate in it takes the hero through, from its planks: the camera looks north
/// over his back, so his figure is drawn over the planks from a step north of them to where his head meets their
/// foot, some 190 south of them, and a player who walks him at the wall anywhere there takes him to be in the gate.
/// Out from the wall it reaches a little past where the floor stops him, and short of the ways in.
inline constexpr s16 kSideGateReachNorth = 20, kSideGateReachSouth = 200, kSideGateReachOut = 32;

/// A gate in an east or west wall whose planks span `planksHalfWidth` either side of `planks`, on the wall's line:
/// the actor that stands for it (`doorAt`), and its scripts, which make it a box (actor flag 13) that the hero walks
/// through and out of which, up to 16 beyond it, walking in or Cross takes him through (`way`).
ActorDefinition sideGateAt(MapPoint planks);
std::string sideGateScripts(u8 actor, std::string_view way, s16 planksHalfWidth);

/// How far into a map from its south edge the path off it takes the hero, all along that edge: the floor stops his
/// middle a few units short of the low south wall, where his feet are drawn on it, and a player who walks him down to
/// the wall anywhere takes him to be on the path. The ways in must lie farther in.
inline constexpr s16 kSouthPathReach = 24;

/// A path off a map across its whole south edge, on a floor `halfWidth` either side of its middle and `halfDepth` south
/// of it: the actor that stands for it (`doorAt`), and its scripts, which make it a box (actor flag 13) that the hero
/// walks through and out of which, up to 16 beyond it, walking in or Cross takes him along it (`way`).
ActorDefinition southPathAt(s16 halfDepth);
std::string southPathScripts(u8 actor, std::string_view way, s16 halfWidth);

/// How far out from a door in a map's north wall Cross takes the hero through it while he faces it, from the door's
/// middle: the camera looks down over his back, so his head covers the door's foot on screen while his feet are still
/// well short of the wall, and a player who sees him there presses Cross. The reach is a box that stands where the
/// door does (`talkReachScripts` with the door for its person), as wide as the threshold.
inline constexpr s16 kDoorReachHalfDepth = 168;

/// Each of the first `count` sprite files gets a block of VRAM of its own, beside the map's texture page.
std::array<SpritePlacement, kSpriteSlotCount> spriteSlotsFor(size_t count);

} // namespace sample
