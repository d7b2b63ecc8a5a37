// Scene 15 is entered by one of three entrances, each with its own record in the cutscene tables.
#pragma once

namespace corvath {

struct EntranceRecord;
struct WorldMapState;

/// The record of the entrance the state was entered by; none, with the world map's fault, past the three.
const EntranceRecord* sceneFifteenEntrance(WorldMapState& state);

} // namespace corvath
