# Lays out the game's data folder from the source assets and the generators' output. Run by the
# qv_data_files target on every build (cmake -P); it only rewrites what changed, so it is quick.
#
#   -DASSETS=<repo>/assets -DGEN=<build>/gen -DOUT=<build>/data [-DPYTHON=<python3>]
#
# Built-in resources: ASSETS/Resources and GEN/Resources are merged into OUT/Resources; the
# reference builds ASSETS/levels/<id>.json become OUT/Resources/Builds/<id>.txt.
# Asset packages: every folder under ASSETS/packages or GEN/packages that holds files directly is
# one package, named by its path below packages/ ("panel", "Level/great_wall"); its files (not
# its sub-folders, which are packages of their own) become OUT/StreamingAssets/android/<name>.pak,
# a zip archive with the files at its root. A file of the same name in GEN wins over ASSETS.
# With -DPYTHON=<python3> the archive is written by WritePackage.py, which stores pictures and
# sounds uncompressed (deflate gains almost nothing on them, and a picture's header or a sound is
# then read without inflating anything); without it, by cmake -E tar, which deflates every member.
# Language table: every ASSETS/text/*.csv and GEN/text/*.csv (in file-name order; GEN wins a
# name clash), each with the header "key,Chinese,English", is merged into
# OUT/Resources/Config/Language.csv: the header once, then every file's rows.

cmake_minimum_required(VERSION 3.25)

function(sync_tree from to)
  if(NOT IS_DIRECTORY "${from}")
    return()
  endif()
  file(GLOB_RECURSE files RELATIVE "${from}" "${from}/*")
  foreach(rel ${files})
    set(dst "${to}/${rel}")
    if(NOT EXISTS "${dst}" OR "${from}/${rel}" IS_NEWER_THAN "${dst}")
      get_filename_component(dir "${dst}" DIRECTORY)
      file(MAKE_DIRECTORY "${dir}")
      file(COPY_FILE "${from}/${rel}" "${dst}")
    endif()
  endforeach()
endfunction()

sync_tree("${ASSETS}/Resources" "${OUT}/Resources")
sync_tree("${GEN}/Resources" "${OUT}/Resources")

# Reference builds: every ASSETS/levels/<id>.json (not the _ files beside them) becomes the text
# OUT/Resources/Builds/<id>.txt, which the automatic builder (--autoplay) replays block by block.
file(GLOB reference_builds LIST_DIRECTORIES false "${ASSETS}/levels/*.json")
foreach(f ${reference_builds})
  get_filename_component(base "${f}" NAME_WE)
  if(base MATCHES "^_")
    continue()
  endif()
  set(dst "${OUT}/Resources/Builds/${base}.txt")
  if(NOT EXISTS "${dst}" OR "${f}" IS_NEWER_THAN "${dst}")
    file(MAKE_DIRECTORY "${OUT}/Resources/Builds")
    file(COPY_FILE "${f}" "${dst}")
  endif()
endforeach()

# ---- the Language table ------------------------------------------------------------------------
set(language_header "key,Chinese,English")
set(text_files "")  # file names, sorted; the path of each in text_path_<name>
foreach(root "${ASSETS}/text" "${GEN}/text")
  file(GLOB csvs LIST_DIRECTORIES false "${root}/*.csv")
  foreach(f ${csvs})
    get_filename_component(base "${f}" NAME)
    list(APPEND text_files "${base}")
    set("text_path_${base}" "${f}")
  endforeach()
