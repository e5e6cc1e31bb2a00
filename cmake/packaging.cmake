# Installing the games and packing them as Debian packages, one per game.
#
#   cmake --install build --prefix P         installs both games under P
#   cpack --config build/CPackConfig.cmake   writes vxgloam_*.deb and ridgegun_*.deb
#
# The layout is the one Debian uses for games: launchers in games/, the real programs in
# lib/games/<game>/, art in share/games/<game>/, plus the desktop's menu entry, icons,
# AppStream metadata and a section 6 manual page. A launcher finds the program and the art
# by their places relative to its own, so an installation works under any prefix and from a
# package unpacked anywhere (dpkg-deb -x); nothing holds the prefix itself.

set(VX_PACKAGE_MAINTAINER "The VxGloam and ridgegun developers <maintainers@users.noreply.c-seed-526893d6.example>"
  CACHE STRING "Maintainer field of the Debian packages (Name <address>)")
set(VX_SCREENSHOT_BASE_URL "" CACHE STRING
  "Web address of the folder that holds docs/*.png; the AppStream metadata lists the screenshots only when it is set")

set(VX_GAMES_BINDIR games)
set(VX_GAMES_LIBDIR lib/games)
set(VX_GAMES_DATADIR share/games)

# Folders the install makes get the same permissions whatever the umask of the build.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(VX_DIST_DIR ${CMAKE_SOURCE_DIR}/dist)
set(VX_DIST_OUT ${CMAKE_BINARY_DIR}/dist)

# Paths from a launcher's folder to what it starts, for the launchers; and the Debian
# package's absolute paths, for the manual pages.
function(vx_relative_to_launcher var path)
  file(RELATIVE_PATH rel /prefix/${VX_GAMES_BINDIR} /prefix/${path})
  set(${var} ${rel} PARENT_SCOPE)
endfunction()
vx_relative_to_launcher(VX_REL_VXGLOAM_BINARY ${VX_GAMES_LIBDIR}/vxgloam/VxGloam)
vx_relative_to_launcher(VX_REL_VXGLOAM_ART ${VX_GAMES_DATADIR}/vxgloam/data)
vx_relative_to_launcher(VX_REL_RIDGEGUN_BINARY ${VX_GAMES_LIBDIR}/ridgegun/ridgegun)
vx_relative_to_launcher(VX_REL_RIDGEGUN_DATA ${VX_GAMES_DATADIR}/ridgegun)
set(VX_ABS_VXGLOAM_BINARY /usr/${VX_GAMES_LIBDIR}/vxgloam/VxGloam)
set(VX_ABS_VXGLOAM_ART /usr/${VX_GAMES_DATADIR}/vxgloam/data)
set(VX_ABS_RIDGEGUN_BINARY /usr/${VX_GAMES_LIBDIR}/ridgegun/ridgegun)
set(VX_ABS_RIDGEGUN_DATA /usr/${VX_GAMES_DATADIR}/ridgegun)

# AppStream wants screenshots as web addresses; without one the block is left out.
function(vx_screenshots_xml var)
  if(VX_SCREENSHOT_BASE_URL STREQUAL "")
    set(xml "  <!-- Screenshots: docs/*.png in the source tree; set VX_SCREENSHOT_BASE_URL to list them. -->")
  else()
    set(xml "  <screenshots>")
    set(kind default)
    foreach(pair IN LISTS ARGN)
      string(REPLACE "=" ";" pair "${pair}")
      list(GET pair 0 file)
      list(GET pair 1 caption)
      string(APPEND xml "\n    <screenshot type=\"${kind}\">\n      <caption>${caption}</caption>\n"
        "      <image>${VX_SCREENSHOT_BASE_URL}/${file}</image>\n    </screenshot>")
      set(kind extra)
    endforeach()
    string(APPEND xml "\n  </screenshots>")
  endif()
  set(${var} "${xml}" PARENT_SCOPE)
endfunction()
vx_screenshots_xml(VX_VXGLOAM_SCREENSHOTS "vxgloam.png=A game in progress" "vxgloam-title.png=The title screen")
vx_screenshots_xml(VX_RIDGEGUN_SCREENSHOTS "ridgegun.png=A rocket's smoke over the ships"
  "ridgegun-settings.png=The settings dialog")

