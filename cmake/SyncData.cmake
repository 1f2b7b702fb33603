# Lays out the game's data folder from the source assets and the generators' output. Run by the
# qv_data_files target on every build (cmake -P); it only rewrites what changed, so it is quick.
#
#   -DASSETS=<repo>/assets -DGEN=<build>/gen -DOUT=<build>/data
#
# Built-in resources: ASSETS/Resources and GEN/Resources are merged into OUT/Resources.
# Asset packages: every folder under ASSETS/packages or GEN/packages that holds files directly is
# one package, named by its path below packages/ ("panel", "Level/great_wall"); its files (not
# its sub-folders, which are packages of their own) become OUT/StreamingAssets/android/<name>.pak,
# a zip archive with the files at its root. A file of the same name in GEN wins over ASSETS.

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
  if(stale OR NOT EXISTS "${pak}")
    get_filename_component(dir "${pak}" DIRECTORY)
    file(MAKE_DIRECTORY "${dir}")
    execute_process(COMMAND "${CMAKE_COMMAND}" -E tar cf "${pak}.tmp" --format=zip -- ${members}
                    WORKING_DIRECTORY "${stage}" RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "Could not write package ${name}")
    endif()
    file(RENAME "${pak}.tmp" "${pak}")
    message(STATUS "Package ${name}: ${members}")
  endif()
endforeach()
