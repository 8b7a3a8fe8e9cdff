# SPDX-License-Identifier: MIT
# What a Windows build needs beyond the common rules: a cross build's native
# renderers, Wine as the tests' emulator, the programs' resources, and Qt's
# libraries copied beside the installed programs.

set(QUILLORN_HOST_TOOLS "" CACHE FILEPATH
    "quillorn_host_tools.cmake of a native build of this tree, whose renderers a cross build runs")
if(CMAKE_CROSSCOMPILING AND QUILLORN_HOST_TOOLS)
    include(${QUILLORN_HOST_TOOLS})
endif()

# A native build runs programs it built (the renderers, the tests), and they
# find Qt's libraries only on PATH. Commands take this in `cmake -E env`.
set(QUILLORN_TOOL_ENV "")
if(NOT CMAKE_CROSSCOMPILING)
    string(REPLACE ";" "$<SEMICOLON>" path "$ENV{PATH}")
    set(QUILLORN_TOOL_ENV "PATH=$<TARGET_FILE_DIR:Qt6::Core>$<SEMICOLON>${path}")
endif()

# CTest runs every program of a cross build through this wrapper, which sets up
# a private Wine prefix's environment (tests/windows/wine_prefix.sh makes it).
if(CMAKE_CROSSCOMPILING AND NOT CMAKE_CROSSCOMPILING_EMULATOR)
    find_program(QUILLORN_WINE wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
    find_program(QUILLORN_WINE wine64)
    if(QUILLORN_WINE)
        set(QUILLORN_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
        get_filename_component(QUILLORN_QT_PREFIX "${Qt6_DIR}/../../.." ABSOLUTE)
        execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++-6.dll
                        OUTPUT_VARIABLE runtime_dll OUTPUT_STRIP_TRAILING_WHITESPACE)
        execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libwinpthread-1.dll
                        OUTPUT_VARIABLE pthread_dll OUTPUT_STRIP_TRAILING_WHITESPACE)
        get_filename_component(QUILLORN_RUNTIME_DIR "${runtime_dll}" DIRECTORY)
        get_filename_component(QUILLORN_PTHREAD_DIR "${pthread_dll}" DIRECTORY)
        configure_file(${CMAKE_SOURCE_DIR}/tests/windows/wine_run.sh.in
                       ${CMAKE_BINARY_DIR}/wine-run @ONLY
                       FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
                                        GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
        set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run)
    endif()
endif()

