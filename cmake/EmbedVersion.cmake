# Every executable gets a marker string "TOVAN_FILE_VERSION=a.b.c.d" in a
# section of its own; ReadExeVersion finds it in the file without running it.
set(TOVAN_VERSION_MARKER "TOVAN_FILE_VERSION=${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.${PROJECT_VERSION_TWEAK}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/version_stamp.c.in ${CMAKE_BINARY_DIR}/generated/version_stamp.c @ONLY)
add_library(tovan_version_stamp OBJECT ${CMAKE_BINARY_DIR}/generated/version_stamp.c)

function(tovan_embed_version target)
  target_sources(${target} PRIVATE $<TARGET_OBJECTS:tovan_version_stamp>)
endfunction()
