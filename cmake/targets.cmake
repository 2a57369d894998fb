# A folder is a target: its sources are the .cpp files in and below it.

find_package(PkgConfig REQUIRED)

# Programs and modules lie side by side and find one another there, wherever the folder is moved.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
set(CMAKE_BUILD_RPATH_USE_ORIGIN ON)
set(CMAKE_LINK_DEPENDS_NO_SHARED ON)

function(ravora_folder_sources result)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS *.cpp)
  set(${result} ${sources} PARENT_SCOPE)
endfunction()

# ravora_add_folders(PARENT): adds every folder in PARENT that is a target.
function(ravora_add_folders parent)
  file(GLOB lists CONFIGURE_DEPENDS ${parent}/*/CMakeLists.txt)
  foreach(list IN LISTS lists)
    cmake_path(GET list PARENT_PATH folder)
    add_subdirectory(${folder})
  endforeach()
endfunction()

# ravora_use_packages(TARGET NAME...): links libraries by their pkg-config names.
function(ravora_use_packages target)
  foreach(package IN LISTS ARGN)
    string(MAKE_C_IDENTIFIER ${package} name)
    if(NOT TARGET PkgConfig::${name})
      pkg_check_modules(${name} REQUIRED QUIET IMPORTED_TARGET GLOBAL ${package})
    endif()
    target_link_libraries(${target} PRIVATE PkgConfig::${name})
  endforeach()
endfunction()

# ravora_library(TARGET [LINKS target...] [PACKAGES name...]): this folder as a static library.
function(ravora_library target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "LINKS;PACKAGES")
  ravora_folder_sources(sources)
  add_library(${target} STATIC ${sources})
  target_link_libraries(${target} PUBLIC ${arg_LINKS})
  ravora_use_packages(${target} ${arg_PACKAGES})
endfunction()

# ravora_module(TARGET FILE name [RESIDENT] [SOURCES file...] [LINKS target...] [PACKAGES name...])
#
# This folder, or SOURCES, as a shared object of that file name. Where the folder has an exports.map, only the names
# in it are exported. RESIDENT keeps the module in the process once loaded: Pango and libgsf do not survive unloading.
function(ravora_module target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "RESIDENT" "FILE" "SOURCES;LINKS;PACKAGES")
  if(NOT arg_SOURCES)
    ravora_folder_sources(arg_SOURCES)
  endif()
  add_library(${target} SHARED ${arg_SOURCES})
  set_target_properties(${target} PROPERTIES PREFIX "" SUFFIX "" OUTPUT_NAME ${arg_FILE})
  target_link_libraries(${target} PRIVATE ${arg_LINKS})
  ravora_use_packages(${target} ${arg_PACKAGES})
  if(NOT RAVORA_SANITIZE)
    target_link_options(${target} PRIVATE LINKER:-z,defs)
  endif()
  if(arg_RESIDENT)
    target_link_options(${target} PRIVATE LINKER:-z,nodelete)
  endif()
  set(exports ${CMAKE_CURRENT_SOURCE_DIR}/exports.map)
  if(EXISTS ${exports})
    target_link_options(${target} PRIVATE LINKER:--version-script=${exports})
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${exports})
  endif()
endfunction()
