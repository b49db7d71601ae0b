# A subsystem folder: windows (*Window, *Page, *Dialog, *View, *Gui) and the application object go to lumio_gui,
# everything else to lumio_core.
function(lumio_add_folder dir)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.h)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  set(gui ${sources})
  list(FILTER gui INCLUDE REGEX "((Window|Page|Dialog|View|Gui)[A-Za-z]*|/app/Application)\\.(cpp|h)$")
  list(REMOVE_ITEM sources ${gui})
  target_sources(lumio_core PRIVATE ${sources})
  if(LUMIO_GUI)
    target_sources(lumio_gui PRIVATE ${gui})
  endif()
endfunction()

# Every file under data/ (but its README) becomes a resource ":/data/<name>" of lumio_core. The tables a name check
# searches in place (base/Resources.h: resourceData) are stored uncompressed, so that reading them copies nothing.
function(lumio_add_data)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/data/*)
  list(FILTER files EXCLUDE REGEX "README\\.md$")
  # Data under a licence of its own is a separate file beside the program, never compiled into it.
  list(FILTER files EXCLUDE REGEX "^data/strokes/(strokes\\.txt\\.zst|NOTICE)$")
  set(raw data/namescience/common_readings.txt data/namescience/standard_chars.txt
      data/namescience/simplified_strokes.txt data/namescience/simplified_strokes_extra.txt
      data/namescience/pinyin.txt data/namescience/platform_pinyin.txt)
  list(REMOVE_ITEM files ${raw})
  if(files)
    qt_add_resources(lumio_core lumio_data PREFIX "/" BASE ${CMAKE_SOURCE_DIR} FILES ${files})
  endif()
  qt_add_resources(lumio_core lumio_data_raw PREFIX "/" BASE ${CMAKE_SOURCE_DIR} OPTIONS -no-compress FILES ${raw})
  lumio_add_shipped_data(strokes ${CMAKE_SOURCE_DIR}/data/strokes/strokes.txt.zst
                         ${CMAKE_SOURCE_DIR}/data/strokes/NOTICE ${CMAKE_SOURCE_DIR}/LICENSES/ARPHICPL-hanzi-writer-data.txt)
endfunction()

# Files the programs read from share/lumio/<dir>: installed there, and copied to the same place under the build
# tree, so that the programs find them through one layout (base/Resources.h: installedDataPath). Each file keeps its
# name.
function(lumio_add_shipped_data dir)
  set(outputs)
  foreach(file ${ARGN})
    get_filename_component(name ${file} NAME)
    set(out ${CMAKE_BINARY_DIR}/share/lumio/${dir}/${name})
    add_custom_command(OUTPUT ${out} COMMAND ${CMAKE_COMMAND} -E copy ${file} ${out} DEPENDS ${file} VERBATIM)
    list(APPEND outputs ${out})
  endforeach()
  add_custom_target(lumio_shipped_${dir} ALL DEPENDS ${outputs})
  add_dependencies(lumio_core lumio_shipped_${dir})
  install(FILES ${ARGN} DESTINATION share/lumio/${dir})
endfunction()

# A table of data/ turned by the build into its sorted binary form (base/KeyedTable.h), stored uncompressed as the
# resource ":/data/<path of the table without its extension>.keys" so that it is used in place, never parsed.
# Arguments: the table under data/, the key field, then PINYIN for a pinyin key.
function(lumio_add_keyed_table table field)
  if(NOT TARGET lumio-keyed-table)
    add_executable(lumio-keyed-table ${CMAKE_SOURCE_DIR}/datagen/tables/keyed_table.cpp
                   ${CMAKE_SOURCE_DIR}/base/KeyedTable.cpp ${CMAKE_SOURCE_DIR}/base/KeyedTable.h)
    target_link_libraries(lumio-keyed-table PRIVATE lumio_options Qt6::Core)
    set_target_properties(lumio-keyed-table PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
  endif()
  get_filename_component(dir ${table} DIRECTORY)
  get_filename_component(name ${table} NAME_WE)
  set(out ${CMAKE_BINARY_DIR}/generated/${dir}/${name}.keys)
  set(pinyin)
  if("PINYIN" IN_LIST ARGN)
    set(pinyin --pinyin)
  endif()
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated/${dir}
    COMMAND lumio-keyed-table ${CMAKE_SOURCE_DIR}/${table} ${out} ${field} ${pinyin}
    DEPENDS lumio-keyed-table ${CMAKE_SOURCE_DIR}/${table}
    COMMENT "Sorting ${table}" VERBATIM)
  qt_add_resources(lumio_core lumio_keys_${name} PREFIX "/" BASE ${CMAKE_BINARY_DIR}/generated OPTIONS -no-compress
                   FILES ${out})
endfunction()

# The per-character facts of the carried character tables (namescience/CharacterTables.h: CharacterFactTable),
# written by the build from the committed texts and stored uncompressed as ":/data/namescience/character_facts.bin",
# so that no process parses the tables for them. The tool compiles the table parser on its own: it cannot link
# lumio_core, whose resources it feeds.
function(lumio_add_character_facts)
  set(dir ${CMAKE_SOURCE_DIR}/data/namescience)
  set(out ${CMAKE_BINARY_DIR}/generated/data/namescience/character_facts.bin)
  add_executable(lumio-character-facts ${CMAKE_SOURCE_DIR}/datagen/tables/character_facts.cpp
                 ${CMAKE_SOURCE_DIR}/namescience/CharacterTables.cpp ${CMAKE_SOURCE_DIR}/namescience/CharacterTables.h)
  target_link_libraries(lumio-character-facts PRIVATE lumio_options Qt6::Core)
  set_target_properties(lumio-character-facts PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
  set(texts simplified_strokes.txt simplified_strokes_extra.txt kangxi_plain.txt kangxi_variant.txt stroke_list.txt
      symbol_table.txt)
  list(TRANSFORM texts PREPEND ${dir}/)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated/data/namescience
    COMMAND lumio-character-facts ${dir} ${out}
    DEPENDS lumio-character-facts ${texts}
    COMMENT "Tabulating the character facts" VERBATIM)
  qt_add_resources(lumio_core lumio_character_facts PREFIX "/" BASE ${CMAKE_BINARY_DIR}/generated OPTIONS -no-compress
                   FILES ${out})
endfunction()

# The empty work database (generation/WorkDatabaseSchema.h), made by the build with SQLite and stored uncompressed
# as ":/data/generation/work_database.dat": a run copies it into place instead of loading SQLite to make it.
function(lumio_add_work_database)
  find_package(SQLite3 REQUIRED)
  set(out ${CMAKE_BINARY_DIR}/generated/data/generation/work_database.dat)
  add_executable(lumio-work-database ${CMAKE_SOURCE_DIR}/datagen/tables/work_database.cpp
                 ${CMAKE_SOURCE_DIR}/generation/WorkDatabaseSchema.h)
  target_link_libraries(lumio-work-database PRIVATE lumio_options SQLite::SQLite3)
  set_target_properties(lumio-work-database PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated/data/generation
    COMMAND lumio-work-database ${out}
    DEPENDS lumio-work-database
    COMMENT "Making the empty work database" VERBATIM)
  qt_add_resources(lumio_core lumio_work_database PREFIX "/" BASE ${CMAKE_BINARY_DIR}/generated OPTIONS -no-compress
                   FILES ${out})
endfunction()

# One test executable per source file; GUI tests run under Xvfb via scripts/test.
function(lumio_add_test source)
  cmake_parse_arguments(ARG "GUI;LOADS_ENGINE" "" "" ${ARGN})
  get_filename_component(name ${source} NAME_WE)
  add_executable(${name} ${source})
  if(ARG_GUI AND ARG_LOADS_ENGINE)
    # As the program: the browser engine module is loaded, not linked.
    target_link_libraries(${name} PRIVATE lumio_gui Qt6::Test)
    add_dependencies(${name} lumio_browser)
    lumio_precompile(${name} gui)
    add_test(NAME ${name} COMMAND ${name} -platform offscreen)
    set_tests_properties(${name} PROPERTIES LABELS gui)
  elseif(ARG_GUI)
    target_link_libraries(${name} PRIVATE lumio_gui lumio_browser Qt6::WebEngineWidgets Qt6::Test)
    lumio_precompile(${name} gui)
    add_test(NAME ${name} COMMAND ${name} -platform offscreen)
    set_tests_properties(${name} PROPERTIES LABELS gui)
  else()
    target_link_libraries(${name} PRIVATE lumio_core Qt6::Test)
    lumio_precompile(${name} core)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES LABELS core)
  endif()
  target_compile_definitions(${name} PRIVATE LUMIO_SOURCE_DIR="${CMAKE_SOURCE_DIR}" LUMIO_BINARY_DIR="${CMAKE_BINARY_DIR}")
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LUMIO_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
endfunction()

# The layer order of the folders (cmake/CheckLayers.cmake), checked on every build that touches a source.
function(lumio_add_layer_check)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/*/*.cpp ${CMAKE_SOURCE_DIR}/*/*.h)
  list(FILTER sources EXCLUDE REGEX "/(build|tests|bench|datagen|\\.git)/")
  set(stamp ${CMAKE_BINARY_DIR}/layers.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DSTAMP=${stamp} -P ${CMAKE_SOURCE_DIR}/cmake/CheckLayers.cmake
    DEPENDS ${sources} ${CMAKE_SOURCE_DIR}/cmake/CheckLayers.cmake
    COMMENT "Checking the layer order of includes" VERBATIM)
  add_custom_target(check_layers ALL DEPENDS ${stamp})
endfunction()

# The poetry index (posting lists and compressed text blocks the program maps), written by the build from the
# committed corpus so it never goes stale, into share/lumio/poetry/ of the build tree and of the installed tree
# alike (base/Resources.h: installedDataPath). The tool compiles the corpus code on its own so that it does not wait
# for (or rerun after) every change of lumio_core.
function(lumio_add_poetry_index)
  set(corpus ${CMAKE_SOURCE_DIR}/content/poetry/poems.txt.zst)
  set(index ${CMAKE_BINARY_DIR}/share/lumio/poetry/poems.idx)
  add_executable(lumio-poetry-index ${CMAKE_SOURCE_DIR}/datagen/content/poetry_index.cpp
                 ${CMAKE_SOURCE_DIR}/poetry/PoetryCorpus.cpp ${CMAKE_SOURCE_DIR}/poetry/PoetryCorpus.h
                 ${CMAKE_SOURCE_DIR}/base/Resources.cpp ${CMAKE_SOURCE_DIR}/base/Resources.h
                 ${CMAKE_SOURCE_DIR}/base/Result.cpp)
  target_link_libraries(lumio-poetry-index PRIVATE lumio_options Qt6::Core PkgConfig::ZSTD)
  set_target_properties(lumio-poetry-index PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
  if(EXISTS ${corpus})
    add_custom_command(OUTPUT ${index}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/share/lumio/poetry
      COMMAND lumio-poetry-index ${corpus} ${index}
      DEPENDS lumio-poetry-index ${corpus}
      COMMENT "Indexing the poetry corpus" VERBATIM)
    add_custom_target(poetry_index ALL DEPENDS ${index})
    add_dependencies(lumio_core poetry_index)
    install(FILES ${index} DESTINATION share/lumio/poetry)
  endif()
endfunction()
