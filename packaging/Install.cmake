# What `cmake --install` puts where (GNUInstallDirs, so CMAKE_INSTALL_PREFIX and DESTDIR apply),
# the desktop integration (menu entry, icons, AppStream metainfo, man page), the licences and
# changelog, and the .deb package.

set(SHORTORDER_APP_ID "example.shortorder.game")
set(SHORTORDER_ICON_SIZES 16 24 32 48 64 128 256 512)

# The icon theme's PNGs, rasterised at build time from the icon's SVG by the game's own loader.
add_executable(render_icon tools/icons/render_icon.cpp)
target_link_libraries(render_icon PRIVATE shortorder_sdl)
set(icon_svg "${CMAKE_SOURCE_DIR}/packaging/shortorder.svg")
set(icon_pngs "")
foreach(size ${SHORTORDER_ICON_SIZES})
  set(png "${CMAKE_BINARY_DIR}/icons/${size}x${size}/shortorder.png")
  add_custom_command(OUTPUT "${png}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/icons/${size}x${size}"
    COMMAND render_icon "${icon_svg}" ${size} "${png}"
    DEPENDS render_icon "${icon_svg}"
    COMMENT "Rendering the ${size}x${size} icon" VERBATIM)
  list(APPEND icon_pngs "${png}")
  install(FILES "${png}" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps")
endforeach()

# The man page, compressed as the man pages of a Debian system are.
configure_file(packaging/shortorder.6 "${CMAKE_BINARY_DIR}/man/shortorder.6" @ONLY)
add_custom_command(OUTPUT "${CMAKE_BINARY_DIR}/man/shortorder.6.gz"
  COMMAND gzip -9nkf "${CMAKE_BINARY_DIR}/man/shortorder.6"
  DEPENDS "${CMAKE_BINARY_DIR}/man/shortorder.6" VERBATIM)
# The package's changelog, compressed as Debian keeps it.
configure_file(packaging/changelog.in "${CMAKE_BINARY_DIR}/doc/changelog" @ONLY)
add_custom_command(OUTPUT "${CMAKE_BINARY_DIR}/doc/changelog.gz"
  COMMAND gzip -9nkf "${CMAKE_BINARY_DIR}/doc/changelog"
  DEPENDS "${CMAKE_BINARY_DIR}/doc/changelog" VERBATIM)
add_custom_target(desktop_files ALL DEPENDS ${icon_pngs} "${CMAKE_BINARY_DIR}/man/shortorder.6.gz"
  "${CMAKE_BINARY_DIR}/doc/changelog.gz")

# The menu entry and the metainfo with their names, summaries and descriptions in every language
# of po/LINGUAS, merged from the catalogs by msgfmt.
configure_file(packaging/${SHORTORDER_APP_ID}.metainfo.xml.in
  "${CMAKE_BINARY_DIR}/metainfo-template/${SHORTORDER_APP_ID}.metainfo.xml" @ONLY)
set(po_files "")
foreach(lang ${SHORTORDER_LANGUAGES})
  list(APPEND po_files "${CMAKE_SOURCE_DIR}/po/${lang}.po")
endforeach()
add_custom_command(OUTPUT "${CMAKE_BINARY_DIR}/shortorder.desktop"
  COMMAND ${SHORTORDER_MSGFMT} --desktop --template=${CMAKE_SOURCE_DIR}/packaging/shortorder.desktop
          -d ${CMAKE_SOURCE_DIR}/po -o "${CMAKE_BINARY_DIR}/shortorder.desktop"
  DEPENDS packaging/shortorder.desktop ${po_files} po/LINGUAS VERBATIM)
add_custom_command(OUTPUT "${CMAKE_BINARY_DIR}/${SHORTORDER_APP_ID}.metainfo.xml"
  COMMAND ${SHORTORDER_MSGFMT} --xml
          --template=${CMAKE_BINARY_DIR}/metainfo-template/${SHORTORDER_APP_ID}.metainfo.xml
          -d ${CMAKE_SOURCE_DIR}/po -o "${CMAKE_BINARY_DIR}/${SHORTORDER_APP_ID}.metainfo.xml"
  DEPENDS "${CMAKE_BINARY_DIR}/metainfo-template/${SHORTORDER_APP_ID}.metainfo.xml" ${po_files} po/LINGUAS
  VERBATIM)
add_custom_target(translated_desktop_files ALL DEPENDS "${CMAKE_BINARY_DIR}/shortorder.desktop"
  "${CMAKE_BINARY_DIR}/${SHORTORDER_APP_ID}.metainfo.xml")

install(TARGETS shortorder RUNTIME DESTINATION "${SHORTORDER_INSTALL_GAMESDIR}")
# With system fonts to use, the installed content leaves out the game's own copy of them.
if(SHORTORDER_SYSTEM_FONT_DIR)
  install(DIRECTORY content/ DESTINATION "${CMAKE_INSTALL_DATADIR}/shortorder" PATTERN fonts EXCLUDE)
else()
  install(DIRECTORY content/ DESTINATION "${CMAKE_INSTALL_DATADIR}/shortorder")
endif()
install(FILES "${CMAKE_BINARY_DIR}/shortorder.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${icon_svg}" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps")
install(FILES "${CMAKE_BINARY_DIR}/${SHORTORDER_APP_ID}.metainfo.xml"
  DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
install(FILES "${CMAKE_BINARY_DIR}/man/shortorder.6.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")
foreach(lang ${SHORTORDER_LANGUAGES})
  install(FILES "${SHORTORDER_LOCALE_DIR}/${lang}/LC_MESSAGES/shortorder.mo"
    DESTINATION "${CMAKE_INSTALL_LOCALEDIR}/${lang}/LC_MESSAGES")
endforeach()
install(FILES README.md packaging/copyright "${CMAKE_BINARY_DIR}/doc/changelog.gz"
  DESTINATION "${CMAKE_INSTALL_DOCDIR}")

# The .deb: `cpack -G DEB` in the build folder (tools/package.sh). Its dependencies on the shared
# libraries come from dpkg-shlibdeps.
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "shortorder")
set(CPACK_PACKAGE_VENDOR "The Short Order developers")
set(CPACK_PACKAGE_CONTACT "The Short Order developers <dev@shortorder.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "restaurant time-management game")
set(CPACK_PACKAGE_DESCRIPTION "Run a donut shop, a steakhouse, an ice-cream parlour and a burger bar,
thirty levels each: customers queue with orders; cook, top, fill and serve
before their patience runs out, and spend the diamonds you earn on kitchen
upgrades. A headless runner drives the same game from scripts.")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME "DEB-DEFAULT")
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${PROJECT_HOMEPAGE_URL}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(SHORTORDER_SYSTEM_FONT_DIR)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
endif()
set(CPACK_OUTPUT_FILE_PREFIX "${CMAKE_BINARY_DIR}/package")
include(CPack)
