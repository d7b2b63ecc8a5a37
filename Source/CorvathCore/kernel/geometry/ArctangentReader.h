// Where the game's executable keeps its arctangent table.
#pragma once

#include "base/Result.h"
#include "kernel/geometry/Trigonometry.h"

namespace corvath {

struct ExeImage;

constexpr u32 kArctangentTableAddress = 0x80057030;

Result<ArctangentTable> readArctangentTable(const ExeImage& executable);

} // namespace corvath
