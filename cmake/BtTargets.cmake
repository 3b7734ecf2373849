# Targets are declared once here; each folder's sources are found by glob, so adding a
# file never needs a CMake edit. A folder that does not exist yet declares nothing.
#
# Layers. Every library has its own include directory in the build tree, holding nothing but
# one symbolic link per source folder of the library, named after the folder:
#
#   <build>/include/engine/engine -> platform/engine
#   <build>/include/ui/ui         -> platform/ui
#   <build>/include/game/levels   -> levels   (and framework, sdk, game, economy, ...)
#
# Code writes "engine/X.h", "ui/X.h", "levels/X.h" as before, but a target finds a library's
# headers only by linking that library (the directory is a PUBLIC usage requirement). So an
# include that reaches a layer the target does not link (engine -> "ui/...", game ->
# "render/...") stops the build with "fatal error: ui/UI.h: No such file or directory".
# The fix is never a new include path: the header belongs in a lower layer, or the code in
# a higher one. Neither the project root nor platform/ is on any include path.
#
# Diagnostics name a header by the path it was found under (<build>/include/ui/ui/UI.h);
# -ffile-prefix-map maps those paths back to the source tree in __FILE__ (test failure
# messages) and in the debug information (sanitizer and debugger traces).

set(BT_LIBS "" CACHE INTERNAL "libraries declared so far, lowest layer first")

