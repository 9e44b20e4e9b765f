#pragma once
#include "engine/Math.h"
#include "engine/render/Gl.h"

#include <string>
#include <unordered_map>

namespace engine::render {

// A linked vertex + fragment program with its uniform locations looked up once each.
class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // False with the compiler's log in error when a stage does not compile or link.
    bool Build(const char* vertexSource, const char* fragmentSource, std::string& error);
    void Use() const { glUseProgram(program_); }
    GLint Location(const char* name);

    void Set(const char* name, int v) { glUniform1i(Location(name), v); }
    void Set(const char* name, float v) { glUniform1f(Location(name), v); }
    void Set(const char* name, Vec3 v) { glUniform3f(Location(name), v.x, v.y, v.z); }
    void Set(const char* name, Vec4 v) { glUniform4f(Location(name), v.x, v.y, v.z, v.w); }
    void Set(const char* name, const Mat4& m);

private:
    GLuint program_ = 0;
    std::unordered_map<std::string, GLint> locations_;
};

} // namespace engine::render
