find_package(PkgConfig REQUIRED)

set(QX_COMMON_HEADERS
    <algorithm> <array> <atomic> <cmath> <coroutine> <cstdint> <cstring> <deque> <filesystem> <functional> <map>
    <memory> <mutex> <optional> <span> <stdexcept> <string> <string_view> <typeinfo> <unordered_map>
    <unordered_set> <utility> <variant> <vector> <fmt/format.h> <glm/glm.hpp> <glm/gtc/quaternion.hpp>)

# GCC never makes the same precompiled header twice, which would keep two checkouts from sharing a cache entry. So
# ccache is given a checksum of what goes into the header, to use instead of its bytes.
function(qx_precompile target)
  target_precompile_headers(${target} PRIVATE ${ARGN})
  set(ingredients ${ARGN})
  foreach(package fmt glm gtest)
    pkg_check_modules(precompiled_${package} REQUIRED QUIET ${package})
    list(APPEND ingredients ${precompiled_${package}_VERSION})
  endforeach()
  string(MD5 checksum "${ingredients}")
  file(CONFIGURE OUTPUT CMakeFiles/${target}.dir/cmake_pch.hxx.gch.sum CONTENT ${checksum})
endfunction()

file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/precompiled.cpp CONTENT "")
add_library(qx_precompiled OBJECT ${PROJECT_BINARY_DIR}/precompiled.cpp)
qx_precompile(qx_precompiled ${QX_COMMON_HEADERS})

# Generated headers lie under build/generated/ and are included like those of src/.
set(QX_GENERATED_DIR ${PROJECT_BINARY_DIR}/generated)
include_directories(${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR} ${QX_GENERATED_DIR})
link_libraries(fmt)

# Everything that src/engine/ offers, and the whole client with it.
add_library(qx_engine INTERFACE)
add_library(qx_client INTERFACE)
target_link_libraries(qx_client INTERFACE qx_engine)

# Lets the target's own sources use these pkg-config packages.
function(qx_use_packages target)
  foreach(package IN LISTS ARGN)
    if(NOT TARGET PkgConfig::${package})
      pkg_check_modules(${package} REQUIRED QUIET IMPORTED_TARGET GLOBAL ${package})
    endif()
    target_link_libraries(${target} PRIVATE PkgConfig::${package})
  endforeach()
endfunction()

# qx_library(name [PART_OF qx_engine|qx_client] [PACKAGES ...] [EXCLUDE regex])
# A static library of every .cpp file below the current folder. The parts of qx_engine and qx_client are
# linked whole: their stored types register themselves, and they may call each other in cycles.
function(qx_library name)
  cmake_parse_arguments(ARG "" "PART_OF;EXCLUDE" "PACKAGES" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} *.cpp)
  if(ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX ${ARG_EXCLUDE})
  endif()
  add_library(${name} STATIC ${sources})
  target_precompile_headers(${name} REUSE_FROM qx_precompiled)
  qx_use_packages(${name} ${ARG_PACKAGES})
  if(ARG_PART_OF)
    target_link_libraries(${ARG_PART_OF} INTERFACE $<LINK_LIBRARY:WHOLE_ARCHIVE,${name}>)
  endif()
  if(ARG_PART_OF STREQUAL qx_client)
    add_dependencies(${name} qx_protocol_headers)
  endif()
endfunction()

function(qx_program name)
  add_executable(${name} ${ARGN})
  target_precompile_headers(${name} REUSE_FROM qx_precompiled)
endfunction()

# qx_embed(target glob...)
# Builds text files into the program. EmbeddedFile() finds them by their path below src/.
function(qx_embed target)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${ARGN})
  set(output ${CMAKE_CURRENT_BINARY_DIR}/${target}_embedded.cpp)
  add_custom_command(OUTPUT ${output} VERBATIM
    COMMAND ${CMAKE_COMMAND} -DROOT=${PROJECT_SOURCE_DIR}/src "-DFILES=${files}" -DOUTPUT=${output}
            -P ${PROJECT_SOURCE_DIR}/cmake/embed.cmake
    DEPENDS ${files} ${PROJECT_SOURCE_DIR}/cmake/embed.cmake)
  target_sources(${target} PRIVATE ${output})
endfunction()