endforeach()
list(REMOVE_DUPLICATES text_files)
list(SORT text_files)
if(text_files)
  # Whole texts, never CMake lists: the rows may hold ';' and brackets.
  set(table "${language_header}\n")
  set(merged "")
  foreach(base ${text_files})
    set(f "${text_path_${base}}")
    file(READ "${f}" content)
    file(READ "${f}" bom LIMIT 3 HEX)
    if(bom STREQUAL "efbbbf")  # a byte-order mark some editors write
      string(SUBSTRING "${content}" 3 -1 content)
    endif()
    string(REPLACE "\r" "" content "${content}")
    string(FIND "${content}" "\n" eol)
    if(eol EQUAL -1)
      set(header "${content}")
      set(rows "")
    else()
      string(SUBSTRING "${content}" 0 ${eol} header)
      math(EXPR rows_start "${eol} + 1")
      string(SUBSTRING "${content}" ${rows_start} -1 rows)
    endif()
    if(NOT header STREQUAL language_header)
      message(WARNING "${f}: the first line must be \"${language_header}\"; the file is left out of "
                      "Config/Language.csv")
      continue()
    endif()
    if(NOT rows STREQUAL "" AND NOT rows MATCHES "\n$")
      string(APPEND rows "\n")
    endif()
    string(APPEND table "${rows}")
    list(APPEND merged "${base}")
  endforeach()
  set(language_csv "${OUT}/Resources/Config/Language.csv")
  set(old_table "")
  if(EXISTS "${language_csv}")
    file(READ "${language_csv}" old_table)
  endif()
  if(NOT old_table STREQUAL table)
    file(WRITE "${language_csv}" "${table}")
    message(STATUS "Language table: ${merged}")
  endif()
endif()

# Package names: folders (relative to packages/) that hold at least one file directly.
set(names "")
foreach(root "${ASSETS}/packages" "${GEN}/packages")
  if(IS_DIRECTORY "${root}")
    file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${root}" "${root}/*")
    foreach(rel ${files})
      get_filename_component(dir "${rel}" DIRECTORY)
      if(NOT dir STREQUAL "")
        list(APPEND names "${dir}")
      endif()
    endforeach()
  endif()
endforeach()
list(REMOVE_DUPLICATES names)

foreach(name ${names})
  set(pak "${OUT}/StreamingAssets/android/${name}.pak")
  set(stage "${OUT}/.stage/${name}")
  set(stale FALSE)
  file(REMOVE_RECURSE "${stage}.list")
  set(members "")
  foreach(root "${ASSETS}/packages" "${GEN}/packages")
    file(GLOB files LIST_DIRECTORIES false "${root}/${name}/*")
    foreach(f ${files})
      get_filename_component(base "${f}" NAME)
      list(APPEND members "${base}")
      if(NOT EXISTS "${stage}/${base}" OR "${f}" IS_NEWER_THAN "${stage}/${base}")
        file(MAKE_DIRECTORY "${stage}")
        file(COPY_FILE "${f}" "${stage}/${base}")
        set(stale TRUE)
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES members)
  list(SORT members)
  # A member removed from the sources leaves the stage too.
  file(GLOB staged LIST_DIRECTORIES false RELATIVE "${stage}" "${stage}/*")
  foreach(base ${staged})
    if(NOT base IN_LIST members)
      file(REMOVE "${stage}/${base}")
      set(stale TRUE)
    endif()
  endforeach()
  # A package written before pictures and sounds were stored uncompressed is written again
  # (delete the .stored marks when WritePackage.py changes what it stores).
  if(PYTHON AND NOT EXISTS "${stage}.stored")
    set(stale TRUE)
  endif()
  if(stale OR NOT EXISTS "${pak}")
    get_filename_component(dir "${pak}" DIRECTORY)
    file(MAKE_DIRECTORY "${dir}")
    if(PYTHON)
      execute_process(COMMAND "${PYTHON}" "${CMAKE_CURRENT_LIST_DIR}/WritePackage.py" "${pak}.tmp" ${members}
                      WORKING_DIRECTORY "${stage}" RESULT_VARIABLE result)
    else()
      execute_process(COMMAND "${CMAKE_COMMAND}" -E tar cf "${pak}.tmp" --format=zip -- ${members}
                      WORKING_DIRECTORY "${stage}" RESULT_VARIABLE result)
    endif()
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "Could not write package ${name}")
    endif()
    file(RENAME "${pak}.tmp" "${pak}")
    if(PYTHON)
      file(TOUCH "${stage}.stored")
    endif()
    message(STATUS "Package ${name}: ${members}")
  endif()
endforeach()
