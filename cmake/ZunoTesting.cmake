# Tests: GoogleTest built from Debian's sources with this tree's compiler and flags, so the
# same test sources run natively (with sanitizers) and as Windows programs under Wine.
enable_testing()

# Test programs and GoogleTest itself are built without optimisation: their code is mostly
# GoogleTest's expanded macros, whose optimisation (with the sanitizers, natively) took most of
# the build: a clean build/native took 552 s, 286 s so. The code under test keeps the tree's
# level.
set(ZUNO_TEST_OPTIMIZATION -O0)

if(NOT ZUNO_FUZZ)
  set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
  foreach(library gtest gtest_main gmock gmock_main)
    target_compile_options(${library} PRIVATE ${ZUNO_TEST_OPTIMIZATION})
  endforeach()
endif()

# Windows tests run under Wine, ZUNO_WINE_PREFIXES programs at once, each in a prefix of its
# own (its own wineserver and display, so named objects, windows and hooks of two tests never
# meet). CTest hands the prefixes out as resources: `ctest --resource-spec-file
# wine-prefixes.json -j N` in the build tree, and tools/winerun runs a test in the prefix it was
# given.
# The tests spend most of their time waiting for windows and processes (the processor is
# busy a seventh of the time with two at once), so four run at once on two cores: 343 s for
# the whole set against 611 s with two.
set(ZUNO_WINE_PREFIXES 4 CACHE STRING "Wine prefixes the Windows tests run in at once")
if(WIN32)
  set(prefixes "")
  foreach(i RANGE 1 ${ZUNO_WINE_PREFIXES})
    list(APPEND prefixes "{\"id\": \"p${i}\", \"slots\": 1}")
  endforeach()
  list(JOIN prefixes ", " prefixes)
  file(WRITE "${CMAKE_BINARY_DIR}/wine-prefixes.json"
       "{\"version\": {\"major\": 1, \"minor\": 0}, \"local\": [{\"wine\": [${prefixes}]}]}\n")
endif()

# zuno_wine_test(name [COST seconds]) makes a registered test take one Wine prefix. COST, the
# seconds it takes, lets a parallel run start the longest first.
function(zuno_wine_test name)
  cmake_parse_arguments(W "" "COST" "" ${ARGN})
  if(WIN32)
    set_tests_properties(${name} PROPERTIES RESOURCE_GROUPS "wine:1")
  endif()
  if(W_COST)
    set_tests_properties(${name} PROPERTIES COST ${W_COST})
  endif()
endfunction()

# zuno_test(name SOURCES ... LIBS ... [MAIN] [SHARDS n] [COST seconds]) adds one test program
# and registers it as one CTest test: under Wine each program start costs about a second, so
# cases stay inside. Without MAIN the program links gtest_main; with it the sources provide
# main(). A long program is registered as SHARDS tests (name/1, name/2, ...), each running
# every n-th case (GoogleTest's sharding), so that the shards run in parallel prefixes; COST
# is then the seconds of the whole program.
function(zuno_test name)
  cmake_parse_arguments(T "MAIN" "COST;SHARDS" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_compile_options(${name} PRIVATE ${ZUNO_WARNINGS} ${ZUNO_TEST_OPTIMIZATION})
  if(T_MAIN)
    target_link_libraries(${name} PRIVATE ${T_LIBS} gmock gtest)
  else()
    target_link_libraries(${name} PRIVATE ${T_LIBS} gmock gtest_main)
  endif()
  if(NOT T_SHARDS)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES TIMEOUT 600)
    zuno_wine_test(${name} COST ${T_COST})
    return()
  endif()
  if(T_COST)
    math(EXPR T_COST "${T_COST} / ${T_SHARDS}")
  endif()
  math(EXPR last "${T_SHARDS} - 1")
  foreach(index RANGE 0 ${last})
    math(EXPR shard "${index} + 1")
    add_test(NAME ${name}/${shard} COMMAND ${name})
    set_tests_properties(${name}/${shard} PROPERTIES TIMEOUT 600
      ENVIRONMENT "GTEST_TOTAL_SHARDS=${T_SHARDS};GTEST_SHARD_INDEX=${index}")
    zuno_wine_test(${name}/${shard} COST ${T_COST})
  endforeach()
endfunction()

# zuno_fuzz(name SOURCES ... LIBS ... [RSS_LIMIT_MB n]) adds a libFuzzer target, run briefly
# as a test. RSS_LIMIT_MB (default 1024) is the memory bound the target's inputs must keep. The
# sanitizer holds freed blocks back to catch their late use, up to 256 MB by default: under a
# bound of its own a target gives that quarantine an eighth of the bound, so that what exceeds
# the bound is the target's memory and not blocks it freed long ago.
function(zuno_fuzz name)
  cmake_parse_arguments(F "" "RSS_LIMIT_MB" "SOURCES;LIBS" ${ARGN})
  set(environment "")
  if(F_RSS_LIMIT_MB)
    math(EXPR quarantine "${F_RSS_LIMIT_MB} / 8")
    set(environment "ASAN_OPTIONS=quarantine_size_mb=${quarantine}")
  else()
    set(F_RSS_LIMIT_MB 1024)
  endif()
  if(NOT ZUNO_FUZZ)
    return()
  endif()
  add_executable(${name} ${F_SOURCES})
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set(corpus "${CMAKE_BINARY_DIR}/corpus/${name}")
  file(MAKE_DIRECTORY "${corpus}")
  add_test(NAME ${name}
           COMMAND ${name} -max_total_time=${ZUNO_FUZZ_SECONDS} -rss_limit_mb=${F_RSS_LIMIT_MB}
                   -print_final_stats=1 ${corpus} ${CMAKE_CURRENT_SOURCE_DIR}/seeds/${name})
  set_tests_properties(${name} PROPERTIES TIMEOUT 600)
  if(environment)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${environment}")
  endif()
endfunction()
set(ZUNO_FUZZ_SECONDS 20 CACHE STRING "Seconds each fuzz target runs during the tests")
