# Include roots by folder: a header is named by its folder ("engine/runtime.h"),
# and a target sees a folder's headers only when it or a library it links
# adds that folder's root. Each root is a directory in the build tree holding
# one link, named after the folder, to the folder itself; the source root is
# never an include directory of the product, so a folder that does not link a
# library cannot include its headers. The order of the folders, and which may
# include which, is in README.md and tools/include_graph.sh.
#
#   lumo_include_folders(TARGET PUBLIC|PRIVATE|INTERFACE FOLDER ...)
function(lumo_include_folders target scope)
  foreach(folder ${ARGN})
    set(root ${CMAKE_BINARY_DIR}/include_roots/${folder})
    if(NOT IS_SYMLINK ${root}/${folder})
      file(MAKE_DIRECTORY ${root})
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
    endif()
    target_include_directories(${target} ${scope} ${root})
  endforeach()
endfunction()
