# The browser build: Emscripten's toolchain (preset "web"), the libraries of
# cmake/CatchbackWebDeps.cmake, and how the game becomes a page and the tests node programs.
include(cmake/CatchbackWebDeps.cmake)

# No threads in the browser build (a pthread build needs cross-origin isolation headers).
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)

# Exceptions are caught (Emscripten's default only throws); libc++ 13 names its coroutine
# support "experimental", which clang 14 warns about at every coroutine.
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions -sALLOW_MEMORY_GROWTH=1)

# The tests run under node with the real file system, in the source folder like natively. They
# link the renderer's WebGL 2 calls (multisampling's blit and storage) as the page does, though
# node has no GL context to make them.
set(CATCHBACK_WEB_TEST_LINK_OPTIONS -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sMAX_WEBGL_VERSION=2)

# Makes program `target` a page: catchback.html with its .js, .wasm and .data (assets/ and the
# fonts the content names), our own shell page and start-up script.
function(catchback_web_page target)
    set(WEB ${CMAKE_SOURCE_DIR}/web)
    set_target_properties(${target} PROPERTIES SUFFIX ".html")
    # The fonts the content names, from Debian's font packages (see web/content-fonts.sh).
    execute_process(COMMAND ${WEB}/content-fonts.sh ${CMAKE_SOURCE_DIR}/assets
        OUTPUT_VARIABLE fonts RESULT_VARIABLE rc OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "A font the content names is not installed (web/content-fonts.sh)")
    endif()
    # One a line; each keeps its path, the only folder the game reads fonts from.
    string(REPLACE "\n" ";" fonts "${fonts}")
    set(font_files)
    foreach(font ${fonts})
        list(APPEND font_files "SHELL:--preload-file ${font}@${font}")
    endforeach()
    # SDL's audio needs these two JavaScript helpers; a "$" does not survive CMake and Ninja on a
    # command line, so they go through a response file.
    set(rsp ${CMAKE_BINARY_DIR}/web-library-functions.rsp)
    file(WRITE ${rsp} "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=[\"$autoResumeAudioContext\",\"$dynCall\"]\n")
    # The package is LZ4-compressed (read-only, each file unpacked when it is read): the content
    # is mostly JSON, which shrinks to a third, and keeps the download under 5 MB.
    target_link_options(${target} PRIVATE
        -sENVIRONMENT=web -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -lidbfs.js -sMINIFY_HTML=0 -sLZ4=1
        "SHELL:--shell-file ${WEB}/shell.html" "SHELL:--pre-js ${WEB}/pre.js"
        "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets" ${font_files}
        "SHELL:--exclude-file ${CMAKE_SOURCE_DIR}/assets/FORMAT.md" "@${rsp}")
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${WEB}/shell.html ${WEB}/pre.js)
    # Content changes must repackage the data: the link depends on every asset file.
    file(GLOB_RECURSE asset_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${asset_files})
endfunction()
