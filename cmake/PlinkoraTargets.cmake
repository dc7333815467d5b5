# Shared compile settings for every target of the project.
add_library(plinkora_options INTERFACE)
target_include_directories(plinkora_options INTERFACE ${PROJECT_SOURCE_DIR})
target_compile_options(plinkora_options INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align
  -Woverloaded-virtual -Wdouble-promotion -Wformat=2 -Wimplicit-fallthrough)
if(EMSCRIPTEN)
  # Exceptions are caught in a few places (option and content parsing): the web toolchain needs them
  # switched on, at compile and link time alike. WebAssembly's own exceptions cost nothing until one
  # is thrown; the JavaScript-emulated kind routes every call that may throw through JavaScript and
  # made the module a tenth larger.
  target_compile_options(plinkora_options INTERFACE -fwasm-exceptions)
  target_link_options(plinkora_options INTERFACE -fwasm-exceptions)
endif()
if(PLINKORA_SANITIZE)
  target_compile_options(plinkora_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined)
  target_link_options(plinkora_options INTERFACE -fsanitize=address,undefined)
endif()
if(PLINKORA_FUZZ)
  # Every source of a fuzz target is instrumented for libFuzzer and the sanitizers; the targets link
  # libFuzzer's main themselves.
  target_compile_options(plinkora_options INTERFACE -fsanitize=address,undefined,fuzzer-no-link
    -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(plinkora_options INTERFACE -fsanitize=address,undefined)
endif()

# plinkora_module(<name> DIR <dir> [DEPS <targets>...])
# One static library per engine module or game subsystem: every .cpp directly in <dir>.
# Each module builds on its own, so a module under construction never breaks the others.
function(plinkora_module name)
  cmake_parse_arguments(ARG "" "DIR" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS ${ARG_DIR}/*.h)
  if(sources)
    add_library(${name} STATIC ${sources} ${headers})
    target_link_libraries(${name} PUBLIC plinkora_options ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE plinkora_options ${ARG_DEPS})
  endif()
endfunction()

# plinkora_test(<name> DIR <dir> DEPS <targets>...): one GoogleTest executable per test folder.
function(plinkora_test name)
  cmake_parse_arguments(ARG "" "DIR" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE plinkora_options ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE PLINKORA_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    PLINKORA_BINARY_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()
