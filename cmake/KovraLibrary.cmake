# Unity batches: the sources of a target are compiled a few at a time
# through generated files that include them, so that the standard, Qt and
# drawing headers they share are read once a batch instead of once a file.
# A batch ends after a file whose name hashes to a boundary, so that a file
# added or removed changes one batch and the others stay in the compiler
# cache. The generated files include the sources by their path under the
# checkout, so that clones at other paths hit the same cache entries.
# A source marked SKIP_UNITY_BUILD_INCLUSION compiles on its own.
option(KOVRA_UNITY "Compile sources in unity batches" ON)
set(KOVRA_UNITY_BOUNDARY 16 CACHE STRING "One file in this many ends a unity batch")
set(KOVRA_UNITY_MOST 32 CACHE STRING "Most files in one unity batch")

# Writes the generated file of one closed batch of target and appends what
# the target compiles for it to the list named by out: that file, or the
# source itself when the batch holds only it.
function(kovra_unity_batch target out)
  set(members ${ARGN})
  set(compiled ${${out}})
  list(LENGTH members count)
  if(count LESS 2)
    list(APPEND compiled "${PROJECT_SOURCE_DIR}/${members}")
    set(${out} ${compiled} PARENT_SCOPE)
    return()
  endif()
  list(GET members 0 first)
  string(REGEX REPLACE "[/.]" "_" name "${first}")
  set(text "// Generated: one unity batch of ${target}.\n")
  foreach(member IN LISTS members)
    string(APPEND text "#include \"${member}\"\n")
  endforeach()
  set(unity_file "${CMAKE_CURRENT_BINARY_DIR}/unity/${target}/${name}.cpp")
  # Written only when it changes, so that a new configure rebuilds nothing.
  file(CONFIGURE OUTPUT "${unity_file}" CONTENT "${text}" @ONLY)
  # GCC takes every included source for a header and warns of a class
  # there that holds a type of the file's anonymous namespace, which in
  # a source of its own is sound.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    set_source_files_properties("${unity_file}" PROPERTIES COMPILE_OPTIONS -Wno-subobject-linkage)
  endif()
  list(APPEND compiled "${unity_file}")
  set(${out} ${compiled} PARENT_SCOPE)
endfunction()

function(kovra_unity target)
  if(NOT KOVRA_UNITY)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  list(SORT sources)
  set(alone)
  set(batch)
  set(batched)
  foreach(source IN LISTS sources)
    get_source_file_property(skip "${source}" SKIP_UNITY_BUILD_INCLUSION)
    if(NOT source MATCHES "\\.cpp$" OR skip)
      list(APPEND alone "${source}")
      continue()
    endif()
    file(RELATIVE_PATH relative "${PROJECT_SOURCE_DIR}" "${source}")
    list(APPEND batch "${relative}")
    string(MD5 hash "${relative}")
    string(SUBSTRING "${hash}" 0 2 byte)
    math(EXPR byte "0x${byte} % ${KOVRA_UNITY_BOUNDARY}")
    list(LENGTH batch count)
    if(byte EQUAL 0 OR count GREATER_EQUAL KOVRA_UNITY_MOST)
      kovra_unity_batch(${target} batched ${batch})
      set(batch)
    endif()
  endforeach()
  if(batch)
    kovra_unity_batch(${target} batched ${batch})
  endif()
  set_property(TARGET ${target} PROPERTY SOURCES ${alone} ${batched})
endfunction()

# One static library per source folder. Sources are globbed so that a new
# file needs no edit here; CONFIGURE_DEPENDS makes the build notice it.
# EXCLUDE names files of the folder that belong to a program, not the library.
# DEPS names only folders on lower floors (tests/check_layering.sh).
function(kovra_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;GLOBS;EXCLUDE" ${ARGN})
  if(NOT ARG_GLOBS)
    set(ARG_GLOBS "*.cpp")
  endif()
  set(patterns)
  foreach(g IN LISTS ARG_GLOBS)
    list(APPEND patterns "${CMAKE_CURRENT_SOURCE_DIR}/${g}")
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${patterns})
  foreach(x IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM sources "${CMAKE_CURRENT_SOURCE_DIR}/${x}")
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    kovra_unity(${name})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# One GoogleTest executable over the test folders named, with the shared
# helpers of tests/support. CTest runs it one suite at a time
# (cmake/KovraTestSuites.cmake).
function(kovra_test name)
  cmake_parse_arguments(ARG "" "" "DIRS;DEPS" ${ARGN})
  set(sources)
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB dir_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp")
    list(APPEND sources ${dir_sources})
  endforeach()
  file(GLOB support_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/support/*.cpp")
  add_executable(${name} ${sources} ${support_sources})
  kovra_unity(${name})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake")
  file(WRITE "${include_file}"
    "set(KOVRA_TEST_EXE [==[${CMAKE_CURRENT_BINARY_DIR}/${name}]==])\n"
    "set(KOVRA_TEST_DIR [==[${CMAKE_CURRENT_BINARY_DIR}]==])\n"
    "set(KOVRA_TEST_LIST [==[${CMAKE_CURRENT_BINARY_DIR}/${name}_cases.txt]==])\n"
    "include([==[${PROJECT_SOURCE_DIR}/cmake/KovraTestSuites.cmake]==])\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()
