# Fails when a widget-free library includes the window or the canvas.
file(GLOB_RECURSE sources
  ${SOURCE_DIR}/settings/*.h ${SOURCE_DIR}/settings/*.cpp
  ${SOURCE_DIR}/imaging/*.h ${SOURCE_DIR}/imaging/*.cpp
  ${SOURCE_DIR}/batch/*.h ${SOURCE_DIR}/batch/*.cpp
  ${SOURCE_DIR}/cli/*.h ${SOURCE_DIR}/cli/*.cpp)
set(bad "")
foreach(f ${sources})
  file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<](app|canvas)/")
  if(lines)
    list(APPEND bad "${f}: ${lines}")
  endif()
endforeach()
if(bad)
  message(FATAL_ERROR "widget-free libraries include the window or canvas:\n${bad}")
endif()
