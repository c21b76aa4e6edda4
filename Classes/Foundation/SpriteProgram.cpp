// Shader programs over the built-in sprite vertex source.
#include "Foundation/SpriteProgram.h"

#include "engine/render/GLProgram.h"

// Builds a shader program from the engine's stock sprite vertex source and the caller's fragment
// text.
engine::GLProgram* newSpriteProgram(const std::string& fragment) {
    auto* program = new engine::GLProgram();
    program->initWithByteArrays(engine::shaders::positionTextureColorNoMvpVert, fragment.c_str());
    // Attribute bindings take effect only at the next link, so they must come before link();
    // updateUniforms follows it because uniform locations exist only in a linked program.
    program->bindAttribLocation(engine::GLProgram::ATTRIBUTE_NAME_POSITION, engine::GLProgram::VERTEX_ATTRIB_POSITION);
    program->bindAttribLocation(engine::GLProgram::ATTRIBUTE_NAME_COLOR, engine::GLProgram::VERTEX_ATTRIB_COLOR);
    program->bindAttribLocation(engine::GLProgram::ATTRIBUTE_NAME_TEX_COORD, engine::GLProgram::VERTEX_ATTRIB_TEX_COORD);
    program->link();
    program->updateUniforms();
    return program;
}
