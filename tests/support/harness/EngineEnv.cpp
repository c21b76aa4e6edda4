// test::EngineEnv and the harness's exception policy.
#include "support/harness/EngineEnv.h"

#include "engine/base/Clock.h"
#include "engine/base/Exceptions.h"
#include "engine/base/Random.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "platform/JavaSide.h"
#include "support/harness/Reset.h"

namespace engine::test {

// Gives each test the same starting state and clears it afterwards. SetUp resets what earlier
// tests left, turns escaped exceptions and misfit Java calls into test failures, and then builds
// the log capture, the fixtures and, if wanted, a view.
void installTestExceptionPolicy() {
    setExceptionHandler([](const std::string& where, const std::string& what) {
        ADD_FAILURE() << "exception escaped a " << where << " callback: " << what;
    });
}

EngineEnv::EngineEnv() = default;
EngineEnv::~EngineEnv() = default;

void EngineEnv::SetUp() {
    resetAll();
    installTestExceptionPolicy();
    platform::JavaSide::getInstance().setMismatchHandler([](const platform::JCall& call) {
        ADD_FAILURE() << "Java call " << call.classPath << "." << call.method << call.signature
                      << " with arguments or an answer that do not fit";
    });
    // A hand-driven clock and fixed seeds make times and random draws repeat from run to run.
    engine::clock::useManual(engine::clock::kManualStart);
    engine::random::seed(12345);
    engine::rand48::srand48(0);
    _logs = std::make_unique<LogCapture>();
    _fixtures = std::make_unique<FixtureTree>();
    _fixtures->install();
    _frames = FrameDriver();
    if (_withView) {
        GLView* view = GLView::createWithRect("test", Rect(0, 0, 1024, 768));
        // The design size equals the window size, so the scale is 1 and points match pixels.
        view->setDesignResolutionSize(1024, 768, ResolutionPolicy::SHOW_ALL);
        Director::getInstance()->setOpenGLView(view);
    }
}

void EngineEnv::TearDown() {
    // The reset runs while the fixtures and the log capture still exist; they go last.
    resetAll();
    resetExceptionHandler();
    _fixtures.reset();
    _logs.reset();
}

} // namespace engine::test
