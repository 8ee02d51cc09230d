# What an installation holds (cmake --install, make install PREFIX=..., make package):
#   bin/pv27, pv27-as, pv27-dis, pv27-run, pv27-dap
#   share/pv27/              the default files a user's folder is filled with (session/RunFolder)
#   share/applications/pv27.desktop, share/icons/hicolor/SIZExSIZE/apps/pv27.png
#   share/man/man1/*.1.gz, share/doc/pv27/copyright
# The emulator finds share/pv27 from its own place (../share/pv27), so an installation can be moved
# or unpacked anywhere.
include(GNUInstallDirs)
set(PV27_DATA_DIR ${CMAKE_INSTALL_DATADIR}/pv27)

foreach(tool pv27-as pv27-dis pv27-run pv27-dap)
  if(TARGET ${tool})
    install(TARGETS ${tool} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()

if(TARGET Pv27)
  target_compile_definitions(Pv27 PRIVATE PV27_VERSION="${PROJECT_VERSION}")
  # The build keeps the name Pv27 (make run, the tests); installed, it is the command pv27.
  install(TARGETS Pv27 RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(CODE "
    set(bin \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
    file(RENAME \"\${bin}/Pv27\" \"\${bin}/pv27\")
    message(STATUS \"Installing: \${bin}/pv27 (renamed from Pv27)\")")

  # The build's own rom.bin, pictures and symbols, and the settings with their comments.
  install(FILES ${CMAKE_BINARY_DIR}/assets/rom.bin ${CMAKE_BINARY_DIR}/assets/face.bmp
    ${CMAKE_BINARY_DIR}/assets/digits.bmp ${CMAKE_SOURCE_DIR}/assets/pv27.ini
    DESTINATION ${PV27_DATA_DIR})
  install(FILES ${CMAKE_BINARY_DIR}/assets/rom.sym DESTINATION ${PV27_DATA_DIR} OPTIONAL)

  install(FILES ${CMAKE_SOURCE_DIR}/packaging/pv27.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  if(TARGET make-pictures)
    set(PV27_ICON_SIZES 16 22 24 32 48 64 128 256)
    set(icon_dir ${CMAKE_BINARY_DIR}/icons)
    set(icons)
    foreach(size ${PV27_ICON_SIZES})
      list(APPEND icons ${icon_dir}/pv27-${size}.png)
      install(FILES ${icon_dir}/pv27-${size}.png RENAME pv27.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
    endforeach()
    add_custom_command(OUTPUT ${icons}
      COMMAND make-pictures --icons ${icon_dir}
      DEPENDS make-pictures
      COMMENT "Drawing the desktop icon"
      VERBATIM)
    add_custom_target(icons ALL DEPENDS ${icons})
  endif()
endif()

# The man pages carry the version; installed compressed, as Debian has them.
find_program(PV27_GZIP gzip)
set(man_pages)
foreach(page pv27 pv27-as pv27-dis pv27-run pv27-dap)
  configure_file(${CMAKE_SOURCE_DIR}/packaging/man/${page}.1 ${CMAKE_BINARY_DIR}/man/${page}.1 @ONLY)
  if(PV27_GZIP)
    add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/man/${page}.1.gz
      COMMAND ${PV27_GZIP} -9 -n -f -k ${CMAKE_BINARY_DIR}/man/${page}.1
      DEPENDS ${CMAKE_BINARY_DIR}/man/${page}.1
      VERBATIM)
    list(APPEND man_pages ${CMAKE_BINARY_DIR}/man/${page}.1.gz)
  else()
    list(APPEND man_pages ${CMAKE_BINARY_DIR}/man/${page}.1)
  endif()
endforeach()
add_custom_target(man_pages ALL DEPENDS ${man_pages})
install(FILES ${man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright)
# The firmware author's guide and its example, which the man pages point to.
install(FILES ${CMAKE_SOURCE_DIR}/docs/firmware.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${CMAKE_SOURCE_DIR}/docs/examples/skeleton.s DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)

# make package: a Debian package for /usr. The libraries it links (Qt 6, the C++ runtime) become
# dependencies through dpkg-shlibdeps; the Qt platform plugins are loaded at run time, and the
# debug window's text needs a font, so those two are named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pv27)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The PV-27 emulator authors")
set(CPACK_PACKAGE_CONTACT "The PV-27 emulator authors")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "emulator of the Velmora PV-27 pocket computer")
set(CPACK_PACKAGE_DESCRIPTION "The PV-27 is a pocket computer with a PDP-11-family processor, a 12-character
dot-matrix LCD and a small watch. pv27 shows the device's face in a window and
runs its firmware; the keys work with the mouse and the PC keyboard, and F3
opens a debugger with disassembly, registers and memory. An open demo firmware
is included. The package also holds pv27-as and pv27-dis, an assembler and a
disassembler for firmware, pv27-run, which runs firmware without a window, and
pv27-dap, which lets an editor debug firmware at source level.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION otherosfs)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-dejavu-core, fonts-freefont-ttf")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
include(CPack)

if(PV27_WITH_QT AND NOT PV27_SANITIZE AND EXISTS ${CMAKE_SOURCE_DIR}/tests/packaging/CMakeLists.txt)
  add_subdirectory(${CMAKE_SOURCE_DIR}/tests/packaging ${CMAKE_BINARY_DIR}/tests/packaging)
endif()
