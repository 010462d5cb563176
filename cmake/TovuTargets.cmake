# Warnings of every target of ours; TOVU_WERROR makes them errors (the test build).
set(TOVU_WARNINGS -Wall -Wextra -Wshadow)
if(TOVU_WERROR)
  list(APPEND TOVU_WARNINGS -Werror)
endif()

# tovu_add_library(<name> SOURCES ... [QT ...] [LINKS ...])
# One static library per src/ folder, exported as tovu::<name>.
function(tovu_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;QT;LINKS" ${ARGN})
  add_library(tovu_${name} STATIC ${ARG_SOURCES})
  add_library(tovu::${name} ALIAS tovu_${name})
  # Headers of other libraries are included with their folder ("engine/sim0D.h"); a
  # library's own folder is on its own path only, so a bare name cannot open another's.
  target_include_directories(tovu_${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_compile_options(tovu_${name} PRIVATE ${TOVU_WARNINGS})
  foreach(qt IN LISTS ARG_QT)
    target_link_libraries(tovu_${name} PUBLIC Qt6::${qt})
  endforeach()
  target_link_libraries(tovu_${name} PUBLIC ${ARG_LINKS})
endfunction()

# The exit status of a test program that skipped something and failed nothing; ctest shows
# such a run as skipped.
set(TOVU_TEST_SKIP_CODE 77)

# tovu_test_definitions(<target>): the folders a test program reads and the public data the
# build was configured with, as TOVU_HAVE_* 0 or 1. With the data there, a test that misses a
# file of it, or one the build makes from it, fails; without, it skips (TOVU_REQUIRE_DATA).
function(tovu_test_definitions target)
  set(dbs 1)
  foreach(set cmp geo sup ymp)
    if(NOT EXISTS "${TOVU_EQ36_DIR}/${set}.d0")
      set(dbs 0)
    endif()
  endforeach()
  set(examples ${dbs})
  if(NOT EXISTS "${TOVU_SHARED_DATA_DIR}/eq36/eq3nr/cmp/swmaj.3i")
    set(examples 0)
  endif()
  set(have "")
  foreach(folder eq36 phreeqc slop)
    string(TOUPPER ${folder} key)
    if(IS_DIRECTORY "${TOVU_SHARED_DATA_DIR}/${folder}")
      list(APPEND have TOVU_HAVE_${key}_FILES=1)
    else()
      list(APPEND have TOVU_HAVE_${key}_FILES=0)
    endif()
  endforeach()
  target_compile_definitions(${target} PRIVATE
    TOVU_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/data"
    TOVU_SHARED_DATA_DIR="${TOVU_SHARED_DATA_DIR}"
    TOVU_BUILD_DIR="${CMAKE_BINARY_DIR}"
    TOVU_TEST_SKIP_CODE=${TOVU_TEST_SKIP_CODE}
    # the default databases the build imports from the four data0 files
    TOVU_HAVE_DEFAULT_DBS=${dbs}
    # the example projects the build saves with them and the EQ3NR sea water
    TOVU_HAVE_EXAMPLES=${examples}
    ${have})
endfunction()

# tovu_add_test(<folder> <name> SOURCES ... [LINKS ...] [XVFB] [OTHER_RUNS <function> ...])
# A Qt Test program registered with CTest and labelled with its folder. It links Qt Test and its
# LINKS only: a test of core code stays below the Widgets line. OTHER_RUNS: the functions
# this run leaves out, as another registration of the program runs them.
function(tovu_add_test folder name)
  cmake_parse_arguments(ARG "XVFB" "" "SOURCES;LINKS;OTHER_RUNS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test ${ARG_LINKS})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_compile_options(${name} PRIVATE ${TOVU_WARNINGS})
  tovu_test_definitions(${name})
  set(xvfb "")
  if(ARG_XVFB)
    set(xvfb XVFB)
  endif()
  tovu_add_test_run(${folder} ${name} ${name} ${xvfb} OTHER_RUNS ${ARG_OTHER_RUNS})
endfunction()

# tovu_add_test_run(<folder> <name> <program> [ARGS ...] [SCREEN <WxH>] [XVFB] [OTHER_RUNS ...])
# A run of a test program under ctest: on the offscreen platform (SCREEN: on a screen of its
# own, tests/data/shell/screen-<WxH>.json) or under Xvfb, with Qt Test's ARGS (the functions
# to run). A run that skipped anything shows as skipped.
function(tovu_add_test_run folder name program)
  cmake_parse_arguments(ARG "XVFB" "SCREEN" "ARGS;OTHER_RUNS" ${ARGN})
  if(ARG_XVFB)
    add_test(NAME ${name} COMMAND xvfb-run -a -s "-screen 0 1920x1080x24" $<TARGET_FILE:${program}> ${ARG_ARGS})
    set(env "QT_QPA_PLATFORM=xcb")
  else()
    add_test(NAME ${name} COMMAND ${program} ${ARG_ARGS})
    set(env "QT_QPA_PLATFORM=offscreen")
    if(ARG_SCREEN)
      string(APPEND env ":configfile=${CMAKE_SOURCE_DIR}/tests/data/shell/screen-${ARG_SCREEN}.json")
    endif()
  endif()
  if(ARG_OTHER_RUNS)
    list(JOIN ARG_OTHER_RUNS " " others)
    list(APPEND env "TOVU_TEST_OTHER_RUNS=${others}")
  endif()
  set_tests_properties(${name} PROPERTIES LABELS ${folder} TIMEOUT 600 ENVIRONMENT "${env}"
                       SKIP_RETURN_CODE ${TOVU_TEST_SKIP_CODE})
endfunction()

# tovu_add_program_test(<folder> <name> COMMAND <program> <argument> ...)
# A run of one of our programs, passed when it exits with 0. "@TMP@" in an argument is a
# temporary folder of the run's own, removed after it, so what the program writes stays out
# of the build tree.
function(tovu_add_program_test folder name)
  cmake_parse_arguments(ARG "" "" "COMMAND" ${ARGN})
  add_test(NAME ${name}
           COMMAND ${CMAKE_COMMAND} -DNAME=${name} -P ${CMAKE_SOURCE_DIR}/cmake/run_in_temp.cmake -- ${ARG_COMMAND})
  set_tests_properties(${name} PROPERTIES LABELS ${folder})
endfunction()

# tovu_add_bench(<name> SOURCES ... [LINKS ...])
function(tovu_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE benchmark::benchmark ${ARG_LINKS})
  target_compile_options(${name} PRIVATE ${TOVU_WARNINGS})
  target_compile_definitions(${name} PRIVATE
    TOVU_SHARED_DATA_DIR="${TOVU_SHARED_DATA_DIR}" TOVU_BUILD_DIR="${CMAKE_BINARY_DIR}")
endfunction()

# tovu_add_fuzzer(<name> SOURCES ... [LINKS ...]): libFuzzer target, clang only.
function(tovu_add_fuzzer name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined ${TOVU_WARNINGS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(${name} PRIVATE ${ARG_LINKS})
endfunction()

# An object library <target> holding the resources a generated .qrc lists, compiled by rcc under
# <rcc name>. It rebuilds when the .qrc or any of FILES changes, and waits for AFTER (the targets
# that make FILES), so a parallel build never compiles a half-written resource file.
function(tovu_add_rcc_object target rcc_name)
  cmake_parse_arguments(R "" "QRC;COMMENT" "FILES;AFTER" ${ARGN})
  set(cpp "${CMAKE_CURRENT_BINARY_DIR}/qrc_${rcc_name}.cpp")
  add_custom_command(OUTPUT "${cpp}"
    COMMAND Qt6::rcc --name ${rcc_name} --output "${cpp}" "${R_QRC}"
    DEPENDS "${R_QRC}" ${R_FILES}
    COMMENT "${R_COMMENT}"
    VERBATIM)
  add_library(${target} OBJECT "${cpp}")
  set_target_properties(${target} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
  target_link_libraries(${target} PRIVATE Qt6::Core)
  if(R_AFTER)
    add_dependencies(${target} ${R_AFTER})
  endif()
endfunction()
