// Reading a Disc 2 expansion's documents, and the system's own story documents, into a `Disc2Expansion`. A
// document's kind is told by its first word, never by its file's name.
#pragma once

#include "mapmods/Disc2Expansion.h"

#include <filesystem>
#include <functional>

namespace corvath {

/// Every document of the `Story` folder's subfolders; those of the subfolder "disc2" belong to the expanded disc.
Result<Disc2Expansion> readStoryDocuments(const std::filesystem::path& storyFolder);

/// Adds the documents of a mod's disc2 folder; on failure those added before the failing one stay.
Outcome readExpansionFolder(Disc2Expansion& expansion, const std::filesystem::path& disc2Folder,
                            std::string_view folderName);

/// Given a document's file name and bytes.
using DocumentHandler = std::function<Outcome(std::string_view, std::string_view)>;

/// The folder's ".txt" files, in path order; the first failure ends the walk.
Outcome readDocumentFolder(const std::filesystem::path& folder, std::string_view label, const DocumentHandler& handler);

/// Recognises the document and adds it; a failed document adds nothing.
Outcome addDocument(Disc2Expansion& expansion, std::string_view name, bool expandedDisc, std::string_view bytes);

/// Past blanks and comment lines; empty when there is none.
std::string_view documentFirstWord(std::string_view bytes);

} // namespace corvath
