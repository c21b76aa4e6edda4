// Per-node uniform values over a shader program, recorded for tests.
#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/render/GLProgram.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

struct Vec3 {
    float x = 0.f, y = 0.f, z = 0.f;
    constexpr Vec3() = default;
    constexpr Vec3(float px, float py, float pz) : x(px), y(py), z(pz) {}
};

struct Vec4 {
    float x = 0.f, y = 0.f, z = 0.f, w = 0.f;
    constexpr Vec4() = default;
    constexpr Vec4(float px, float py, float pz, float pw) : x(px), y(py), z(pz), w(pw) {}
};

class GLProgramState : public Ref {
public:
    /** A fresh state over `program` (retained), autoreleased; null for a null program. */
    static GLProgramState* create(GLProgram* program);
    /** The one shared state kept for `program`, made on first request and held by a cache
     *  until purgeCache(); null for a null program. Nodes given it share its uniforms. */
    static GLProgramState* getOrCreateWithGLProgram(GLProgram* program);
    /** The same for the program registered under `name` in the program cache; null if none. */
    static GLProgramState* getOrCreateWithGLProgramName(const std::string& name);
    /** Releases the shared states (the harness reset does). */
    static void purgeCache();

    GLProgram* getGLProgram() const { return _program; }
    void setGLProgram(GLProgram* program);

    // Names as views: the game sets a few uniforms by literal name every frame, and a string
    // made of each would cost more than the setting.
    void setUniformFloat(std::string_view name, float v);
    void setUniformVec2(std::string_view name, const Vec2& v);
    void setUniformVec3(std::string_view name, const Vec3& v);
    void setUniformVec4(std::string_view name, const Vec4& v);
    void setUniformInt(std::string_view name, int v);
    /** The value last set under `name`, or null. */
    const UniformValue* getUniformValue(std::string_view name) const;
    /** Every value set, by name in ascending order. */
    const std::vector<std::pair<std::string, UniformValue>>& getUniformValues() const { return _values; }
    /** Hands every recorded value to the program's uniform slots. */
    void apply();

    ~GLProgramState() override;

private:
    explicit GLProgramState(GLProgram* program);
    /** The slot of `name`, made (in name order) when there is none. */
    UniformValue& slot(std::string_view name);

    GLProgram* _program = nullptr;
    // A state holds a handful of uniforms: a flat list searched in place beats a tree's nodes.
    std::vector<std::pair<std::string, UniformValue>> _values;
};

/** The program and per-node state that drawing nodes carry. Not a Ref: a part of its node. */
class GLProgramHolder {
public:
    /** Gives the node a fresh state over `program`; null clears it. */
    void setGLProgram(GLProgram* program);
    GLProgram* getGLProgram() const;
    /** Retains `state` (null clears). */
    void setGLProgramState(GLProgramState* state);
    GLProgramState* getGLProgramState() const { return _programState; }

protected:
    GLProgramHolder() = default;
    ~GLProgramHolder();
    GLProgramHolder(const GLProgramHolder&) = delete;
    GLProgramHolder& operator=(const GLProgramHolder&) = delete;
    /** Sets the built-in program registered under `name`, when there is one. */
    void useBuiltInProgram(const char* name);

private:
    GLProgramState* _programState = nullptr;
};

}  // namespace engine
