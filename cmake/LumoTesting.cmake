# Test helpers shared by every folder under tests/.
#
#   lumo_native_test(NAME SOURCES ... [LIBS ...])
#       GoogleTest binary built and run on Linux; label "native".
#   lumo_wine_test(NAME LABEL wine|e2e SOURCES ... [LIBS ...] [TIMEOUT seconds]
#                  [SESSION desktop|players] [LOCKS resource ...])
#       GoogleTest binary built with MinGW x86_64 and run under Wine on the
#       virtual display of its session's fixture ("wine_session_desktop" by
#       default).
#
# Windows test binaries land in ${CMAKE_BINARY_DIR}/bin beside the game
# stand-in, so a test finds the stand-in next to its own executable.

set(LUMO_WINE_SESSION ${CMAKE_SOURCE_DIR}/tools/wine/session.sh)

# Wine tests run only in the 64-bit Windows build: no 32-bit code runs here.
if(WIN32 AND LUMO_TESTS AND LUMO_WINDOWS_WIDTH EQUAL 64)
  set(LUMO_WINE_TESTS ON)
else()
  set(LUMO_WINE_TESTS OFF)
endif()

if(LUMO_TESTS)
  if(WIN32)
    set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
    # The sources of GoogleTest are not ours to keep warning-free.
    foreach(t gtest gtest_main gmock gmock_main)
      if(TARGET ${t})
        target_compile_options(${t} PRIVATE -w)
      endif()
    endforeach()
  else()
    find_package(GTest REQUIRED)
    include(GoogleTest)
  endif()
endif()

function(lumo_native_test name)
  if(WIN32 OR NOT LUMO_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  gtest_discover_tests(${name} PROPERTIES LABELS native DISCOVERY_TIMEOUT 60)
endfunction()

# Windows tests run under Wine in one of two sessions of the build tree
# (tools/wine/session.sh): the "desktop" session, and the "players" session
# (SESSION players), each with its own display, wineserver and registry.
# Tests of one session take turns; the two sessions run side by side under
# `ctest -j2`. LOCKS names further resources a test shares across sessions
# (files of the build tree).
set(LUMO_WINE_SESSIONS desktop players)

function(lumo_wine_test name)
  if(NOT LUMO_WINE_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "" "LABEL;TIMEOUT;SESSION" "SOURCES;LIBS;LOCKS" ${ARGN})
  if(NOT T_LABEL)
    set(T_LABEL wine)
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  if(NOT T_SESSION)
    set(T_SESSION desktop)
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} gtest gtest_main)
  add_dependencies(${name} game_standin game_standin_inject)
  lumo_wine_session_command(command ${T_SESSION})
  add_test(NAME ${name} COMMAND ${command} exec ${CMAKE_BINARY_DIR} $<TARGET_FILE:${name}>)
  # One desktop, one wineserver per session: its tests take turns.
  set_tests_properties(${name} PROPERTIES
    LABELS ${T_LABEL}
    TIMEOUT ${T_TIMEOUT}
    FIXTURES_REQUIRED wine_session_${T_SESSION}
    RESOURCE_LOCK "wine_desktop_${T_SESSION};${T_LOCKS}")
endfunction()

# The session script with the session's name, as a command list.
function(lumo_wine_session_command out session)
  if(session STREQUAL "desktop")
    set(${out} ${LUMO_WINE_SESSION} PARENT_SCOPE)
  else()
    set(${out} ${LUMO_WINE_SESSION} --name ${session} PARENT_SCOPE)
  endif()
endfunction()

if(LUMO_WINE_TESTS)
  foreach(session ${LUMO_WINE_SESSIONS})
    lumo_wine_session_command(command ${session})
    set(start wine_session_start)
    set(stop wine_session_stop)
    if(NOT session STREQUAL "desktop")
      set(start wine_session_${session}_start)
      set(stop wine_session_${session}_stop)
    endif()
    add_test(NAME ${start} COMMAND ${command} start ${CMAKE_BINARY_DIR})
    add_test(NAME ${stop} COMMAND ${command} stop ${CMAKE_BINARY_DIR})
    set_tests_properties(${start} PROPERTIES
      FIXTURES_SETUP wine_session_${session} LABELS "wine;e2e" TIMEOUT 300)
    set_tests_properties(${stop} PROPERTIES
      FIXTURES_CLEANUP wine_session_${session} LABELS "wine;e2e" TIMEOUT 120)
  endforeach()
endif()
