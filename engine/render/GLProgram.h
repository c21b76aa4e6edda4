// Shader programs as recorded state: sources, attribute bindings, uniform locations and values.
#pragma once

#include "engine/base/Ref.h"

#include <array>
#include <map>
#include <string>
#include <vector>

namespace engine {

/** One uniform value as last set: its kind and up to four components. */
struct UniformValue {
    enum class Kind { Float, Vec2, Vec3, Vec4, Int };
    Kind kind = Kind::Float;
    std::array<float, 4> v{};  // the components set; the rest stay 0
    int i = 0;                 // for Kind::Int

    int componentCount() const;
    bool operator==(const UniformValue& o) const;
};

class GLProgram : public Ref {
public:
    static const char* const ATTRIBUTE_NAME_POSITION;   // "a_position"
    static const char* const ATTRIBUTE_NAME_COLOR;      // "a_color"
    static const char* const ATTRIBUTE_NAME_TEX_COORD;  // "a_texCoord"
    static constexpr int VERTEX_ATTRIB_POSITION = 0;
    static constexpr int VERTEX_ATTRIB_COLOR = 1;
    static constexpr int VERTEX_ATTRIB_TEX_COORD = 2;

    /** Names under which the cache registers the built-in programs. */
    static const char* const SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP;
    static const char* const SHADER_NAME_POSITION_COLOR;

    GLProgram() = default;
    /** Autoreleased; the sources are kept as given (empty ones make link() fail). */
    static GLProgram* createWithByteArrays(const char* vShader, const char* fShader);
    /** Null sources count as empty. Always true: compiling is not simulated. */
    bool initWithByteArrays(const char* vShader, const char* fShader);

    void bindAttribLocation(const std::string& name, int index) { _bindings[name] = index; }
    /** True unless a source is empty. */
    bool link();
    bool isLinked() const { return _linked; }
    void updateUniforms() { ++_updateCount; }
    void use() { ++_useCount; }

    /** A stable index per name, handed out in order of first request, from 0. */
    int getUniformLocation(const std::string& name);
    /** A location not handed out by this program is ignored. */
    void setUniformLocationWith1f(int location, float v0);
    void setUniformLocationWith2f(int location, float v0, float v1);
    void setUniformLocationWith3f(int location, float v0, float v1, float v2);
    void setUniformLocationWith4f(int location, float v0, float v1, float v2, float v3);
    void setUniformLocationWith1i(int location, int v0);

    const std::string& getVertexSource() const { return _vertexSource; }
    const std::string& getFragmentSource() const { return _fragmentSource; }
    const std::map<std::string, int>& getAttribBindings() const { return _bindings; }
    /** The value last set for `name`, or null when none was. */
    const UniformValue* getUniformValue(const std::string& name) const;
    int getUseCount() const { return _useCount; }
    int getUpdateUniformsCount() const { return _updateCount; }

private:
    void store(int location, const UniformValue& value);

    std::string _vertexSource;
    std::string _fragmentSource;
    std::map<std::string, int> _bindings;
    std::map<std::string, int> _locations;
    std::vector<std::string> _locationNames;
    std::map<std::string, UniformValue> _values;
    bool _linked = false;
    int _useCount = 0;
    int _updateCount = 0;
};

namespace shaders {
/** Vertex source of the built-in textured program: positions arrive already projected. */
extern const char* const positionTextureColorNoMvpVert;
extern const char* const positionTextureColorNoMvpFrag;
extern const char* const positionColorVert;
extern const char* const positionColorFrag;
}  // namespace shaders

}  // namespace engine
