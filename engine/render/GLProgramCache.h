// The named shader programs: the built-ins and those the game adds.
#pragma once

#include "engine/render/GLProgram.h"

#include <map>
#include <string>

namespace engine {

class GLProgramCache {
public:
    /** Created on first use with the built-in programs registered. Main thread only. */
    static GLProgramCache* getInstance();
    static void destroyInstance();

    /** Null when no program is registered under `name`. */
    GLProgram* getGLProgram(const std::string& name) const;
    /** Retains `program` and replaces (releasing) any program of that name; null is ignored. */
    void addGLProgram(GLProgram* program, const std::string& name);
    /** Drops every program, then registers fresh built-ins. */
    void reset();
    size_t size() const { return _programs.size(); }

    GLProgramCache(const GLProgramCache&) = delete;
    GLProgramCache& operator=(const GLProgramCache&) = delete;

private:
    GLProgramCache();
    ~GLProgramCache();
    void clear();
    void loadDefaultGLPrograms();

    std::map<std::string, GLProgram*> _programs;
};

}  // namespace engine
