# Test helpers shared by every folder under tests/.
#
#   lumo_native_test(NAME SOURCES ... [LIBS ...])
#       GoogleTest binary built and run on Linux; label "native".
#   lumo_wine_test(NAME LABEL wine|e2e SOURCES ... [LIBS ...] [TIMEOUT seconds]
#                  [SESSION desktop|players] [LOCKS resource ...]
#                  [VM32_FILTER gtest-filter])
#       GoogleTest binary built with MinGW x86_64 and run under Wine on the
#       virtual display of its session's fixture ("wine_session_desktop" by
#       default). In the 32-bit test tree, built if listed in
#       LUMO_WIN32_TESTS and run in the emulated machine, with VM32_FILTER
#       as its --gtest_filter there.
#
# Windows test binaries land in ${CMAKE_BINARY_DIR}/bin beside the game
# stand-in, so a test finds the stand-in next to its own executable.

set(LUMO_WINE_SESSION ${CMAKE_SOURCE_DIR}/tools/wine/session.sh)

# Wine tests run in the 64-bit Windows build on this host. This host runs no
# 32-bit code: the 32-bit build with tests (build/win32-tests) builds the
# Windows tests of LUMO_WIN32_TESTS, which cover what differs in 32-bit, and
# lists them in bin/vm32-tests.txt for the emulated 32-bit machine
# (scripts/vm32/, scripts/test.sh win32) instead of registering them here.
if(WIN32 AND LUMO_TESTS)
  set(LUMO_WINE_TESTS ON)
else()
  set(LUMO_WINE_TESTS OFF)
endif()
set(LUMO_WIN32_TESTS
  routines_e2e_test          # the city lap on both consoles, run by the release's exe
  loader_wine_test           # the loader's PE32 path
  skin_wine_test             # the skin mapped from memory
  recognition_wine_test      # capture and pixel reading
  input_device_wine_test     # posted input, 32-bit message packing
  thread_input_wine_test
  settings_file_wine_test    # the settings file, radio buttons
  background_wine_test       # F8 and the tray icon
  search_kernels_wine_test   # the plain and the SSE2 search loops
  picture_check_e2e_test     # the picture check, once, by the release's exe
  notify_tls_wine_test)      # TLS of the release's exe, --notify-test to a local server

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
  lumo_include_folders(${name} PRIVATE tests)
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
  cmake_parse_arguments(T "" "LABEL;TIMEOUT;SESSION;VM32_FILTER" "SOURCES;LIBS;LOCKS" ${ARGN})
  if(NOT T_LABEL)
    set(T_LABEL wine)
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  if(NOT T_SESSION)
    set(T_SESSION desktop)
  endif()
  if(LUMO_WINDOWS_WIDTH EQUAL 32 AND NOT name IN_LIST LUMO_WIN32_TESTS)
    return()
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} gtest gtest_main)
  lumo_include_folders(${name} PRIVATE tests)
  add_dependencies(${name} game_standin game_standin_inject)
  if(LUMO_WINDOWS_WIDTH EQUAL 32)
    # Run in the emulated machine, one after the other, in one session.
    set_property(GLOBAL APPEND PROPERTY LUMO_VM32_TEST_LIST "${name} ${T_TIMEOUT} ${T_VM32_FILTER}")
    return()
  endif()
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

# The list of the emulated machine's tests, written once every folder is read.
# In the order of LUMO_WIN32_TESTS: the city lap first.
function(lumo_write_vm32_test_list)
  get_property(tests GLOBAL PROPERTY LUMO_VM32_TEST_LIST)
  set(text "")
  foreach(name ${LUMO_WIN32_TESTS})
    foreach(entry ${tests})
      if(entry MATCHES "^${name} ")
        string(APPEND text "${entry}\n")
      endif()
    endforeach()
  endforeach()
  file(WRITE ${CMAKE_BINARY_DIR}/bin/vm32-tests.txt "${text}")
endfunction()

if(LUMO_WINE_TESTS AND LUMO_WINDOWS_WIDTH EQUAL 64)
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
