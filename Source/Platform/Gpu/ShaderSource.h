// Shader files: how passes name them, where they lie, and the text that the driver is given.
#pragma once

#include "Platform/Expected.h"

#include <compare>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// One entry point of a GLSL file. The texts are literals.
///
/// The file has no `#version` line and no `main`. It is compiled once for each entry point, which becomes `main`, with
/// `VERTEX_SHADER` or `PIXEL_SHADER` defined. `#include "Other.glsl"` takes in a file of the same folder, once.
struct Shader {
    std::string_view path;        ///< Under a virtual folder: "/Corvath/Private/Crt.glsl".
    std::string_view entryPoint;  ///< "MainPS"
    std::string_view permutation; ///< Macros to define, if any, apart by spaces: "EARLY_TESTS BLENDED_TEXELS".

    auto operator<=>(const Shader&) const = default;
};

/// Built in: one triangle that covers the viewport. A pixel shader may take `in vec2 ViewportUv`, which runs from
/// (0, 0) at the viewport's top left to (1, 1).
inline constexpr Shader kFullScreenVS{"/Platform/FullScreen.glsl", "MainVS", {}};
/// Built in: the picture `Picture` over the whole window, whose size is `WindowSize`.
inline constexpr Shader kPresentPS{"/Platform/Present.glsl", "MainPS", {}};

enum class ShaderStage { Vertex, Pixel };

/// The real folders behind the virtual ones.
class ShaderFolders {
public:
    void map(std::string virtualFolder, std::string folder);
    Expected<std::string> read(std::string_view virtualPath) const;

private:
    std::vector<std::pair<std::string, std::string>> folders_;
};

class ShaderSource {
public:
    static Expected<ShaderSource> assemble(const ShaderFolders& folders, const Shader& shader, ShaderStage stage);

    const std::string& text() const { return text_; }

    /// The driver's messages about `text()`, with its line numbers turned into "file:line" of the shader files.
    std::string locateMessages(std::string_view driverLog) const;

private:
    struct Origin {
        std::size_t file;
        int line;
    };

    void addLine(std::string_view line, Origin origin);
    std::optional<Error> addFile(const ShaderFolders& folders, const std::string& path);

    std::string text_;
    std::vector<std::string> files_;
    std::vector<Origin> origins_; ///< One for each line of the text.
};

} // namespace platform
