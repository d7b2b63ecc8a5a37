// For the platform layer's own sources: a vertex and a pixel shader linked, and the binding of their parameters.
#pragma once

#include "Platform/Gpu/GlName.h"
#include "Platform/Gpu/Pass.h"

#include <array>
#include <span>

namespace platform {

/// One OpenGL sampler for each `Filter`.
using Samplers = std::array<GlName, 2>;

class Program {
public:
    static Expected<Program> build(const ShaderFolders& folders, const Shader& vertex, const Shader& pixel);

    /// Makes this the program in use and sets every one of its inputs, from `first` or else from `second`.
    std::optional<Error> bind(std::span<const Parameter> first, std::span<const Parameter> second,
                              const Samplers& samplers) const;

private:
    struct Input {
        std::string name;
        ParameterValue zero;    ///< Also tells the type.
        int slot;               ///< A uniform's location, a texture unit or a buffer binding.
        std::size_t stride = 0; ///< Of a storage block's array.
    };

    explicit Program(GlName name) : name_(std::move(name)) {}

    std::optional<Error> findUniforms();
    void findStorageBlocks();
    static std::optional<Error> set(const Input& input, ParameterValue value, const Samplers& samplers);

    GlName name_;
    std::vector<Input> inputs_;
};

} // namespace platform
