// Encodes sound as CD-XA sectors of 4-bit samples at 37,800 Hz.
#pragma once

#include "Formats/SectorWriter.h"

namespace sample {

/// Of interleaved stereo frames. The last sector is filled up with silence.
std::vector<XaSector> writeXaSectors(std::vector<s16> samples);

} // namespace sample
