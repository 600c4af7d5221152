# Sources of a folder, found by globbing so that adding a class needs no edit here.
function(glimmer_sources out)
  set(result)
  foreach(dir ${ARGN})
    file(GLOB found CONFIGURE_DEPENDS ${dir}/*.cpp)
    list(APPEND result ${found})
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# Every tool folder with a CMakeLists.txt, every bench and fuzz source: one target each.
function(glimmer_add_subdirs base)
  file(GLOB children LIST_DIRECTORIES true CONFIGURE_DEPENDS ${base}/*)
  foreach(child ${children})
    if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
