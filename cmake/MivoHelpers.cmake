# Each source folder is one library of all the .cpp files under it, so adding a
# file needs no CMake edit (CONFIGURE_DEPENDS re-globs on every build).
function(mivo_folder_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;EXCLUDE;LINK" ${ARGN})
  set(sources)
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  foreach(pattern IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${pattern}")
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_LINK})
  else()
    # A subsystem folder with no code yet.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARG_LINK})
  endif()
endfunction()

# Lower rooms never include higher ones: where a note must tell the score something,
# it raises an event the score listens to. Checked when CMake configures, so a
# fresh configure (CI) fails naming the file and the line:
#   mivo_forbid_includes(DIR notefield ROOMS cats app ui)
function(mivo_forbid_includes)
  cmake_parse_arguments(ARG "" "DIR" "ROOMS" ${ARGN})
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_DIR}/*.h
       ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_DIR}/*.cpp)
  list(JOIN ARG_ROOMS "|" rooms)
  list(JOIN ARG_ROOMS ", " named)
  foreach(file IN LISTS files)
    file(STRINGS ${file} hits REGEX "^[ \t]*#[ \t]*include[ \t]*\"(${rooms})/")
    if(hits)
      file(RELATIVE_PATH shown ${CMAKE_SOURCE_DIR} ${file})
      message(FATAL_ERROR "${shown} includes a higher room (${hits}); "
                          "${ARG_DIR}/ may not include ${named}: raise an event they listen to instead")
    endif()
  endforeach()
endfunction()
