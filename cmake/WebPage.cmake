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
set(stamp "")
foreach(f shortorder.js shortorder.wasm shortorder.data index.html about.html copyright.txt)
  file(SHA256 "${DST}/${f}" h)
  string(APPEND stamp "${h}")
endforeach()
string(SHA256 version "${stamp}")
string(SUBSTRING "${version}" 0 16 version)
file(READ "${SRC}/sw.js" sw)
string(REPLACE "@BUILD@" "${version}" sw "${sw}")
file(WRITE "${DST}/sw.js" "${sw}")
