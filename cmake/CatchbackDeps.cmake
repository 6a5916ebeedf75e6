# Third-party libraries, all from Debian packages. Only engine/ folders include their headers;
# the rest of the code links them through catchback_thirdparty and sees our own types.
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)
find_package(nlohmann_json 3 REQUIRED)
find_package(glm REQUIRED)

add_library(catchback_thirdparty INTERFACE)
target_link_libraries(catchback_thirdparty INTERFACE
    PkgConfig::SDL2 PkgConfig::SDL2_MIXER PkgConfig::EPOXY PkgConfig::BULLET PkgConfig::SQLITE3
    nlohmann_json::nlohmann_json glm::glm)
target_include_directories(catchback_thirdparty SYSTEM INTERFACE /usr/include/stb /usr/include/recastnavigation)
