// Digests by which a mod knows the content it was written against, and an exported text that nobody has edited.
// Mods store these digests: what is hashed must never change.
#pragma once

#include "base/Sha1.h"

namespace corvath {

/// None when the table does not parse.
std::optional<Sha1Digest> hashMessageTable(ByteSpan table);
std::optional<Sha1Digest> hashMapContent(ByteSpan scriptData, ByteSpan table);

/// The two stretches with a line "exported <digest>" between them. Carriage returns are not hashed.
std::string markExportedText(std::string_view head, std::string_view body);

/// Whether the text's first mark line holds the digest of the rest.
bool isUneditedExport(std::string_view text);

std::optional<Sha1Digest> parseExportMark(std::string_view line);
bool isExportMarkLine(std::string_view line);

} // namespace corvath
