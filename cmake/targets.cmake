find_package(fmt REQUIRED)
find_package(Qt6 REQUIRED COMPONENTS Widgets PrintSupport)

set(KOVALT_STANDARD_HEADERS
    <algorithm> <array> <cmath> <cstdint> <filesystem> <functional> <map> <memory> <numeric> <optional> <ranges>
    <span> <stdexcept> <string> <string_view> <unordered_map> <utility> <vector> <fmt/format.h>)

# kovalt_precompile(NAME HEADERS ... [LINK ...]): headers compiled once, for any target to reuse.
function(kovalt_precompile name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "HEADERS;LINK")
  file(CONFIGURE OUTPUT ${name}.cpp CONTENT "")
  add_library(${name} OBJECT ${CMAKE_CURRENT_BINARY_DIR}/${name}.cpp)
  target_link_libraries(${name} PUBLIC fmt::fmt ${arg_LINK})
  target_precompile_headers(${name} PRIVATE ${KOVALT_STANDARD_HEADERS} ${arg_HEADERS})
endfunction()

kovalt_precompile(pch_standard)
kovalt_precompile(pch_qt HEADERS <QtWidgets> LINK Qt6::Widgets Qt6::PrintSupport)

# Under the sanitizers every program would carry its own instrumented copy of the layers, half a gigabyte each, so
# that build links them as shared libraries, once.
if(KOVALT_SANITIZE AND NOT KOVALT_FUZZ)
  set(KOVALT_LIBRARY_TYPE SHARED)
else()
  set(KOVALT_LIBRARY_TYPE STATIC)
endif()

# kovalt_library(FOLDER [QT] [USES layers ...] [PRIVATE libraries ...])
# One folder of src/ as one library, named by its path with "_" for "/".
function(kovalt_library folder)
  cmake_parse_arguments(PARSE_ARGV 1 arg "QT" "" "USES;PRIVATE")
  string(REPLACE "/" "_" name ${folder})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  if(NOT sources)
    set(sources ${PROJECT_BINARY_DIR}/pch_standard.cpp)
  endif()
  add_library(${name} ${KOVALT_LIBRARY_TYPE} ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC fmt::fmt ${arg_USES} PRIVATE ${arg_PRIVATE})
  # What its files may include: its own folder and those of the layers it uses, as the layer check reads it.
  set(reach ${folder})
  foreach(used ${arg_USES})
    get_property(used_reach GLOBAL PROPERTY kovalt_reach_${used})
    list(APPEND reach ${used_reach})
  endforeach()
  list(REMOVE_DUPLICATES reach)
  set_property(GLOBAL PROPERTY kovalt_reach_${name} ${reach})
  string(REPLACE ";" "," reach "${reach}")
  set_property(GLOBAL APPEND PROPERTY kovalt_layers "${folder}:${arg_QT}:${reach}")
  if(arg_QT)
    target_link_libraries(${name} PRIVATE Qt6::Widgets Qt6::PrintSupport)
    target_precompile_headers(${name} REUSE_FROM pch_qt)
  else()
    target_precompile_headers(${name} REUSE_FROM pch_standard)
  endif()
endfunction()
