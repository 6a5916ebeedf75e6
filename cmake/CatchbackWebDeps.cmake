# The browser build's libraries: built by web/build-libs.sh into build/web-libs/prefix (SDL2,
# SDL2_mixer, Bullet, SQLite, Recast/Detour, GoogleTest), plus the header-only libraries of the
# Debian packages. The targets carry the same names as the native ones, so the engine's
# CMakeLists files read the same for both.
set(CATCHBACK_WEB_PREFIX "${CMAKE_SOURCE_DIR}/build/web-libs/prefix" CACHE PATH "Libraries built for the web")
set(P ${CATCHBACK_WEB_PREFIX})
if(NOT EXISTS ${P}/lib/libSDL2.a)
    message(FATAL_ERROR "No web libraries in ${P}: run web/build-libs.sh (make deps-web does)")
endif()

# Only the header folders themselves: /usr/include as a whole would bring the host's C library.
set(HOST_HEADERS ${CMAKE_BINARY_DIR}/host-include)
file(MAKE_DIRECTORY ${HOST_HEADERS})
foreach(dir glm nlohmann CLI)
    if(NOT EXISTS ${HOST_HEADERS}/${dir})
        file(CREATE_LINK /usr/include/${dir} ${HOST_HEADERS}/${dir} SYMBOLIC)
    endif()
endforeach()

function(catchback_web_library name)
    cmake_parse_arguments(A "" "" "INCLUDE;LIBS" ${ARGN})
    add_library(${name} INTERFACE IMPORTED GLOBAL)
    set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${A_INCLUDE}"
        INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${A_INCLUDE}" INTERFACE_LINK_LIBRARIES "${A_LIBS}")
endfunction()

# SDL2_mixer is linked by its path: "-lSDL2_mixer" makes Emscripten look for its own port.
catchback_web_library(PkgConfig::SDL2 INCLUDE ${P}/include/SDL2 LIBS ${P}/lib/libSDL2.a)
catchback_web_library(PkgConfig::SDL2_MIXER INCLUDE ${P}/include/SDL2 LIBS ${P}/lib/libSDL2_mixer.a)
# WebGL 2 is GLES 3.0: the epoxy header is mapped onto <GLES3/gl3.h> (cmake/web-include).
catchback_web_library(PkgConfig::EPOXY INCLUDE ${CMAKE_SOURCE_DIR}/cmake/web-include)
catchback_web_library(PkgConfig::BULLET INCLUDE ${P}/include/bullet
    LIBS "${P}/lib/libBulletDynamics.a;${P}/lib/libBulletCollision.a;${P}/lib/libLinearMath.a")
catchback_web_library(PkgConfig::SQLITE3 INCLUDE ${P}/include LIBS ${P}/lib/libsqlite3.a)
catchback_web_library(nlohmann_json::nlohmann_json INCLUDE ${HOST_HEADERS})
catchback_web_library(glm::glm INCLUDE ${HOST_HEADERS})
catchback_web_library(GTest::gtest INCLUDE ${P}/include LIBS ${P}/lib/libgtest.a)
catchback_web_library(GTest::gmock INCLUDE ${P}/include LIBS "${P}/lib/libgmock.a;${P}/lib/libgtest.a")

# Navigation meshes are built when Recast and Detour could be built for the web.
if(EXISTS ${P}/lib/libRecast.a AND EXISTS ${P}/lib/libDetour.a)
    set(RECAST_INCLUDE_DIR ${P}/include/recastnavigation CACHE PATH "")
    set(RECAST_LIBRARY ${P}/lib/libRecast.a CACHE FILEPATH "")
    set(DETOUR_LIBRARY ${P}/lib/libDetour.a CACHE FILEPATH "")
    set(CATCHBACK_WEB_RECAST_INCLUDE ${P}/include/recastnavigation)
else()
    message(STATUS "No Recast/Detour built for the web: navigation meshes cannot be built, and engine/nav's tests are left out")
    set(CATCHBACK_NAV_WITHOUT_RECAST ON)
    set(CATCHBACK_SKIPPED_TESTS engine_nav)
endif()

add_library(catchback_thirdparty INTERFACE)
target_link_libraries(catchback_thirdparty INTERFACE
    PkgConfig::SDL2 PkgConfig::SDL2_MIXER PkgConfig::EPOXY PkgConfig::BULLET PkgConfig::SQLITE3
    nlohmann_json::nlohmann_json glm::glm)
target_include_directories(catchback_thirdparty SYSTEM INTERFACE /usr/include/stb ${CATCHBACK_WEB_RECAST_INCLUDE})
