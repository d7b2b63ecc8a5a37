// The sample story's chapters: one line for each value of the story variable, from 0.
#include "Formats/ChapterWriter.h"
#include "Formats/DiscBuilder.h"
#include "disc/files/GameDirectories.h"
#include "kernel/chapters/ChapterTable.h"

namespace sample {

void addChapters(DiscBuilder& disc)
{
    disc.addFile(
        kChaptersDirectory, kChaptersFile,
        writeChapterTitles({"The Dark Lamp", "The Dark Lamp", "A Brass Key", "A Brass Key", "Homeward Light"}));
}

} // namespace sample