# The runtime libraries a MinGW program needs beside it; MSVC's come with Windows.
function(quillorn_mingw_runtime out)
    set(dlls)
    if(MINGW OR CMAKE_CXX_COMPILER MATCHES "mingw")
        foreach(name libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
            execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${name}
                            OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
            if(IS_ABSOLUTE "${path}" AND EXISTS "${path}")
                list(APPEND dlls "${path}")
            endif()
        endforeach()
    endif()
    set(${out} ${dlls} PARENT_SCOPE)
endfunction()

# Without windeployqt (Qt before 6.5, or a cross-built Qt): the three Qt
# libraries, the windows platform plug-in, the native style and the compiler's
# runtime, stripped of their symbols, as a player's machine has no Qt.
function(quillorn_deploy_beside_programs)
    quillorn_mingw_runtime(runtime)
    set(dest ${CMAKE_INSTALL_BINDIR})
    install(FILES $<TARGET_FILE:Qt6::Core> $<TARGET_FILE:Qt6::Gui> $<TARGET_FILE:Qt6::Widgets>
                  ${runtime}
            DESTINATION ${dest})
    install(FILES $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> DESTINATION ${dest}/platforms)
    install(FILES $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin> DESTINATION ${dest}/styles)
    if(CMAKE_STRIP)
        set(files $<TARGET_FILE_NAME:Qt6::Core> $<TARGET_FILE_NAME:Qt6::Gui>
                  $<TARGET_FILE_NAME:Qt6::Widgets>
                  platforms/$<TARGET_FILE_NAME:Qt6::QWindowsIntegrationPlugin>
                  styles/$<TARGET_FILE_NAME:Qt6::QWindowsVistaStylePlugin>)
        foreach(dll IN LISTS runtime)
            get_filename_component(name ${dll} NAME)
            list(APPEND files ${name})
        endforeach()
        install(CODE "
            foreach(f ${files})
                set(path \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${dest}/\${f}\")
                execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded \"\${path}\"
                                COMMAND_ERROR_IS_FATAL ANY)
            endforeach()")
    endif()
    install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION ${dest} RENAME LICENSE.txt)
endfunction()

# The icon (rendered from the SVG into a .ico by the icon renderer) and version
# information (scoring/version.h, which the .rc includes), compiled into a program.
function(quillorn_windows_resources target description)
    if(TARGET host_quillorn-icon-render)
        set(renderer host_quillorn-icon-render)
    elseif(TARGET quillorn-icon-render)
        set(renderer quillorn-icon-render)
    endif()
    set(QUILLORN_ICO "")
    if(renderer)
        set(ico ${CMAKE_BINARY_DIR}/quillorn.ico)
        if(NOT TARGET quillorn_ico)
            add_custom_command(OUTPUT ${ico}
                COMMAND ${CMAKE_COMMAND} -E env ${QUILLORN_TOOL_ENV} QT_QPA_PLATFORM=offscreen
                        $<TARGET_FILE:${renderer}> ${CMAKE_SOURCE_DIR}/data/quillorn.svg
                        16,20,24,32,40,48,64,256 ${ico}
                DEPENDS ${CMAKE_SOURCE_DIR}/data/quillorn.svg ${renderer}
                COMMENT "Rendering the Windows icon"
                VERBATIM)
            add_custom_target(quillorn_ico DEPENDS ${ico})
        endif()
        add_dependencies(${target} quillorn_ico)
        set(QUILLORN_ICO "IDI_ICON1 ICON \"${ico}\"")
    endif()
    set(QUILLORN_RC_NAME ${target})
    set(QUILLORN_RC_FILE ${target}.exe)
    set(QUILLORN_RC_DESCRIPTION "${description}")
    set(rc ${CMAKE_BINARY_DIR}/${target}.rc)
    configure_file(${CMAKE_SOURCE_DIR}/src/app/quillorn.rc.in ${rc} @ONLY)
    target_sources(${target} PRIVATE ${rc})
    if(renderer)
        set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS ${ico})
    endif()
endfunction()

# The installer (cmake --build . --target installer): the install rules staged
# into a folder, stripped, and packed by NSIS into a 64-bit setup program.
find_program(QUILLORN_MAKENSIS makensis)
mark_as_advanced(QUILLORN_MAKENSIS)
function(quillorn_windows_installer)
    if(NOT QUILLORN_MAKENSIS)
        return()
    endif()
    set(stage ${CMAKE_BINARY_DIR}/installer-stage)
    set(list ${CMAKE_BINARY_DIR}/installer-uninstall.nsh)
    set(out ${CMAKE_BINARY_DIR}/quillorn-${PROJECT_VERSION}-setup.exe)
    math(EXPR minor "${PROJECT_VERSION_MINOR}")
    set(nsi ${CMAKE_SOURCE_DIR}/cmake/windows/quillorn.nsi)
    set(icon)
    if(TARGET quillorn_ico)
        set(icon -DICON=${CMAKE_BINARY_DIR}/quillorn.ico)
    endif()
    add_custom_command(OUTPUT ${out}
        COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage}
        COMMAND ${CMAKE_COMMAND} --install ${CMAKE_BINARY_DIR} --prefix ${stage} --strip
        COMMAND ${CMAKE_COMMAND} -DSTAGE=${stage} -DOUT=${list}
                -P ${CMAKE_SOURCE_DIR}/cmake/windows/uninstall_list.cmake
        COMMAND ${QUILLORN_MAKENSIS} -V2 -DVERSION=${PROJECT_VERSION}
                -DVERSION_QUAD=${PROJECT_VERSION_MAJOR}.${minor}.0.0 -DSTAGE=${stage}
                ${icon} -DUNINSTALL_LIST=${list}
                -DOUTFILE=${out} ${nsi}
        DEPENDS quillorn quillorn-keeper ${nsi} ${CMAKE_SOURCE_DIR}/cmake/windows/uninstall_list.cmake
        COMMENT "Packing the Windows installer"
        VERBATIM)
    add_custom_target(installer DEPENDS ${out})
endfunction()
