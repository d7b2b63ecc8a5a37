// Moving saves between the save folder and memory-card images: one card of the folder out as a raw card, and the
// game's saves in from any card image or single-save file.
#pragma once

#include "base/Result.h"
#include "saves/data/SaveData.h"

#include <string>
#include <vector>

namespace corvath {

class SaveFolder;
struct MenuFiles;

/// The directory name of a save exported from slot `slot` (0 to 14) of its card: "BASLUS-08152" and one character
/// from "0" on.
std::string cardSaveName(u32 slot);

/// The raw image of card `card` (from 0) of the folder: every save in slot order, each behind its header. A slot that
/// cannot be read ends the export.
Result<Bytes> cardImageFromFolder(const SaveFolder& folder, u32 card, const MenuFiles& files);

/// The game's saves in the image, in directory order; other games' saves and damaged ones are passed over.
Result<std::vector<SaveData>> savesFromCardImage(ByteSpan bytes);

} // namespace corvath
