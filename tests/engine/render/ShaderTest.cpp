// Shader programs, the program cache with its built-ins, and per-node program states.
#include "engine/render/GLProgramCache.h"
#include "engine/render/GLProgramState.h"
#include "engine/render/Sprite.h"
#include "support/harness/EngineEnv.h"
#include "support/harness/Reset.h"

#include <gtest/gtest.h>

namespace engine::test {
namespace {

// Exercises shader programs on three levels: a single program that remembers its sources,
// attribute bindings and uniform values; the cache that holds programs by name; and the state on a
// node that collects uniforms and hands them to its program on apply(). The tests read recorded
// values back and look at no rendered output. Reference counts show what the cache holds, and
// resetAll() brings the cache back to its built-in programs.
class ShaderTest : public EngineEnv {};

TEST_F(ShaderTest, ProgramRecordsSourcesBindingsAndUniforms) {
    GLProgram* p = GLProgram::createWithByteArrays(shaders::positionTextureColorNoMvpVert, "void main(){}");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getVertexSource(), shaders::positionTextureColorNoMvpVert);
    EXPECT_EQ(p->getFragmentSource(), "void main(){}");
    p->bindAttribLocation(GLProgram::ATTRIBUTE_NAME_POSITION, GLProgram::VERTEX_ATTRIB_POSITION);
    p->bindAttribLocation(GLProgram::ATTRIBUTE_NAME_TEX_COORD, GLProgram::VERTEX_ATTRIB_TEX_COORD);
    // Written with the literal name and slot, so it also pins the two constants bound above: the
    // texture coordinate attribute is "a_texCoord" and sits in slot 2.
    EXPECT_EQ(p->getAttribBindings().at("a_texCoord"), 2);
    EXPECT_TRUE(p->link());

    // A location belongs to a name: two names get different locations, and asking again gives the
    // same one, so a caller may keep it.
    const int alpha = p->getUniformLocation("u_alpha");
    const int time = p->getUniformLocation("uTime");
    EXPECT_NE(alpha, time);
    EXPECT_EQ(p->getUniformLocation("u_alpha"), alpha);
    p->setUniformLocationWith1f(alpha, 0.25f);
    p->setUniformLocationWith4f(time, 1, 2, 3, 4);
    p->setUniformLocationWith1f(99, 7.f);  // never handed out: ignored
    ASSERT_NE(p->getUniformValue("u_alpha"), nullptr);
    EXPECT_FLOAT_EQ(p->getUniformValue("u_alpha")->v[0], 0.25f);
    EXPECT_EQ(p->getUniformValue("uTime")->componentCount(), 4);
    EXPECT_FLOAT_EQ(p->getUniformValue("uTime")->v[3], 4.f);
    // A name without a recorded value reads as null, not as zero, so callers have to check before
    // they dereference.
    EXPECT_EQ(p->getUniformValue("never"), nullptr);

    // Creation still has to return an object for an empty or null source, because link() is called
    // on the result unchecked. The failure shows up only as link() returning false.
    for (const auto& [v, f] : std::vector<std::pair<const char*, const char*>>{{"", "f"}, {"v", ""}, {nullptr, "f"}}) {
        GLProgram* broken = GLProgram::createWithByteArrays(v, f);
        EXPECT_FALSE(broken->link());
    }
}

TEST_F(ShaderTest, CacheHoldsBuiltInsAndGameProgramsUntilReset) {
    GLProgramCache* cache = GLProgramCache::getInstance();
    GLProgram* builtIn = cache->getGLProgram(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP);
    ASSERT_NE(builtIn, nullptr);
    EXPECT_TRUE(builtIn->isLinked());
    EXPECT_EQ(builtIn->getVertexSource(), shaders::positionTextureColorNoMvpVert);
    ASSERT_NE(cache->getGLProgram(GLProgram::SHADER_NAME_POSITION_COLOR), nullptr);
    EXPECT_EQ(cache->getGLProgram("myShader"), nullptr);

    GLProgram* mine = GLProgram::createWithByteArrays("v", "f");
    cache->addGLProgram(mine, "myShader");
    // One reference is from creation and one is the cache's.
    EXPECT_EQ(mine->getReferenceCount(), 2u);
    GLProgram* other = GLProgram::createWithByteArrays("v2", "f2");
    cache->addGLProgram(other, "myShader");
    EXPECT_EQ(cache->getGLProgram("myShader"), other);
    // Replacing the entry released the cache's reference but not the one from creation, so mine
    // can still be read here.
    EXPECT_EQ(mine->getReferenceCount(), 1u);
    cache->addGLProgram(other, "myShader");  // the same again must not drop it
    // Still creation plus cache: a second retain without a release would read 3.
    EXPECT_EQ(other->getReferenceCount(), 2u);

    // Even a replaced built-in comes back on reset.
    cache->addGLProgram(other, GLProgram::SHADER_NAME_POSITION_COLOR);
    resetAll();
    // The instance is fetched again after the reset and the local cache pointer is left alone, so
    // the test does not depend on the cache object surviving.
    EXPECT_EQ(GLProgramCache::getInstance()->getGLProgram("myShader"), nullptr);
    GLProgram* restored = GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_POSITION_COLOR);
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->getVertexSource(), shaders::positionColorVert);
}

