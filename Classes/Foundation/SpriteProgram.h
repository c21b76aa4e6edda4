// Shader programs over the built-in sprite vertex source, as the game's effect programs are made.
#pragma once

#include <string>

namespace engine {
class GLProgram;
}

/**
 * A new program of the built-in sprite vertex source and `fragment`, with the position,
 * colour and texture attributes bound, linked and its uniforms updated. The caller owns the
 * one reference it starts with.
 */
engine::GLProgram* newSpriteProgram(const std::string& fragment);
