# Include scopes: every file includes by path from the source root
# ("game/board/moves.h"), but the source root itself is on no include path.
# Each library instead gets a folder of its own in the build tree,
# include_roots/<target>/, holding a link at each of its paths (a folder, or a
# single header) to the real one, and that folder is its include directory,
# PUBLIC. A file therefore sees its own library's paths and those of the
# libraries it links, nothing else: an include the wrong way is a compile
# error ("game/screens/playing_screen.h: No such file or directory").
#
# rotarix_include_scope(<target> [FROM <folder>] <path>...)
#   <path> is relative to FROM (default: the source root). Executables get the
#   scope PRIVATE, header-only (INTERFACE) libraries INTERFACE.
function(rotarix_include_scope target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "FROM" "")
  if(NOT arg_FROM)
    set(arg_FROM ${CMAKE_SOURCE_DIR})
  endif()
  set(paths ${arg_UNPARSED_ARGUMENTS})
  set(root ${CMAKE_BINARY_DIR}/include_roots/${target})

  # A path inside another path's link would be created inside the linked
  # folder, that is in the source tree.
  foreach(path ${paths})
    foreach(other ${paths})
      string(FIND "${path}" "${other}/" at)
      if(at EQUAL 0)
        message(FATAL_ERROR "${target}: ${path} lies inside ${other}, which the scope holds already")
      endif()
    endforeach()
  endforeach()

  # Links left from an earlier scope go first, so that a narrowed scope is
  # narrow at once. The links themselves are removed, never what they point at.
  file(GLOB_RECURSE entries LIST_DIRECTORIES true ${root}/*)
  foreach(entry ${entries})
    file(RELATIVE_PATH path ${root} ${entry})
    if(IS_SYMLINK ${entry} AND NOT path IN_LIST paths)
      file(REMOVE ${entry})
    endif()
  endforeach()

  foreach(path ${paths})
    if(NOT EXISTS ${arg_FROM}/${path})
      message(FATAL_ERROR "${target}: no ${arg_FROM}/${path} for its include scope")
    endif()
    cmake_path(GET path PARENT_PATH parent)
    file(MAKE_DIRECTORY ${root}/${parent})
    file(CREATE_LINK ${arg_FROM}/${path} ${root}/${path} SYMBOLIC)
  endforeach()

  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    set(visibility INTERFACE)
  elseif(type STREQUAL "EXECUTABLE")
    set(visibility PRIVATE)
  else()
    set(visibility PUBLIC)
  endif()
  target_include_directories(${target} ${visibility} ${root})
endfunction()