# The files each package carries beside the program: launcher, menu entry, metadata, manual
# page (compressed, as Debian's manual pages are), copyright and changelog.
set(vx_packaging_outputs "")
foreach(game vxgloam ridgegun)
  set(VX_DEB_PACKAGE ${game})
  if(game STREQUAL vxgloam)
    set(VX_DEB_SUMMARY "top-down arcade game: hold a gun emplacement against tanks")
  else()
    set(VX_DEB_SUMMARY "first-person rocket gunnery over the sea, in 3D")
  endif()
  configure_file(${VX_DIST_DIR}/${game}.sh.in ${VX_DIST_OUT}/${game}/${game} @ONLY
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  configure_file(${VX_DIST_DIR}/${game}.metainfo.xml.in ${VX_DIST_OUT}/${game}/${game}.metainfo.xml @ONLY)
  configure_file(${VX_DIST_DIR}/${game}.6 ${VX_DIST_OUT}/${game}/${game}.6 @ONLY)
  # The copyright file (machine-readable): the project's licence, then the paragraphs of the
  # code from elsewhere that the program carries, where it carries any.
  set(VX_DEB_EMBEDDED_FILES "")
  set(embedded ${VX_DIST_DIR}/${game}.embedded-copyright)
  if(EXISTS ${embedded})
    file(READ ${embedded} VX_DEB_EMBEDDED_FILES)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${embedded})
  endif()
  configure_file(${VX_DIST_DIR}/copyright.in ${VX_DIST_OUT}/${game}/copyright @ONLY)
  configure_file(${VX_DIST_DIR}/changelog.in ${VX_DIST_OUT}/${game}/changelog @ONLY)
  foreach(page ${game}.6 changelog)
    add_custom_command(OUTPUT ${VX_DIST_OUT}/${game}/${page}.gz
      COMMAND gzip -9 -n -c ${VX_DIST_OUT}/${game}/${page} > ${VX_DIST_OUT}/${game}/${page}.gz
      DEPENDS ${VX_DIST_OUT}/${game}/${page}
      VERBATIM)
    list(APPEND vx_packaging_outputs ${VX_DIST_OUT}/${game}/${page}.gz)
  endforeach()
endforeach()
add_custom_target(packaging_files ALL DEPENDS ${vx_packaging_outputs})

