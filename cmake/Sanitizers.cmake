# Sanitizer builds: address + undefined behaviour, or thread. Failures abort the test.
if(PI_SANITIZE AND PI_TSAN)
  message(FATAL_ERROR "PI_SANITIZE and PI_TSAN exclude each other")
endif()
if(PI_SANITIZE)
  # float-cast-overflow is not part of "undefined" with GCC: a float beyond the target type's
  # range converted to an integer must fail the tests too.
  add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined,float-cast-overflow)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow)
  add_compile_definitions(PI_SANITIZER_BUILD=1)
  # The packaged RapidJSON 1.1 stack adds a zero offset to a null pointer before its first
  # allocation, on every JSON text; only that check in only that header is silenced.
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    add_compile_options(-fsanitize-ignorelist=${CMAKE_CURRENT_LIST_DIR}/rapidjson-ubsan.ignore)
  endif()
endif()
# pi_fuzz_instrument(target): the libraries the fuzz targets exercise carry the coverage the
# fuzzer follows; the tests built beside them do not, which keeps them quicker to compile.
function(pi_fuzz_instrument target)
  if(PI_FUZZ)
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link)
  endif()
endfunction()
if(PI_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
  add_compile_definitions(PI_SANITIZER_BUILD=1)
endif()
