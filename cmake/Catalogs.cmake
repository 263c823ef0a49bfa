# The game's texts in each language of po/LINGUAS: every po/LANG.po compiled by gettext's msgfmt
# into locale/LANG/LC_MESSAGES/shortorder.mo in the build folder, where the game finds them (the
# browser build packs the folder beside the content; `cmake --install` puts them in share/locale).

find_program(SHORTORDER_MSGFMT msgfmt REQUIRED)
file(STRINGS "${CMAKE_SOURCE_DIR}/po/LINGUAS" SHORTORDER_LANGUAGES REGEX "^[A-Za-z_]+$")
set(SHORTORDER_LOCALE_DIR "${CMAKE_BINARY_DIR}/locale")
set(catalogs "")
foreach(lang ${SHORTORDER_LANGUAGES})
  set(po "${CMAKE_SOURCE_DIR}/po/${lang}.po")
  set(mo "${SHORTORDER_LOCALE_DIR}/${lang}/LC_MESSAGES/shortorder.mo")
  add_custom_command(OUTPUT "${mo}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${SHORTORDER_LOCALE_DIR}/${lang}/LC_MESSAGES"
    COMMAND ${SHORTORDER_MSGFMT} --check-format --check-domain -o "${mo}" "${po}"
    DEPENDS "${po}" COMMENT "Compiling the ${lang} texts" VERBATIM)
  list(APPEND catalogs "${mo}")
endforeach()
add_custom_target(catalogs ALL DEPENDS ${catalogs})
set(SHORTORDER_CATALOG_FILES ${catalogs})