function(bt_existing_targets out)
  set(result "")
  foreach(dep IN LISTS ARGN)
    if(TARGET ${dep} OR dep MATCHES "::")
      list(APPEND result ${dep})
    elseif(NOT dep IN_LIST BT_KNOWN_LIBS)
      list(APPEND result ${dep})
    endif()
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# bt_include_dir(target scope dir...): gives `target` the include directory
# <build>/include/<target>/ holding one link per existing source folder `dir` (relative to
# the project root), and nothing else; links left from an earlier configure are removed.
function(bt_include_dir target scope)
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  file(MAKE_DIRECTORY ${root})
  file(GLOB stale LIST_DIRECTORIES true ${root}/*)
  foreach(entry IN LISTS stale)
    if(IS_SYMLINK ${entry})
      file(REMOVE ${entry})  # removes the link only, never what it points to
    endif()
  endforeach()
  foreach(dir IN LISTS ARGN)
    if(NOT IS_DIRECTORY ${PROJECT_SOURCE_DIR}/${dir})
      continue()
    endif()
    get_filename_component(leaf ${dir} NAME)
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${dir} ${root}/${leaf} SYMBOLIC)
    target_compile_options(${target} ${scope}
      -ffile-prefix-map=${root}/${leaf}=${PROJECT_SOURCE_DIR}/${dir})
  endforeach()
  target_include_directories(${target} ${scope} ${root})
endfunction()

# bt_library(name DIRS dir... DEPS dep...)
# A static library of the sources under the DIRS (an interface library when they hold only
# headers), seeing its own folders and those of the DEPS it links, nothing else. List in
# DEPS only what the library's code includes or calls.
function(bt_library name)
  cmake_parse_arguments(BT "" "" "DIRS;DEPS" ${ARGN})
  set_property(GLOBAL APPEND PROPERTY BT_KNOWN_LIBS_PROP ${name})
  get_property(known GLOBAL PROPERTY BT_KNOWN_LIBS_PROP)
  set(BT_KNOWN_LIBS ${known})
  set(sources "")
  set(headers "")
  foreach(dir IN LISTS BT_DIRS)
    file(GLOB_RECURSE dir_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
    file(GLOB_RECURSE dir_headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.h)
    list(APPEND sources ${dir_sources})
    list(APPEND headers ${dir_headers})
  endforeach()
  if(NOT sources AND NOT headers)
    return()
  endif()
  bt_existing_targets(deps ${BT_DEPS})
  if(sources)
    add_library(${name} STATIC ${sources})
    set(scope PUBLIC)
  else()
    add_library(${name} INTERFACE)
    set(scope INTERFACE)
  endif()
  bt_include_dir(${name} ${scope} ${BT_DIRS})
  target_link_libraries(${name} ${scope} ${deps})
  set(BT_LIBS ${BT_LIBS} ${name} CACHE INTERNAL "")
endfunction()

# Shared fakes and fixtures of the tests (tests/support), one library per layer, so that a
# low layer's tests never build or link the game:
#   bt_test_support(<lib> SOURCES file...)   bt_support_<lib>: those files, built against <lib>
#   bt_test_support(engine)                  bt_support_engine: every other support source
# Call the ones with SOURCES first. Every test executable includes headers as
# "support/X.h"; a support header that includes the game is usable only by tests linking it.
function(bt_test_support lib)
  cmake_parse_arguments(BT "" "" "SOURCES" ${ARGN})
  set(dir ${PROJECT_SOURCE_DIR}/tests/support)
  get_property(claimed GLOBAL PROPERTY BT_SUPPORT_CLAIMED)
  set(sources "")
  if(BT_SOURCES)
    foreach(file IN LISTS BT_SOURCES)
      list(APPEND sources ${dir}/${file})
    endforeach()
    set_property(GLOBAL APPEND PROPERTY BT_SUPPORT_CLAIMED ${sources})
  else()
    file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
    if(claimed)
      list(REMOVE_ITEM sources ${claimed})
    endif()
  endif()
  set(target bt_support_${lib})
  if(sources)
    # An object library, so that self-registering listeners are never dropped by the linker.
    add_library(${target} OBJECT ${sources})
    set(scope PUBLIC)
    target_compile_definitions(${target} PRIVATE
      BT_SOURCE_DIR="${PROJECT_SOURCE_DIR}" BT_ASSETS_DIR="${PROJECT_SOURCE_DIR}/assets")
  else()
    add_library(${target} INTERFACE)
    set(scope INTERFACE)
  endif()
  target_link_libraries(${target} ${scope} ${lib} GTest::gtest GTest::gmock)
  if(NOT TARGET bt_test_headers)
    add_library(bt_test_headers INTERFACE)
    bt_include_dir(bt_test_headers INTERFACE tests/support)
  endif()
  target_link_libraries(${target} ${scope} bt_test_headers)
endfunction()

# bt_tests(folder LINKS lib... [ALONE gtest-pattern...]): one test executable per source
# folder, tests/<folder>/*Test.cpp, linked to the given libraries, the engine's test support
# and the test support of each of the given libraries that has one (bt_support_<lib>).
# Object libraries do not pass their objects on, hence each support library is linked here
# directly.
#
# ctest runs the executable whole, in one process (<folder>_tests.InOneProcess), or, when it
# holds more than BT_TESTS_PER_SHARD tests, in a few shards of one process each
# (<folder>_tests.Shard<i>of<n>, gtest's own sharding): starting a process per test cost
# far more than the tests. A failing test is named in the output of its run. Tests matching
# an ALONE pattern (they change process-wide state: the environment, the C library's zone,
# SDL) leave those runs and keep a ctest test and a process each, under their own names.
set(BT_TESTS_PER_SHARD 60 CACHE STRING "tests per ctest shard of a test executable")
function(bt_tests folder)
  cmake_parse_arguments(BT "" "" "LINKS;ALONE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${folder}/*Test.cpp)
  if(NOT sources)
    return()
  endif()
  get_property(BT_KNOWN_LIBS GLOBAL PROPERTY BT_KNOWN_LIBS_PROP)
  bt_existing_targets(libs ${BT_LINKS})
  set(support bt_support_engine)
  foreach(lib IN LISTS libs)
    if(TARGET bt_support_${lib})
      list(APPEND support bt_support_${lib})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES support)
  add_executable(${folder}_tests ${sources})
  # The folder's own helpers, as "<folder>/X.h" (framework/DialogTestKit.h).
  bt_include_dir(${folder}_tests PRIVATE tests/${folder})
  target_link_libraries(${folder}_tests PRIVATE ${libs} ${support} GTest::gtest_main)
  target_compile_definitions(${folder}_tests PRIVATE
    BT_SOURCE_DIR="${PROJECT_SOURCE_DIR}" BT_ASSETS_DIR="${PROJECT_SOURCE_DIR}/assets")

  # The number of tests, counted in the sources (a parameterised test counts once): enough
  # to choose the number of shards.
  set(count 0)
  foreach(src IN LISTS sources)
    file(STRINGS ${src} lines REGEX "^(TEST|TEST_F|TEST_P|TYPED_TEST)\\(")
    list(LENGTH lines n)
    math(EXPR count "${count} + ${n}")
  endforeach()
  math(EXPR shards "(${count} + ${BT_TESTS_PER_SHARD} - 1) / ${BT_TESTS_PER_SHARD}")
  if(shards LESS 1)
    set(shards 1)
  endif()

  set(filter "")
  if(BT_ALONE)
    list(JOIN BT_ALONE ":" alone)
    set(filter "--gtest_filter=-${alone}")
    gtest_discover_tests(${folder}_tests
      TEST_FILTER "${alone}"
      DISCOVERY_MODE PRE_TEST
      PROPERTIES TIMEOUT 60)
  endif()
  if(shards EQUAL 1)
    # A test that leans on state another left behind (a session, a stage, an engine) fails
    # here even when it passes on its own.
    add_test(NAME ${folder}_tests.InOneProcess COMMAND ${folder}_tests --gtest_brief=1 ${filter})
    set_tests_properties(${folder}_tests.InOneProcess PROPERTIES TIMEOUT 600)
  else()
    math(EXPR last "${shards} - 1")
    foreach(i RANGE ${last})
      math(EXPR shown "${i} + 1")
      set(name ${folder}_tests.Shard${shown}of${shards})
      add_test(NAME ${name} COMMAND ${folder}_tests --gtest_brief=1 ${filter})
      set_tests_properties(${name} PROPERTIES TIMEOUT 600
        ENVIRONMENT "GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${i}")
    endforeach()
  endif()
endfunction()

# bt_layer_probe(lib header): a test that passes only when a source of `lib` that includes
# `header` (a header of a layer `lib` must not see) fails to compile for want of that header.
# The probe is built on demand by the test, never as part of the build.
function(bt_layer_probe lib header)
  if(NOT TARGET ${lib})
    return()
  endif()
  if(NOT EXISTS ${PROJECT_SOURCE_DIR}/platform/${header} AND NOT EXISTS ${PROJECT_SOURCE_DIR}/${header})
    message(FATAL_ERROR "bt_layer_probe: no header ${header} to probe with")
  endif()
  string(MAKE_C_IDENTIFIER "${lib}_sees_${header}" id)
  set(src ${CMAKE_BINARY_DIR}/layer_probes/${id}.cpp)
  file(CONFIGURE OUTPUT ${src} CONTENT "#include \"${header}\"\n")
  add_library(probe_${id} OBJECT EXCLUDE_FROM_ALL ${src})
  target_link_libraries(probe_${id} PRIVATE ${lib})
  add_test(NAME Layers.${lib}_cannot_include_${header}
    COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target probe_${id})
  # One probe at a time: each runs the build tool on the shared build tree.
  set_tests_properties(Layers.${lib}_cannot_include_${header} PROPERTIES
    TIMEOUT 120
    RESOURCE_LOCK bt_build_tree
    PASS_REGULAR_EXPRESSION "${header}: No such file or directory")
endfunction()

# One benchmark program per bench/<name>_bench.cpp, linked against the library <name> when
# there is one (engine_bench: engine), else against the game.
function(bt_benchmarks)
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/bench/*_bench.cpp)
  pkg_check_modules(SIGCPP IMPORTED_TARGET sigc++-3.0)
  foreach(src IN LISTS sources)
    get_filename_component(name ${src} NAME_WE)
    string(REGEX REPLACE "_bench$" "" lib ${name})
    if(NOT lib IN_LIST BT_LIBS)
      set(lib game)
    endif()
    add_executable(${name} ${src})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
    target_link_libraries(${name} PRIVATE ${lib} benchmark::benchmark)
    if(SIGCPP_FOUND)
      target_link_libraries(${name} PRIVATE PkgConfig::SIGCPP)
    endif()
    target_compile_definitions(${name} PRIVATE BT_ASSETS_DIR="${PROJECT_SOURCE_DIR}/assets")
  endforeach()
endfunction()