TEST_F(ShaderTest, ProgramStatesRecordUniformsPerNode) {
    GLProgram* hsv = GLProgram::createWithByteArrays("v", "f");
    GLProgramCache::getInstance()->addGLProgram(hsv, "myHSV");
    Sprite* a = Sprite::create();
    Sprite* b = Sprite::create();
    a->setGLProgram(hsv);
    b->setGLProgram(hsv);
    // Two nodes with one program still get separate states, otherwise a uniform set on one sprite
    // would show on the other.
    ASSERT_NE(a->getGLProgramState(), b->getGLProgramState());
    EXPECT_EQ(a->getGLProgram(), hsv);

    GLProgramState* state = a->getGLProgramState();
    state->setUniformFloat("ualpha", 0.5f);
    state->setUniformVec2("percenty", Vec2(0.1f, 0.9f));
    state->setUniformVec3("hsl0", Vec3(1, 2, 3));
    state->setUniformVec4("range0", Vec4(4, 5, 6, 7));
    state->setUniformInt("u_flag", 3);
    state->setUniformFloat("ualpha", 0.75f);  // the last value wins

    ASSERT_NE(state->getUniformValue("ualpha"), nullptr);
    EXPECT_FLOAT_EQ(state->getUniformValue("ualpha")->v[0], 0.75f);
    EXPECT_EQ(state->getUniformValue("percenty")->kind, UniformValue::Kind::Vec2);
    EXPECT_FLOAT_EQ(state->getUniformValue("percenty")->v[1], 0.9f);
    EXPECT_FLOAT_EQ(state->getUniformValue("hsl0")->v[2], 3.f);
    EXPECT_FLOAT_EQ(state->getUniformValue("range0")->v[3], 7.f);
    // Integers are kept in the field i, not in the float array v.
    EXPECT_EQ(state->getUniformValue("u_flag")->i, 3);
    // Both sprites use hsv, yet the values set through a stay out of b's state.
    EXPECT_EQ(b->getGLProgramState()->getUniformValue("ualpha"), nullptr);

    // Values reach the program only by way of apply(), which also counts as one use of it.
    state->apply();
    EXPECT_FLOAT_EQ(hsv->getUniformValue("ualpha")->v[0], 0.75f);
    EXPECT_EQ(hsv->getUseCount(), 1);

    // A fresh program on the node gives it a fresh, empty state.
    a->setGLProgram(hsv);
    // The program is the same hsv as before, yet the 0.75 is gone: whatever was set before
    // setGLProgram() has to be set again.
    EXPECT_EQ(a->getGLProgramState()->getUniformValue("ualpha"), nullptr);

    // The shared state of a program is one object until the caches are purged.
    GLProgramState* shared = GLProgramState::getOrCreateWithGLProgram(hsv);
    // The name is resolved through the program cache to hsv, so it leads to the same shared state.
    // An unknown name or a null program gives null.
    EXPECT_EQ(GLProgramState::getOrCreateWithGLProgramName("myHSV"), shared);
    EXPECT_EQ(GLProgramState::getOrCreateWithGLProgramName("absent"), nullptr);
    EXPECT_EQ(GLProgramState::getOrCreateWithGLProgram(nullptr), nullptr);
    b->setGLProgramState(shared);
    // Set after the state was attached and still seen through b: the node refers to the shared
    // object and does not copy it.
    shared->setUniformFloat("uTime", 2.f);
    EXPECT_FLOAT_EQ(b->getGLProgramState()->getUniformValue("uTime")->v[0], 2.f);
}

}  // namespace
}  // namespace engine::test
