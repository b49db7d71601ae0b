# Fails when a source file includes a folder of a higher layer, or another folder of its own layer.
# Run as: cmake -DSOURCE_DIR=<root> [-DSTAMP=<file>] -P CheckLayers.cmake
# Layers, bottom up; folders of one layer may not include each other.
# A list of lists flattens in CMake: number each folder by the line it stands on.
set(level 0)
foreach(line "base" "calendar" "namescience" "online|generation" "scoring" "filters" "favourites|poetry|nicknames|englishnames|tools|readers" "app"
        "cli|server")
  string(REPLACE "|" ";" folders "${line}")
  foreach(folder IN LISTS folders)
    set(layer_${folder} ${level})
  endforeach()
  math(EXPR level "${level} + 1")
endforeach()

set(errors "")
foreach(folder base calendar namescience online generation scoring filters favourites poetry nicknames englishnames tools readers app cli server)
  file(GLOB_RECURSE sources ${SOURCE_DIR}/${folder}/*.cpp ${SOURCE_DIR}/${folder}/*.h)
  foreach(source IN LISTS sources)
    file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[a-z]+/")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([a-z]+)/.*" "\\1" target "${line}")
      if(target STREQUAL folder OR NOT DEFINED layer_${target})
        continue()
      endif()
      if(layer_${target} GREATER layer_${folder} OR layer_${target} EQUAL layer_${folder})
        file(RELATIVE_PATH rel ${SOURCE_DIR} ${source})
        string(APPEND errors "  ${rel}: ${line}\n")
      endif()
    endforeach()
  endforeach()
endforeach()

if(errors)
  message(FATAL_ERROR "Includes that go up a layer or across one (order: base < calendar < namescience < "
                      "online, generation < scoring < filters < favourites, poetry, nicknames, englishnames, tools, readers < app < cli, server):\n${errors}")
endif()
if(STAMP)
  file(TOUCH ${STAMP})
endif()
