# Component and settings types register themselves from static initialisers in their .cpp files.
# A plain static link drops object files that nothing refers to, and their registrations with
# them, so programs that load content link these libraries whole.
function(catchback_link_whole target)
    set(files)
    foreach(lib ${ARGN})
        if(TARGET ${lib})
            get_target_property(kind ${lib} TYPE)
            if(kind STREQUAL "STATIC_LIBRARY")
                list(APPEND files $<TARGET_FILE:${lib}>)
            endif()
        endif()
    endforeach()
    if(files)
        target_link_options(${target} PRIVATE "LINKER:--whole-archive" ${files} "LINKER:--no-whole-archive")
    endif()
endfunction()
