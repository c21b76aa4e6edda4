// Uniform recording per program state, the shared-state cache and the node-side holder.
#include "engine/render/GLProgramState.h"

#include "engine/render/GLProgramCache.h"

#include <algorithm>
#include <map>

namespace engine {
namespace {
// Records uniform values by name in state objects and copies them to a program when apply() runs.
// A state is either fresh from create() or shared through the map here, which holds one state per
// program pointer. GLProgramHolder ties a node to a state: giving it a program makes a fresh
// state, so values recorded in the earlier one are not carried over, whereas giving it a state
// shares that state's values.
std::map<GLProgram*, GLProgramState*>& sharedStates() {
    static std::map<GLProgram*, GLProgramState*> states;
    return states;
}
}  // namespace

GLProgramState::GLProgramState(GLProgram* program) : _program(program) {
    if (_program) _program->retain();
}

GLProgramState::~GLProgramState() {
    if (_program) _program->release();
}

GLProgramState* GLProgramState::create(GLProgram* program) {
    if (!program) return nullptr;
    auto* state = new GLProgramState(program);
    state->autorelease();
    return state;
}

GLProgramState* GLProgramState::getOrCreateWithGLProgram(GLProgram* program) {
    if (!program) return nullptr;
    auto& states = sharedStates();
    const auto it = states.find(program);
    if (it != states.end()) return it->second;
    auto* state = new GLProgramState(program);  // the cache's reference
    states.emplace(program, state);
    return state;
}

GLProgramState* GLProgramState::getOrCreateWithGLProgramName(const std::string& name) {
    return getOrCreateWithGLProgram(GLProgramCache::getInstance()->getGLProgram(name));
}

void GLProgramState::purgeCache() {
    // Emptied before the releases, so a lookup made meanwhile cannot return a state being freed. A
    // state that a holder also retains lives on, but the next request for its program makes a
    // different one.
    auto states = std::move(sharedStates());
    sharedStates().clear();
    for (auto& entry : states) entry.second->release();
}

// Recorded values stay, so the next apply() hands them to the new program.
void GLProgramState::setGLProgram(GLProgram* program) {
    if (program == _program) return;
    if (program) program->retain();
    if (_program) _program->release();
    _program = program;
}

UniformValue& GLProgramState::slot(std::string_view name) {
    for (auto& [known, value] : _values)
        if (known == name) return value;
    // Inserting at the lower bound keeps the list ascending: with "a" and "c" present, "b" goes in
    // at index 1. The insertion can move the other entries, so a returned reference is good only
    // until the next new name; the setters assign through it at once.
    const auto at = std::lower_bound(_values.begin(), _values.end(), name,
                                     [](const auto& entry, std::string_view n) { return entry.first < n; });
    return _values.emplace(at, std::string(name), UniformValue{})->second;
}

void GLProgramState::setUniformFloat(std::string_view name, float v) {
    // The whole value is replaced, kind included, so nothing remains of an earlier value of
    // another kind.
    slot(name) = {UniformValue::Kind::Float, {v, 0, 0, 0}, 0};
}

void GLProgramState::setUniformVec2(std::string_view name, const Vec2& v) {
    slot(name) = {UniformValue::Kind::Vec2, {v.x, v.y, 0, 0}, 0};
}

void GLProgramState::setUniformVec3(std::string_view name, const Vec3& v) {
    slot(name) = {UniformValue::Kind::Vec3, {v.x, v.y, v.z, 0}, 0};
}

void GLProgramState::setUniformVec4(std::string_view name, const Vec4& v) {
    slot(name) = {UniformValue::Kind::Vec4, {v.x, v.y, v.z, v.w}, 0};
}

void GLProgramState::setUniformInt(std::string_view name, int v) {
    slot(name) = {UniformValue::Kind::Int, {}, v};
}

// The pointer refers into the vector, so setting a name not seen before can invalidate it.
const UniformValue* GLProgramState::getUniformValue(std::string_view name) const {
    for (const auto& [known, value] : _values)
        if (known == name) return &value;
    return nullptr;
}

void GLProgramState::apply() {
    if (!_program) return;
    _program->use();
    for (const auto& [name, value] : _values) {
        // Asking for the location registers a name the program has not seen, so the setter below
        // accepts it. Names go in ascending order: on a program with no locations yet, "a" gets 0
        // and "b" gets 1.
        const int loc = _program->getUniformLocation(name);
        // Only names recorded here are written; values that another state applied to the same
        // program under other names remain.
        switch (value.kind) {
            case UniformValue::Kind::Float: _program->setUniformLocationWith1f(loc, value.v[0]); break;
            case UniformValue::Kind::Vec2: _program->setUniformLocationWith2f(loc, value.v[0], value.v[1]); break;
            case UniformValue::Kind::Vec3:
                _program->setUniformLocationWith3f(loc, value.v[0], value.v[1], value.v[2]);
                break;
            case UniformValue::Kind::Vec4:
                _program->setUniformLocationWith4f(loc, value.v[0], value.v[1], value.v[2], value.v[3]);
                break;
            case UniformValue::Kind::Int: _program->setUniformLocationWith1i(loc, value.i); break;
        }
    }
}

GLProgramHolder::~GLProgramHolder() {
    if (_programState) _programState->release();
}

void GLProgramHolder::setGLProgram(GLProgram* program) {
    if (!program) {
        setGLProgramState(nullptr);
        return;
    }
    // The new state is autoreleased, and setGLProgramState's retain is what keeps it. Even passing
    // the current program again starts with no recorded values.
    setGLProgramState(GLProgramState::create(program));
}

GLProgram* GLProgramHolder::getGLProgram() const { return _programState ? _programState->getGLProgram() : nullptr; }

void GLProgramHolder::setGLProgramState(GLProgramState* state) {
    if (state == _programState) return;
    // Retain comes before release because the old state may hold the last reference that keeps the
    // new one alive.
    if (state) state->retain();
    if (_programState) _programState->release();
    _programState = state;
}

void GLProgramHolder::useBuiltInProgram(const char* name) {
    // An unregistered name leaves the current state in place rather than clearing it.
    if (GLProgram* p = GLProgramCache::getInstance()->getGLProgram(name)) setGLProgram(p);
}

}  // namespace engine
