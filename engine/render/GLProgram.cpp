// Recorded shader programs and the project's own built-in shader sources.
#include "engine/render/GLProgram.h"

namespace engine {

// Records what a shader program is given, without compiling it. Sources go in through
// initWithByteArrays, and link() checks only that both are present. getUniformLocation numbers
// uniform names, and the setters turn a number back into its name before storing, so
// getUniformValue can look values up without a location. The built-in sources spell out the
// attribute names defined here, so the two must change together.
const char* const GLProgram::ATTRIBUTE_NAME_POSITION = "a_position";
const char* const GLProgram::ATTRIBUTE_NAME_COLOR = "a_color";
const char* const GLProgram::ATTRIBUTE_NAME_TEX_COORD = "a_texCoord";
const char* const GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP = "engine.positionTextureColorNoMvp";
const char* const GLProgram::SHADER_NAME_POSITION_COLOR = "engine.positionColor";

namespace shaders {
// The varyings must agree in name and type with those in the fragment source below, as GLSL
// matches them by name.
const char* const positionTextureColorNoMvpVert = R"(attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
void main() {
    gl_Position = a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
}
)";
const char* const positionTextureColorNoMvpFrag = R"(varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    gl_FragColor = v_fragmentColor * texture2D(u_texture, v_texCoord);
}
)";
// Unlike the textured program, this one multiplies positions by u_mvp, so that uniform has to be
// supplied.
const char* const positionColorVert = R"(attribute vec4 a_position;
attribute vec4 a_color;
uniform mat4 u_mvp;
varying vec4 v_fragmentColor;
void main() {
    gl_Position = u_mvp * a_position;
    v_fragmentColor = a_color;
}
)";
const char* const positionColorFrag = R"(varying vec4 v_fragmentColor;
void main() {
    gl_FragColor = v_fragmentColor;
}
)";
}  // namespace shaders

int UniformValue::componentCount() const {
    switch (kind) {
        case Kind::Float: return 1;
        case Kind::Vec2: return 2;
        case Kind::Vec3: return 3;
        case Kind::Vec4: return 4;
        case Kind::Int: return 1;
    }
    // Every enumerator returns above; this covers a kind outside the enumeration.
    return 0;
}

// Both payloads are compared whatever the kind. That works because the setters zero the parts they
// don't use. A NaN component makes a value unequal even to itself.
bool UniformValue::operator==(const UniformValue& o) const { return kind == o.kind && v == o.v && i == o.i; }

GLProgram* GLProgram::createWithByteArrays(const char* vShader, const char* fShader) {
    auto* p = new GLProgram();
    p->initWithByteArrays(vShader, fShader);
    p->autorelease();
    return p;
}

bool GLProgram::initWithByteArrays(const char* vShader, const char* fShader) {
    _vertexSource = vShader ? vShader : "";
    _fragmentSource = fShader ? fShader : "";
    // New sources cancel an earlier link, while bindings, locations and stored values are kept.
    _linked = false;
    return true;
}

bool GLProgram::link() {
    _linked = !_vertexSource.empty() && !_fragmentSource.empty();
    return _linked;
}

int GLProgram::getUniformLocation(const std::string& name) {
    const auto it = _locations.find(name);
    if (it != _locations.end()) return it->second;
    // The next location is the count of names so far: the first name gets 0, the second 1, and
    // asking for the first again returns 0. The name is not checked against the sources.
    const int location = static_cast<int>(_locationNames.size());
    _locations.emplace(name, location);
    // The position in this vector is the location, so names must never be removed or reordered,
    // and both containers must grow together.
    _locationNames.push_back(name);
    return location;
}

void GLProgram::store(int location, const UniformValue& value) {
    // With two names handed out, 0 and 1 pass, while -1 and 2 are dropped.
    if (location < 0 || static_cast<size_t>(location) >= _locationNames.size()) return;
    _values[_locationNames[static_cast<size_t>(location)]] = value;
}

void GLProgram::setUniformLocationWith1f(int location, float v0) {
    store(location, {UniformValue::Kind::Float, {v0, 0, 0, 0}, 0});
}

void GLProgram::setUniformLocationWith2f(int location, float v0, float v1) {
    store(location, {UniformValue::Kind::Vec2, {v0, v1, 0, 0}, 0});
}

void GLProgram::setUniformLocationWith3f(int location, float v0, float v1, float v2) {
    store(location, {UniformValue::Kind::Vec3, {v0, v1, v2, 0}, 0});
}

void GLProgram::setUniformLocationWith4f(int location, float v0, float v1, float v2, float v3) {
    store(location, {UniformValue::Kind::Vec4, {v0, v1, v2, v3}, 0});
}

void GLProgram::setUniformLocationWith1i(int location, int v0) {
    store(location, {UniformValue::Kind::Int, {}, v0});
}

const UniformValue* GLProgram::getUniformValue(const std::string& name) const {
    const auto it = _values.find(name);
    // The pointer stays valid when other names are added, since std::map does not move its
    // entries; setting the same name again changes the value behind it.
    return it == _values.end() ? nullptr : &it->second;
}

}  // namespace engine
