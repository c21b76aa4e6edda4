# One warning set for every target of the project; CI builds turn them into errors.
option(PI_WERROR "Treat warnings as errors" OFF)
set(PI_WARNINGS -Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Wcast-align
    -Woverloaded-virtual -Wnull-dereference -Wformat=2 -Wimplicit-fallthrough)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  list(APPEND PI_WARNINGS -Wshadow=local)
else()
  # The packaged RapidJSON's member iterators compare both ways round under C++20's rewritten
  # operators; clang flags every comparison with an end iterator at the caller.
  list(APPEND PI_WARNINGS -Wshadow-uncaptured-local -Wno-ambiguous-reversed-operator)
endif()
# GCC 12 at -O3 (the benchmarks' build) reports overlaps and null pointers inside libstdc++'s
# inlined string and vector code that no caller can reach; the other builds keep both checks.
option(PI_BENCH_QUIET_INLINES "Leave out the checks GCC misreports in -O3 inlines" OFF)
if(PI_BENCH_QUIET_INLINES AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  list(APPEND PI_WARNINGS -Wno-restrict -Wno-null-dereference)
endif()
if(PI_WERROR)
  list(APPEND PI_WARNINGS -Werror)
endif()
function(pi_warnings target)
  target_compile_options(${target} PRIVATE ${PI_WARNINGS})
endfunction()
