// The queries that tasks, cutscenes and the drawing ask of the ground: the block and cell of a position, wrapping
// round the world, height, normal, the moving sea, ground kind, encounter region and passability. A query outside
// the blocks reads block 0 and sets the fault flag, which stops the world map at the end of its frame.
#pragma once

#include "base/Result.h"
#include "kernel/geometry/Vector.h"

#include <array>

namespace corvath {

struct TerrainBlocks;
struct WorldMapProgramTables;

/// Neighbours of a cell's top-left vertex in a quadrant's 9 x 9 grid.
enum class CellCorner : s32 { TopLeft = 0, PlusX = 1, PlusZ = 9, PlusXZ = 10 };

class TerrainView {
public:
    TerrainView() = default;
    TerrainView(const TerrainBlocks& blocks, const WorldMapProgramTables& tables) : blocks_(&blocks), tables_(&tables)
    {
    }

    bool faulted() const { return fault_ != 0; }
    /// The sentence with which the frame that read outside the blocks stops the world map.
    Outcome fault() const;
    void clearFault() { fault_ = 0; }

    u32 vertexWord(s32 block, s32 quadrant, s32 column, s32 row) const;
    u32 vertexWordAt(s32 x, s32 z, CellCorner corner = CellCorner::TopLeft) const;
    u16 cellWord(s32 x, s32 z) const;
    s32 groundKind(s32 x, s32 z) const;
    s32 regionAt(s32 x, s32 z) const;
    bool passable(s32 row, s32 kind) const;

    void wrapPosition(s32& x, s32& z) const;
    void wrapDelta(s32& x, s32& z) const;
    void wrapDeltaUnits(s32& x, s32& z) const;

    LongVector normalAt(s32 x, s32 z) const;
    s32 heightAt(s32 x, s32 z) const;
    s32 wavyHeightAt(s32 x, s32 z, s32 phase) const;

private:
    struct Cell;
    s32 blockIndex(s32 x, s32 z) const;
    Cell cellAt(s32 x, s32 z) const;
    bool inFirstTriangle(const Cell& cell) const;

    const TerrainBlocks* blocks_ = nullptr;
    const WorldMapProgramTables* tables_ = nullptr;
    mutable u8 fault_ = 0;
};

} // namespace corvath
