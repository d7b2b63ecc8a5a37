// For the fuzz targets that read a folder: the input as a folder tree of files, folders, named pipes and links, to its
// own entries or to a few places outside it, made afresh below a folder of the process's own.
//
// Records, one after another: a kind byte, a name byte (below 0x80 one of the names the readers look for, else
// that many bytes of a name's own, up to 15), then what the kind needs. Kinds: a file (a byte of length and its
// bytes), a folder (later records go into it), back up a folder, a link to an earlier record's path, a link
// outside, a named pipe.
#pragma once

#include "FuzzInput.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace corvath::fuzz {

class Tree {
public:
    explicit Tree(std::filesystem::path root) : root_(std::move(root)), folder_(root_) {}

    void build(ByteSpan bytes)
    {
        namespace fs = std::filesystem;
        made_.push_back(root_);
        size_t at = 0;
        const auto next = [&]() -> u8 { return at < bytes.size() ? bytes[at++] : 0; };
        while (at < bytes.size() && made_.size() < 64) {
            const u8 kind = next() % 6;
            const fs::path path = folder_ / nameOf(bytes, at);
            std::error_code error;
            switch (kind) {
            case 0: writeFile(path, bytes, at); break;
            case 1:
                if (fs::create_directory(path, error))
                    folder_ = path;
                break;
            case 2:
                if (folder_ != root_)
                    folder_ = folder_.parent_path();
                break;
            case 3: fs::create_symlink(made_[next() % made_.size()], path, error); break;
            case 4: fs::create_symlink(kOutside[next() % kOutside.size()], path, error); break;
            case 5: ::mkfifo(path.c_str(), 0600); break;
            }
            made_.push_back(path);
        }
    }

private:
    static constexpr std::array<std::string_view, 24> kNames = {
        "Mods",     "disc2",    "mod.txt",  "textures",     "music", "text",    "original", "dump",
        "a.png",    "a.tsv",    "B.PNG",    "0123abcd.png", "x.txt", ".hidden", "song.wav", "00000001.flac",
        "disc.bin", "disc.cue", "disc.chd", "disc.iso",     "..",    ".",       "map1.txt", "KnownDigests.txt",
    };
    static constexpr std::array<const char*, 5> kOutside = {"/dev/null", "/dev/zero", "/proc/self/fd", "/nonexistent",
                                                            ""};

    static std::string nameOf(ByteSpan bytes, size_t& at)
    {
        if (at >= bytes.size())
            return "end";
        const u8 first = bytes[at++];
        if (first < 0x80)
            return std::string(kNames[first % kNames.size()]);
        const size_t length = std::min<size_t>(first & 0x0F, bytes.size() - at);
        std::string name(textOf(bytes.data() + at, length));
        at += length;
        std::erase_if(name, [](char c) { return c == '/' || c == '\0'; });
        return name.empty() ? "_" : name;
    }

    /// Never over an entry made before: writing into a named pipe would wait for a reader, and through a link
    /// would reach outside the tree.
    static void writeFile(const std::filesystem::path& path, ByteSpan bytes, size_t& at)
    {
        const size_t wanted = at < bytes.size() ? bytes[at++] : 0;
        const size_t length = std::min(wanted, bytes.size() - at);
        if (const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600); file >= 0) {
            (void)!::write(file, bytes.data() + at, length);
            ::close(file);
        }
        at += length;
    }

    std::filesystem::path root_;
    std::filesystem::path folder_;
    std::vector<std::filesystem::path> made_;
};

/// The process's own folder for the trees, gone when it ends.
struct ScratchFolder {
    explicit ScratchFolder(std::string_view target)
        : path(std::filesystem::temp_directory_path() /
               ("corvath-fuzz-" + std::string(target) + "-" + std::to_string(::getpid())))
    {
    }

    ~ScratchFolder()
    {
        std::error_code error;
        std::filesystem::remove_all(path, error);
    }

    std::filesystem::path path;
};

} // namespace corvath::fuzz
