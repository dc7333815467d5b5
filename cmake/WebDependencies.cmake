# The web build's libraries, under the names the native build gets from Debian's packages. They are
# cross-compiled from Debian's source packages by scripts/web-deps into PLINKORA_WEB_PREFIX; the
# header-only ones (glm, nlohmann-json, CLI11, stb) are Debian's installed headers, linked there.
set(PLINKORA_WEB_PREFIX "${PROJECT_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH
  "Where scripts/web-deps installed the web build's libraries")
if(NOT EXISTS "${PLINKORA_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "No web libraries in ${PLINKORA_WEB_PREFIX}: run scripts/web-deps first (scripts/dev web does)")
endif()

# plinkora_web_library(<target> [INCLUDES dirs...] [LIBS names...] [DEFINES defs...] [DEPS targets...])
function(plinkora_web_library target)
  cmake_parse_arguments(ARG "" "" "INCLUDES;LIBS;DEFINES;DEPS" ${ARGN})
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(includes "${PLINKORA_WEB_PREFIX}/include")
  foreach(dir ${ARG_INCLUDES})
    list(APPEND includes "${PLINKORA_WEB_PREFIX}/include/${dir}")
  endforeach()
  set(libs ${ARG_DEPS})
  foreach(lib ${ARG_LIBS})
    list(APPEND libs "${PLINKORA_WEB_PREFIX}/lib/lib${lib}.a")
  endforeach()
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${includes}"
    INTERFACE_LINK_LIBRARIES "${libs}" INTERFACE_COMPILE_DEFINITIONS "${ARG_DEFINES}")
endfunction()

plinkora_web_library(SDL2::SDL2 INCLUDES SDL2 LIBS SDL2)
plinkora_web_library(SDL2_mixer::SDL2_mixer INCLUDES SDL2 LIBS SDL2_mixer DEPS SDL2::SDL2)
plinkora_web_library(glm::glm)
plinkora_web_library(nlohmann_json::nlohmann_json)
plinkora_web_library(CLI11::CLI11)
plinkora_web_library(spdlog::spdlog LIBS spdlog fmt DEFINES SPDLOG_COMPILED_LIB SPDLOG_FMT_EXTERNAL)
plinkora_web_library(SQLite::SQLite3 LIBS sqlite3)
plinkora_web_library(PkgConfig::BULLET INCLUDES bullet LIBS BulletDynamics BulletCollision LinearMath)
plinkora_web_library(PkgConfig::STB LIBS stb)
# WebGL2 is OpenGL ES 3.0: the page's context is made by SDL through emscripten's WebGL layer.
add_library(plinkora_gl INTERFACE)
target_link_options(plinkora_gl INTERFACE -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
