# Installing Quillbay the way Linux desktops expect: the program in bin/, its window module in a
# private folder, the desktop entry, the emblem in the hicolor icon theme, AppStream metadata and
# the manual page; and a Debian package of the same tree (cpack -G DEB).

# One reverse-DNS id names the desktop entry, the icon, the metainfo and the window's class.
set(QUILLBAY_APP_ID "io.github.quillbay.Quillbay")
set(qb_data "${CMAKE_BINARY_DIR}/data")
target_compile_definitions(quillbay_desktop PRIVATE QUILLBAY_APP_ID="${QUILLBAY_APP_ID}")

install(TARGETS quillbay RUNTIME DESTINATION ${QUILLBAY_BINDIR})
# A module is loaded, never run: no execute bit (Debian's checks want it so). It is private to the
# program, so it stays out of the linker's search folders (and needs no ldconfig run).
install(TARGETS quillbay_desktop LIBRARY DESTINATION ${QUILLBAY_MODULEDIR}
  PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

configure_file(data/quillbay.desktop.in "${qb_data}/${QUILLBAY_APP_ID}.desktop" @ONLY)
configure_file(data/quillbay.metainfo.xml.in "${qb_data}/${QUILLBAY_APP_ID}.metainfo.xml" @ONLY)
configure_file(docs/quillbay.1 "${qb_data}/quillbay.1" @ONLY)
# The package is native (no Debian revision), so its changelog is plain changelog.gz.
configure_file(data/debian/changelog.in "${qb_data}/changelog" @ONLY)
install(FILES "${qb_data}/${QUILLBAY_APP_ID}.desktop" DESTINATION share/applications)
install(FILES "${qb_data}/${QUILLBAY_APP_ID}.metainfo.xml" DESTINATION share/metainfo)
install(FILES data/debian/copyright DESTINATION share/doc/quillbay)

# The manual page and the changelog are installed compressed; -n keeps the archives the same from
# one build to the next.
find_program(QB_GZIP gzip REQUIRED)
set(qb_generated "")
foreach(name quillbay.1 changelog)
  add_custom_command(
    OUTPUT "${qb_data}/${name}.gz"
    COMMAND "${QB_GZIP}" -9nc "${qb_data}/${name}" > "${qb_data}/${name}.gz"
    DEPENDS "${qb_data}/${name}"
    COMMENT "Compressing ${name}")
  list(APPEND qb_generated "${qb_data}/${name}.gz")
endforeach()
install(FILES "${qb_data}/quillbay.1.gz" DESTINATION share/man/man1)
install(FILES "${qb_data}/changelog.gz" DESTINATION share/doc/quillbay)

# The emblem as the app's icon: the SVG itself, and PNGs rendered from it at the usual sizes.
set(qb_emblem "${CMAKE_SOURCE_DIR}/ui/public/emblem.svg")
# Only installing needs the rendered icons, so a build that only starts the program (which builds
# the program's target alone) does without the renderer; building the icons without it says so.
find_program(QB_RSVG_CONVERT rsvg-convert)
if(QB_RSVG_CONVERT)
  set(qb_render_icon "${QB_RSVG_CONVERT}")
else()
  set(qb_render_icon "${CMAKE_COMMAND}" -E echo
      "rsvg-convert is missing (apt-get install librsvg2-bin), so the icons cannot be rendered"
      COMMAND "${CMAKE_COMMAND}" -E false)
endif()
install(FILES "${qb_emblem}" DESTINATION share/icons/hicolor/scalable/apps
  RENAME "${QUILLBAY_APP_ID}.svg")
foreach(size 16 22 24 32 48 64 128 256 512)
  set(qb_png "${qb_data}/icons/${size}x${size}/${QUILLBAY_APP_ID}.png")
  add_custom_command(
    OUTPUT "${qb_png}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${qb_data}/icons/${size}x${size}"
    COMMAND ${qb_render_icon} --width ${size} --height ${size} --keep-aspect-ratio
            --output "${qb_png}" "${qb_emblem}"
    DEPENDS "${qb_emblem}"
    COMMENT "Rendering the ${size}x${size} icon"
    VERBATIM)
  list(APPEND qb_generated "${qb_png}")
  install(FILES "${qb_png}" DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(quillbay_install_data ALL DEPENDS ${qb_generated})

# ---- the Debian package -----------------------------------------------------------------------
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillbay)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "The Quillbay developers")
set(CPACK_PACKAGE_CONTACT "The Quillbay developers <quillbay@users.noreply.github.com>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "disk usage analyzer and cleaner")
# The summary above is the synopsis; CPack indents these lines and turns the empty one into " .".
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Quillbay scans a folder, the home folder or the whole computer and shows
where the space went as a zoomable map of nested tiles, with exact totals
per kind of file. It finds the caches and build output that developer tools
leave behind, searches files by name, lists installed applications with the
data they leave behind and shows a live system monitor.

Everything it removes goes to the Trash, and every removal is confirmed.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://github.com/quillbay/quillbay")
# Dependencies come from the libraries the binaries actually link (dpkg-shlibdeps).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
