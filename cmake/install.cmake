# What `cmake --install` (and `make install PREFIX=...`) puts in place: the programs and tools
# in bin/, and for each windowed program a desktop entry and an icon cut from the demo art.
include(GNUInstallDirs)

set(TEGEL_ICONS ${CMAKE_BINARY_DIR}/icons)
set(icon_files ${TEGEL_ICONS}/tegel-kavel.png ${TEGEL_ICONS}/tegel-dorne.png
               ${TEGEL_ICONS}/tegel-velkor.png)
add_custom_command(OUTPUT ${icon_files}
                   COMMAND mkdata --icons ${TEGEL_ICONS} >/dev/null
                   DEPENDS mkdata
                   COMMENT "Drawing the programs' icons")
add_custom_target(icons ALL DEPENDS ${icon_files})

# tegel_install(NAME [TITLE GENERIC COMMENT CATEGORIES]): the program NAME, and with a title its
# desktop entry and icon.
function(tegel_install name)
  install(TARGETS ${name} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  if(ARGC LESS 5)
    return()
  endif()
  install(FILES ${TEGEL_ICONS}/tegel-${name}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/64x64/apps)
  # The entry names the programs by their installed paths, known only when installing (the
  # prefix may be given then).
  install(CODE "
    set(NAME ${name})
    set(TITLE \"${ARGV1}\")
    set(GENERIC \"${ARGV2}\")
    set(COMMENT \"${ARGV3}\")
    set(CATEGORIES \"${ARGV4}\")
    cmake_path(ABSOLUTE_PATH CMAKE_INSTALL_PREFIX OUTPUT_VARIABLE prefix)
    set(BINDIR \"\${prefix}/${CMAKE_INSTALL_BINDIR}\")
    set(entry \"\$ENV{DESTDIR}\${prefix}/${CMAKE_INSTALL_DATADIR}/applications/tegel-${name}.desktop\")
    message(STATUS \"Installing: \${entry}\")
    configure_file(${CMAKE_SOURCE_DIR}/cmake/program.desktop.in \${entry} @ONLY)
  ")
endfunction()

# One line a program.
tegel_install(kavel KAVEL "Tile editor" "Draw the tiles of a top-down game" "Graphics;2DGraphics;RasterGraphics;")
tegel_install(dorne DORNE "Map editor" "Lay out tiles as the maps of a top-down game" "Graphics;2DGraphics;")
tegel_install(velkor VELKOR "Walk test" "Walk a hero over the tiles and the map" "Graphics;Viewer;")
tegel_install(mkdata)
tegel_install(tegel)
