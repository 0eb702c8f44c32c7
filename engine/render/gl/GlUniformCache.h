#pragma once
// Uniform locations, asked of GL once per program and name and kept: the names are string
// literals, so the literal's address is the key and a draw never compares or looks up text.
#include <cstddef>
#include <vector>

#include "engine/render/gl/GlApi.h"

namespace engine {

class GlUniformCache {
public:
    template <size_t N>
    GLint Location(GLuint program, const char (&name)[N]) {
        for (const Slot& slot : slots_)
            if (slot.name == name && slot.program == program) return slot.location;
        const GLint location = glGetUniformLocation(program, name);
        slots_.push_back({program, name, location});
        return location;
    }

private:
    struct Slot {
        GLuint program;
        const char* name;
        GLint location;
    };
    std::vector<Slot> slots_;
};

}  // namespace engine
