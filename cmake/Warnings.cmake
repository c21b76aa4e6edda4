# One warning set for every target of the project; CI builds turn them into errors.
option(PI_WERROR "Treat warnings as errors" OFF)
set(PI_WARNINGS -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor -Wcast-align
    -Woverloaded-virtual -Wnull-dereference -Wformat=2 -Wimplicit-fallthrough)
if(PI_WERROR)
  list(APPEND PI_WARNINGS -Werror)
endif()
function(pi_warnings target)
  target_compile_options(${target} PRIVATE ${PI_WARNINGS})
endfunction()
