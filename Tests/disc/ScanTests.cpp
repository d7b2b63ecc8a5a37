/*
 * Fills a temporary folder with disc images, cue sheets and other files, scans it, and checks
 * which discs are found and what line each remaining file gets. Building an image also registers
 * its digest under a key, and the scan recognises discs by those digests, so images must be built
 * before report() runs. A disc that plays without remark gets no line, which is why several tests
 * expect an empty report. The last two tests leave the fixture: one checks the choice within a
 * DiscSet directly, the other scans the sample games folder.
 */
#include "Support/Mutation.h"
#include "Support/SampleDiscs.h"
#include "disc/SmallDisc.h"
#include "disc/identity/DiscScan.h"
#include "disc/identity/KnownDigestFiles.h"

#include <gmock/gmock.h>

namespace corvath::test {
namespace {

using enum DiscRelease;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;

class Scan : public testing::Test {
protected:
    /// An image that the scan knows by `key`.
    Bytes image(const std::string& key, const std::string& executable = "SLUS_081.52")
    {
        sample::DiscBuilder builder = smallDisc();
        builder.setExecutable(executable, key);
        // The key is also written into the program itself, so that images made with different keys
        // do not share a digest.
        builder.executable().place("its own mark", 0x80018100, key);
        sample::BuiltDisc disc = builder.build();
        digests.addLines(disc.digests.text());
        return disc.image;
    }

    /// Each as "name: message", with a plus in front when the disc plays.
    std::vector<std::string> report()
    {
        // This replaces the whole earlier result, so a pointer taken from scan.discs should not be
        // used after the next call.
        scan = scanDiscFolder(folder.path(), digests);
        std::vector<std::string> lines;
        for (const DiscReportLine& line : scan.report)
            lines.push_back(concat(line.plays ? "+" : "", line.path.filename(), ": ", line.message));
        return lines;
    }

