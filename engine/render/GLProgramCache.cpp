// Program registry with the built-ins restored on every reset.
#include "engine/render/GLProgramCache.h"

#include "engine/base/MainThread.h"

namespace engine {
namespace {
// Keeps one reference to each named program in a single cache created on demand. The constructor
// and reset() both load the built-ins, which are registered through addGLProgram like any other
// program. clear() gives the references back on reset and destruction.
GLProgramCache* g_instance = nullptr;
}  // namespace

GLProgramCache* GLProgramCache::getInstance() {
    assertMainThread("GLProgramCache::getInstance");
    if (!g_instance) g_instance = new GLProgramCache();
    return g_instance;
}

void GLProgramCache::destroyInstance() {
    delete g_instance;
    g_instance = nullptr;
}

GLProgramCache::GLProgramCache() { loadDefaultGLPrograms(); }

GLProgramCache::~GLProgramCache() { clear(); }

GLProgram* GLProgramCache::getGLProgram(const std::string& name) const {
    const auto it = _programs.find(name);
    // The pointer is borrowed: a caller that keeps it past a replacement or reset must retain it.
    return it == _programs.end() ? nullptr : it->second;
}

void GLProgramCache::addGLProgram(GLProgram* program, const std::string& name) {
    if (!program) return;
    program->retain();  // before releasing the old one: the same program may be added again
    // emplace leaves an existing entry alone, so when nothing was inserted, it->second is still
    // the old program to release.
    auto [it, inserted] = _programs.emplace(name, program);
    if (!inserted) {
        it->second->release();
        it->second = program;
    }
}

void GLProgramCache::reset() {
    clear();
    loadDefaultGLPrograms();
}

void GLProgramCache::clear() {
    // The map is detached first, so whatever a release sets off finds the cache already empty.
    auto programs = std::move(_programs);
    _programs.clear();
    for (auto& entry : programs) entry.second->release();
}

void GLProgramCache::loadDefaultGLPrograms() {
    const auto add = [this](const char* name, const char* vs, const char* fs) {
        auto* p = new GLProgram();
        p->initWithByteArrays(vs, fs);
        p->bindAttribLocation(GLProgram::ATTRIBUTE_NAME_POSITION, GLProgram::VERTEX_ATTRIB_POSITION);
        p->bindAttribLocation(GLProgram::ATTRIBUTE_NAME_COLOR, GLProgram::VERTEX_ATTRIB_COLOR);
        p->bindAttribLocation(GLProgram::ATTRIBUTE_NAME_TEX_COORD, GLProgram::VERTEX_ATTRIB_TEX_COORD);
        p->link();
        p->updateUniforms();
        addGLProgram(p, name);
        // Drops the creation reference, leaving the one taken by addGLProgram to keep the program
        // alive.
        p->release();
    };
    add(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP, shaders::positionTextureColorNoMvpVert,
        shaders::positionTextureColorNoMvpFrag);
    add(GLProgram::SHADER_NAME_POSITION_COLOR, shaders::positionColorVert, shaders::positionColorFrag);
}

}  // namespace engine
