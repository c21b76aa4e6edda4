// The game's start-up that every game test program gets before its tests run: the seam table is
// filled as the application fills it when it starts.
#include "App/SeamsInstall.h"

namespace {
const bool kSeamsInstalled = (installSeams(), true);
}  // namespace
