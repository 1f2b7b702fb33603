# The built package as a player's machine gets it: unpacked with dpkg-deb -x into a temporary
# folder, its contents checked (the stripped game, its data, desktop entry, icons, AppStream
# metadata, links to the system fonts instead of copies, Ogg music, at most 6 MB), then the
# unpacked game is run headless from the installed layout until the home screen shows.
#
#   cmake -DBUILD=<build folder> -DVERSION=<x.y.z> -DSAVES=<folder with User.binary and
#         SystemSetting.binary> -DDPKG_DEB=<dpkg-deb> -DAPP_ID=<desktop id> -P TestPackage.cmake

cmake_minimum_required(VERSION 3.25)

function(fail)
  string(JOIN "" text ${ARGN})
  message(FATAL_ERROR "package: ${text}")
endfunction()

file(GLOB debs "${BUILD}/quorvel_${VERSION}_*.deb")
list(LENGTH debs count)
if(NOT count EQUAL 1)
  fail("expected one quorvel_${VERSION}_*.deb in ${BUILD}, found: ${debs}")
endif()
file(SIZE "${debs}" deb_size)
math(EXPR deb_kib "${deb_size} / 1024")
message(STATUS "${debs}: ${deb_kib} KiB")
if(deb_size GREATER 6291456)
  fail("the package is ${deb_kib} KiB, more than 6 MiB")
endif()

execute_process(COMMAND "${DPKG_DEB}" -f "${debs}" Depends OUTPUT_VARIABLE depends RESULT_VARIABLE result)
# libcurl is opened at run time, so the library scan does not add it by itself.
foreach(dependency fonts-wqy-microhei fonts-quicksand libcurl4)
  if(NOT result EQUAL 0 OR NOT depends MATCHES "${dependency}")
    fail("the package does not depend on ${dependency} (Depends: ${depends})")
  endif()
endforeach()

string(RANDOM LENGTH 8 ALPHABET abcdefghijklmnopqrstuvwxyz0123456789 tag)
set(work "${BUILD}/package-test-${tag}")
set(root "${work}/root")
file(REMOVE_RECURSE "${work}")
file(MAKE_DIRECTORY "${root}")
execute_process(COMMAND "${DPKG_DEB}" -x "${debs}" "${root}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  fail("dpkg-deb -x failed")
endif()

set(share "${root}/usr/share")
set(expected
    "${root}/usr/bin/quorvel"
    "${share}/applications/${APP_ID}.desktop"
    "${share}/metainfo/${APP_ID}.metainfo.xml"
    "${share}/doc/quorvel/copyright"
    "${share}/quorvel/Resources/Config/Language.csv"
    "${share}/quorvel/StreamingAssets/android/panel.pak"
    "${share}/quorvel/StreamingAssets/android/music.pak")
foreach(size 48 64 128 256 512)
  list(APPEND expected "${share}/icons/hicolor/${size}x${size}/apps/quorvel.png")
endforeach()
foreach(file ${expected})
  if(NOT EXISTS "${file}")
    fail("missing ${file}")
  endif()
endforeach()

# The metadata the desktop's software centre reads, when its checker is at hand.
find_program(APPSTREAMCLI appstreamcli)
if(APPSTREAMCLI)
  execute_process(COMMAND "${APPSTREAMCLI}" validate --no-net "${share}/metainfo/${APP_ID}.metainfo.xml"
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT result EQUAL 0)
    fail("the AppStream metadata does not validate:\n${out}")
  endif()
endif()

file(SIZE "${root}/usr/bin/quorvel" game_size)
if(game_size GREATER 10485760)
  fail("usr/bin/quorvel is ${game_size} bytes: not stripped")
endif()

# The fonts are links to the files of Debian's font packages, never copies.
foreach(font Chinese.ttc English.ttf)
  set(link "${share}/quorvel/Resources/Font/${font}")
  if(NOT IS_SYMLINK "${link}")
    fail("${link} is not a link to a system font")
  endif()
  file(READ_SYMLINK "${link}" target)
  if(NOT target MATCHES "^/usr/share/fonts/")
    fail("${link} points at ${target}, outside /usr/share/fonts")
  endif()
endforeach()
file(GLOB_RECURSE font_files LIST_DIRECTORIES false "${root}/*.ttc" "${root}/*.ttf" "${root}/*.otf")
foreach(file ${font_files})
  if(NOT IS_SYMLINK "${file}")
    fail("the package carries a font file: ${file}")
  endif()
endforeach()

# The music loops are Ogg Vorbis; the zip directory names its members in plain text.
file(READ "${share}/quorvel/StreamingAssets/android/music.pak" music HEX)
foreach(loop menu_music game_music)
  string(HEX "${loop}.ogg" ogg)
  string(HEX "${loop}.wav" wav)
  string(FIND "${music}" "${ogg}" at_ogg)
  string(FIND "${music}" "${wav}" at_wav)
  if(at_ogg EQUAL -1 OR NOT at_wav EQUAL -1)
    fail("music.pak should hold ${loop}.ogg and no ${loop}.wav")
  endif()
endforeach()

# A returning player's saves, so the game goes straight home.
set(saves "${work}/player/Temp/SaveManager")
file(MAKE_DIRECTORY "${saves}")
file(COPY "${SAVES}/User.binary" "${SAVES}/SystemSetting.binary" DESTINATION "${saves}")
execute_process(
  COMMAND "${CMAKE_COMMAND}" -E env --unset=QUORVEL_ASSETS_DIR --unset=QUORVEL_DATA_DIR
          --unset=QUORVEL_CACHE_DIR SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy HOME=${work}/home
          "${root}/usr/bin/quorvel" --headless --quit-when-active UIHome --seed 1
          --data-dir "${work}/player" --cache-dir "${work}/cache"
  WORKING_DIRECTORY "${work}"
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
set(log "${out}${err}")
if(NOT result EQUAL 0)
  fail("the unpacked game did not reach home (exit ${result}):\n${log}")
endif()
string(REGEX MATCHALL "\\[(ERROR|EXCEPTION)\\][^\n]*" errors "${log}")
if(errors)
  fail("the unpacked game logged errors:\n${errors}")
endif()
if(NOT log MATCHES "'UIHome' is active")
  fail("no sign of the home screen in the log:\n${log}")
endif()
message(STATUS "the unpacked game reached home from ${root}/usr/bin/quorvel")
file(REMOVE_RECURSE "${work}")
