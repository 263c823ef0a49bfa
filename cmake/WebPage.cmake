# Copies the page's own files next to the built game (the icons are rendered there already) and stamps the service worker's cache name
# with a hash of the built files, so that every build gets a fresh offline cache.
file(GLOB files "${SRC}/*.html" "${SRC}/*.webmanifest" "${SRC}/*.css")
file(COPY ${files} DESTINATION "${DST}")
# The game's about-and-privacy page, which its links open beside the game's page.
if(ABOUT)
  file(COPY "${ABOUT}" DESTINATION "${DST}")
endif()
# The licences of the game and of the parts it is made with, in full, beside the page.
if(COPYRIGHT)
  configure_file("${COPYRIGHT}" "${DST}/copyright.txt" COPYONLY)
endif()
# The page's own texts in each language, from the catalogs.
if(PO)
  find_program(PYTHON3 python3 REQUIRED)
  execute_process(COMMAND "${PYTHON3}" "${TOOLS}/i18n/page_texts.py" "${SRC}/index.html" "${PO}" "${DST}/texts.js"
    RESULT_VARIABLE texts_result)
  if(NOT texts_result EQUAL 0)
    message(FATAL_ERROR "the page's texts could not be written")
  endif()
endif()
set(stamp "")
foreach(f shortorder.js shortorder.wasm shortorder.data index.html texts.js about.html copyright.txt)
  file(SHA256 "${DST}/${f}" h)
  string(APPEND stamp "${h}")
endforeach()
string(SHA256 version "${stamp}")
string(SUBSTRING "${version}" 0 16 version)
file(READ "${SRC}/sw.js" sw)
string(REPLACE "@BUILD@" "${version}" sw "${sw}")
file(WRITE "${DST}/sw.js" "${sw}")