    TemporaryFolder folder;
    KnownDigests digests;
    DiscScan scan;
};

TEST_F(Scan, ASheetClaimsItsFileAndComesBeforeOtherCopies)
{
    const Bytes usa = image("executable.usa.disc1");
    folder.write("a.img", usa);
    folder.write("deep/game.bin", usa);
    folder.write("deep/music.bin", "no disc");
    // The sheet names both files, so music.bin gets no line although it holds no disc. The sheet
    // in the subfolder also wins over a.img, a copy of the same disc that stands higher up.
    const auto sheet =
        folder.write("deep/game.cue", sample::writeCueSheet("game.bin") + "FILE ./music.bin\nTRACK 2 AUDIO");
    // A hidden folder, a hidden file and a name without an extension are passed over in silence.
    // Seen by the scan, the zip and the iso would each have earned a line.
    folder.write(".hidden/b.zip", "");
    folder.write(".c.iso", "");
    folder.write("notes", "");
    EXPECT_THAT(report(), IsEmpty());
    EXPECT_EQ(scan.discs.pathOf(UsaDisc1), sheet);
    EXPECT_THAT(scanDiscFolder(folder / "missing", digests).report, IsEmpty());
}

TEST_F(Scan, SaysWhyEachFileIsNotPlayed)
{
    const Bytes usa = image("executable.usa.disc1");
    Bytes cut(usa.begin(), usa.end() - 1);
    folder.write("a.RAR", "");
    folder.write("b.cue", sample::writeCueSheet("gone.bin"));
    folder.write("c.cue", "TRACK");
    folder.write("d.iso", "no disc");
    folder.write("tree/A.TXT", "");
    folder.run("genisoimage -quiet -o e.iso tree");
    folder.write("f.bin", image("none.f", "OTHER.EXE"));
    // The name is that of the second USA disc's program, but "none.g" is no release's key, so the
    // disc counts as a changed one.
    folder.write("g.bin", image("none.g", "SLUS_081.57"));
    folder.write("h.bin", image("none.h", "SLPS_093.40"));
    folder.write("i.bin", cut);
    // Shrinking by a sector and growing again leaves the full length with a last sector of zeros,
    // as in a copy whose space was reserved first. The length alone cannot tell this from a
    // finished file.
    cut.resize(usa.size() - 2352);
    cut.resize(usa.size());
    folder.write("j.bin", cut);
    folder.write("k.bin", image("executable.jpn.disc2", "SLPS_093.41"));

    EXPECT_THAT(report(),
                ElementsAre("a.RAR: An archive: take the disc image out of it.",
                            "b.cue: The file it names, gone.bin, is not beside it.",
                            concat("c.cue: Cannot be read: ", folder / "c.cue", ": malformed TRACK on line 1."),
                            "d.iso: Not a CD's image the game can read.", "e.iso: Not a PlayStation disc.",
                            "f.bin: Not a disc of Tessarine' USA release (its program is OTHER.EXE).",
                            "g.bin: A USA disc of Tessarine, but changed (patched, or damaged in the rip).",
                            "h.bin: A Japanese disc of Tessarine: the game plays the USA release.",
                            "i.bin: Ends too soon: still being copied, or a rip cut short.",
                            "j.bin: Ends too soon: still being copied, or a rip cut short.",
                            StartsWith("k.bin: A Japanese disc: available for asset extraction.")));
    EXPECT_THAT(scan.discs.releases(), ElementsAre(JpnDisc2));
    // The Japanese disc is kept in the set for its assets, but it is not offered when the game
    // asks for disc 2.
    EXPECT_EQ(scan.discs.findForDiscNumber(2), nullptr);

    // The log has the identifier's sentence only where it adds to the line: for a disc of the game, its digest.
    EXPECT_EQ(scan.report[4].detail, "");
    EXPECT_EQ(scan.report[5].detail, "");
    EXPECT_EQ(scan.report[7].detail.substr(0, 35), "SLPS_093.40 is a supported disc, bu");

    // The digest in the log is the one to give the key.
    const std::string detail = scan.report[6].detail;
    // The digest is the 40 characters before the sentence's last one. Once it is registered under
    // the key of the second USA disc, the same g.bin is recognised.
    digests.addLines("executable.usa.disc2 = " + detail.substr(detail.size() - 41, 40));
    report();
    EXPECT_EQ(scan.discs.pathOf(UsaDisc2), folder / "g.bin");
}

TEST_F(Scan, AnImageOfTheDataAlonePlaysWithANote)
{
    // A sound sector of the movie carries 2324 bytes, more than the 2048 that such an image keeps
    // of each sector. The disc therefore plays, with a plus, but still gets a line.
    folder.write("a.iso", sample::dataOnlyImage(image("executable.usa.disc1")));
    EXPECT_THAT(report(), ElementsAre(StartsWith("+a.iso: Plays, but the movies are silent: ")));
    EXPECT_NE(scan.discs.findForDiscNumber(1), nullptr);
}

TEST_F(Scan, APatchedCopyPlaysInPlaceOfTheOriginalInEitherOrder)
{
    folder.write("a.bin", image("executable.usa.disc1"));
    folder.write("b.bin", image("executable.french.disc1"));
    folder.write("c.bin", image("executable.usa.disc1"));
    folder.write("d.bin", image("executable.french.disc1"));
    // The patched b.bin displaces a.bin, found before it, and also holds its place against c.bin,
    // found after it. The second patched copy, d.bin, changes nothing and gets no line.
    EXPECT_THAT(report(),
                ElementsAre(StartsWith("a.bin: Not played: "), StartsWith("+b.bin: A patched copy of disc 1 "),
                            StartsWith("c.bin: Not played: ")));
    EXPECT_EQ(scan.discs.pathOf(UsaDisc1), folder / "b.bin");
}

TEST_F(Scan, ALaterScanOnlyAddsDiscs)
{
    const auto first = folder.write("b.bin", image("executable.usa.disc1"));
    folder.write("old.zip", "");
    report();
    const DiscImage* inUse = scan.discs.find(UsaDisc1);
    // This copy sorts before b.bin, so a fresh scan by itself could choose it. The merge must keep
    // the disc already held, at the same address, because it may be in use.
    folder.write("a.bin", image("executable.usa.disc1"));
    folder.write("c.bin", image("executable.usa.disc2", "SLUS_081.57"));
    std::filesystem::remove(folder / "old.zip");

    scan.merge(scanDiscFolder(folder.path(), digests));
    EXPECT_THAT(scan.discs.releases(), ElementsAre(UsaDisc1, UsaDisc2));
    EXPECT_EQ(scan.discs.find(UsaDisc1), inUse);
    EXPECT_EQ(scan.discs.pathOf(UsaDisc1), first);
    // The merge takes over the newer report instead of adding to the old one, so the line for the
    // deleted old.zip is gone.
    EXPECT_THAT(scan.report, IsEmpty());
}

TEST_F(Scan, ADamagedImagePlaysOrGetsALine)
{
    const auto read = [&](const Bytes& damaged) {
        folder.write("a.bin", damaged);
        // Damage may go unnoticed or be told, but a file may not vanish: without a line, the disc
        // has to be in the set.
        const bool told = !report().empty();
        EXPECT_TRUE(told || scan.discs.find(UsaDisc1));
        return !told;
    };
    EXPECT_GT(forEachMutation(image("executable.usa.disc1"), read, {.cases = 150}), 0);
}

TEST(DiscSet, PrefersAPatchedCopyAndThenTheUsaRelease)
{
    // The undubbed release wins only when it alone is patched. It is added first each time, so the
    // USA release does not win by order of arrival.
    const std::tuple<bool, bool, DiscRelease> cases[] = {
        {true, true, UsaDisc2}, {false, true, UsaUndubDisc2}, {true, false, UsaDisc2}, {false, false, UsaDisc2}};
    for (const auto& [usaPatched, undubPatched, chosen] : cases) {
        DiscSet set;
        set.add(UsaUndubDisc2, {.patchedCopy = undubPatched});
        set.add(UsaDisc2, {.patchedCopy = usaPatched});
        EXPECT_EQ(set.findForDiscNumber(2), set.find(chosen));
        for (const int other : {0, 1, 3})
            EXPECT_EQ(set.findForDiscNumber(other), nullptr);
        set.erase(UsaDisc2);
        // With the USA release gone the other one steps in, whether it is patched or not.
        EXPECT_EQ(set.findForDiscNumber(2), set.find(UsaUndubDisc2));
    }
}

TEST(SampleDiscs, AreFoundLikeAnyOthers)
{
    const LoadedDigests loaded = loadKnownDigests(CORVATH_CONTENT_FOLDER, sampleGamesFolder());
    const DiscScan scan = scanDiscFolder(sampleGamesFolder(), loaded.digests);
    EXPECT_THAT(loaded.problems, IsEmpty());
    EXPECT_THAT(scan.report, IsEmpty());
    EXPECT_THAT(scan.discs.releases(), ElementsAre(UsaDisc1, UsaDisc2));
    EXPECT_EQ(openSampleDisc(2).image.sectorCount, scan.discs.find(UsaDisc2)->sectorCount);
}

} // namespace
} // namespace corvath::test
