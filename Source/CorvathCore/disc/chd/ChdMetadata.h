// A CHD's chain of metadata entries, and the list of CD tracks that is kept in them.
#pragma once

#include "disc/chd/ChdHeader.h"

namespace corvath {

struct ChdMetadataEntry {
    u32 tag = 0;
    u8 flags = 0;
    Bytes data;
};

ChdResult<std::vector<ChdMetadataEntry>> readChdMetadata(const ByteSource& input, const ChdHeader& header);

enum class CdTrackKind : u8 { Mode1, Mode1Raw, Mode2, Mode2Form1, Mode2Form2, Mode2FormMix, Mode2Raw, Audio };

struct ChdTrack {
    u32 number = 0;
    CdTrackKind kind = CdTrackKind::Mode1;
    /// How much of each frame, from its start, is the sector.
    u32 dataBytes = 0;
    u32 frames = 0;
    u32 pregap = 0;
    /// The pregap is the first of the track's frames.
    bool pregapStored = false;
    u64 firstFrame = 0;

    u32 skippedFrames() const { return pregapStored ? pregap : 0; }
};

/// In the order of their numbers, each placed among the file's frames.
ChdResult<std::vector<ChdTrack>> readChdTracks(const ChdHeader& header, const std::vector<ChdMetadataEntry>& metadata);

} // namespace corvath