# Install rules, one component per game.
function(vx_install_game game)
  cmake_parse_arguments(ARG "" "PROGRAM" "DATA" ${ARGN})
  set(out ${VX_DIST_OUT}/${game})
  install(TARGETS ${ARG_PROGRAM} RUNTIME DESTINATION ${VX_GAMES_LIBDIR}/${game} COMPONENT ${game})
  install(PROGRAMS ${out}/${game} DESTINATION ${VX_GAMES_BINDIR} COMPONENT ${game})
  install(DIRECTORY ${ARG_DATA} DESTINATION ${VX_GAMES_DATADIR}/${game} COMPONENT ${game})
  install(CODE "set(VX_ENTRY_SOURCE \"${VX_DIST_DIR}/${game}.desktop\")
    set(VX_ENTRY_BINDIR ${VX_GAMES_BINDIR})
    include(\"${CMAKE_SOURCE_DIR}/cmake/desktop_entry.cmake\")" COMPONENT ${game})
  install(FILES ${out}/${game}.metainfo.xml DESTINATION share/metainfo COMPONENT ${game})
  install(FILES ${out}/${game}.6.gz DESTINATION share/man/man6 COMPONENT ${game})
  install(FILES ${out}/copyright ${out}/changelog.gz DESTINATION share/doc/${game} COMPONENT ${game})
  foreach(size 32 48 64 128 256 512)
    install(FILES ${CMAKE_BINARY_DIR}/icons/${size}x${size}/apps/${game}.png
      DESTINATION share/icons/hicolor/${size}x${size}/apps COMPONENT ${game})
  endforeach()
endfunction()

vx_install_game(vxgloam PROGRAM VxGloam DATA ${CMAKE_BINARY_DIR}/arcade/data)
if(VX_BUILD_GUNNER)
  vx_install_game(ridgegun PROGRAM ridgegun
    DATA ${CMAKE_BINARY_DIR}/gunner/models ${CMAKE_BINARY_DIR}/gunner/textures)
endif()

# lintian's notes on the packages that are false alarms, each with its reason; the package
# check (dist/e2e/check_packages.sh) lets hardening-check pass over the same ones.
foreach(game vxgloam ridgegun)
  if(game STREQUAL vxgloam OR VX_BUILD_GUNNER)
    install(FILES ${VX_DIST_DIR}/${game}.lintian-overrides DESTINATION share/lintian/overrides
      RENAME ${game} COMPONENT ${game})
  endif()
endforeach()

# Removing an installation made from this build: cmake -P build/uninstall.cmake
configure_file(${CMAKE_SOURCE_DIR}/cmake/uninstall.cmake.in ${CMAKE_BINARY_DIR}/uninstall.cmake @ONLY)

# The Debian packages: one per component, runtime dependencies from the binaries
# (dpkg-shlibdeps) plus the font the games' texts are drawn with.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vxgloam-ridgegun)
set(CPACK_PACKAGE_VERSION ${VX_PACKAGE_VERSION})
set(CPACK_PACKAGE_VENDOR "The VxGloam and ridgegun developers")
set(CPACK_PACKAGE_CONTACT "${VX_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL vxgloam)
if(VX_BUILD_GUNNER)
  list(APPEND CPACK_COMPONENTS_ALL ridgegun)
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VX_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# Every time written into the archives is the last commit's (cmake/cpack_project.cmake sets
# SOURCE_DATE_EPOCH before the generator runs), so the packages depend on the source alone.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_SOURCE_DIR}/cmake/cpack_project.cmake)
set(CPACK_VX_SOURCE_DIR ${CMAKE_SOURCE_DIR})
set(CPACK_DEBIAN_VXGLOAM_PACKAGE_NAME vxgloam)
set(CPACK_DEBIAN_VXGLOAM_PACKAGE_DEPENDS fonts-liberation)
set(CPACK_DEBIAN_VXGLOAM_DESCRIPTION "top-down arcade game: hold a gun emplacement against tanks
VxGloam is a top-down arcade game in Russian. Your emplacement stands at the
centre of a war-torn field, turns toward the mouse and lobs a fireball at every
click; tanks roll in from beyond the edges and ram you. Every tank destroyed
scores a point and brings another. The best score is kept for each player.")
set(CPACK_DEBIAN_RIDGEGUN_PACKAGE_NAME ridgegun)
set(CPACK_DEBIAN_RIDGEGUN_PACKAGE_DEPENDS fonts-liberation)
set(CPACK_DEBIAN_RIDGEGUN_DESCRIPTION "first-person rocket gunnery over the sea, in 3D
ridgegun opens a settings dialog, then a battle under a sky box with a
lens-flare sun, five ships on the sea and an animated shoulder launcher whose
rockets trail smoke and burst in the air. Look with the mouse, walk with W, A,
S and D, hold and release the left button to fire, and toggle the scope with
the right button.")
include(CPack)

# Tests of the packages as a player gets them (label e2e): the packages are built into
# build/e2e-packages/ once, then checked by the platform's checkers, and each game is
# unpacked into a scratch folder and played there (dist/e2e/).
set(VX_E2E_PACKAGES ${CMAKE_BINARY_DIR}/e2e-packages)
add_test(NAME packages_build
  COMMAND sh -c "umask 022 && rm -rf \"$1\" && exec \"$2\" --config \"$3\" -B \"$1\"" sh
    ${VX_E2E_PACKAGES} ${CMAKE_CPACK_COMMAND} ${CMAKE_BINARY_DIR}/CPackConfig.cmake)
set_tests_properties(packages_build PROPERTIES LABELS e2e FIXTURES_SETUP packages RUN_SERIAL TRUE TIMEOUT 300)
add_test(NAME packages_check COMMAND ${VX_DIST_DIR}/e2e/check_packages.sh ${VX_E2E_PACKAGES})
set_tests_properties(packages_check PROPERTIES LABELS e2e FIXTURES_REQUIRED packages TIMEOUT 120)
foreach(game IN LISTS CPACK_COMPONENTS_ALL)
  add_test(NAME installed_e2e_${game}
    COMMAND ${VX_DIST_DIR}/e2e/installed_e2e.sh ${game} ${VX_E2E_PACKAGES} $<TARGET_FILE:x11_close>)
  set_tests_properties(installed_e2e_${game} PROPERTIES LABELS e2e FIXTURES_REQUIRED packages
    RUN_SERIAL TRUE TIMEOUT 180)
endforeach()

# What the packages hold, and nothing else (no tests, fuzz targets or benchmarks): the
# reproducibility test builds only this in its second tree.
add_custom_target(package_contents)
add_dependencies(package_contents VxGloam arcade_art arcade_icon packaging_files)
if(VX_BUILD_GUNNER)
  add_dependencies(package_contents ridgegun gunner_art gunner_icon)
endif()

# The packages depend on the source alone: a second build from a copy of the tree in another
# folder (build/repro/), later and under another umask, time zone and locale, must give the
# same bytes as the packages above; the first differing file is named otherwise.
add_test(NAME packages_reproducible
  COMMAND ${VX_DIST_DIR}/e2e/reproducible.sh ${VX_E2E_PACKAGES} ${CMAKE_SOURCE_DIR}
    ${CMAKE_BINARY_DIR}/repro
    -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE} -DCMAKE_C_COMPILER=${CMAKE_C_COMPILER}
    -DCMAKE_CXX_COMPILER=${CMAKE_CXX_COMPILER} -DVX_BUILD_GUNNER=${VX_BUILD_GUNNER}
    -DVX_HARDEN=${VX_HARDEN} "-DVX_PACKAGE_MAINTAINER=${VX_PACKAGE_MAINTAINER}"
    "-DVX_SCREENSHOT_BASE_URL=${VX_SCREENSHOT_BASE_URL}"
    "-DCMAKE_C_COMPILER_LAUNCHER=$CACHE{CMAKE_C_COMPILER_LAUNCHER}"
    "-DCMAKE_CXX_COMPILER_LAUNCHER=$CACHE{CMAKE_CXX_COMPILER_LAUNCHER}")
set_tests_properties(packages_reproducible PROPERTIES LABELS e2e FIXTURES_REQUIRED packages
  RUN_SERIAL TRUE TIMEOUT 2400)
# The comparison's report on small packages that differ in known ways.
add_test(NAME compare_packages COMMAND ${VX_DIST_DIR}/e2e/compare_packages_test.sh)
set_tests_properties(compare_packages PROPERTIES LABELS unit TIMEOUT 60)
