// test::resetAll: returns every engine singleton to its start state between tests.
#pragma once

namespace engine::test {

/**
 * Leaves no state for the next test: the running scene exits and is cleaned up, the
 * scheduler and the notification centre are emptied or destroyed, every module's caches and
 * singletons are reset, the main-thread queue is cleared and the pool drained.
 */
void resetAll();

} // namespace engine::test
