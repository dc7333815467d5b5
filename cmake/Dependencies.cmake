# Every third-party library comes from Debian's packages (scripts/dev installs them); the web build's
# are built from Debian's source packages instead (cmake/WebDependencies.cmake).
if(EMSCRIPTEN)
  include(${CMAKE_CURRENT_LIST_DIR}/WebDependencies.cmake)
  return()
endif()
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SDL2 REQUIRED CONFIG)
find_package(SDL2_mixer REQUIRED CONFIG)
find_package(glm REQUIRED CONFIG)
find_package(nlohmann_json 3 REQUIRED CONFIG)
find_package(CLI11 REQUIRED CONFIG)
find_package(spdlog REQUIRED CONFIG)
find_package(SQLite3 REQUIRED)
# Bullet's own CMake config is broken on Debian; its pkg-config file is not.
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
# The GL loader: libepoxy on the desktop (the web build reaches WebGL2 directly).
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
add_library(plinkora_gl INTERFACE)
target_link_libraries(plinkora_gl INTERFACE PkgConfig::EPOXY)
# libstb already holds the implementations: link it and define no STB_*_IMPLEMENTATION.
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
if(PLINKORA_TESTS)
  find_package(GTest REQUIRED CONFIG)
endif()
if(PLINKORA_BENCH)
  find_package(benchmark REQUIRED CONFIG)
endif()
