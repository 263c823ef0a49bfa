# The browser build (emscripten): the SDL2 family from the static WebAssembly libraries that
# tools/setup_web.sh builds into CMAKE_PREFIX_PATH, the page around the game, and Node as the
# runner of the unit tests.

# SDL2_image's package asks for libpng and libjpeg targets even when its built-in decoders are used.
foreach(dep PNG::PNG JPEG::JPEG)
  if(NOT TARGET ${dep})
    add_library(${dep} INTERFACE IMPORTED)
  endif()
endforeach()
find_package(SDL2 CONFIG REQUIRED)
find_package(freetype CONFIG REQUIRED)
find_package(SDL2_image CONFIG REQUIRED)
find_package(SDL2_ttf CONFIG REQUIRED)
find_package(SDL2_mixer CONFIG REQUIRED)
target_link_libraries(shortorder_sdl_libs INTERFACE SDL2_image::SDL2_image-static SDL2_ttf::SDL2_ttf-static
  SDL2_mixer::SDL2_mixer-static SDL2::SDL2-static freetype)

# The loader and the store return their errors; the engine's last guards still catch exceptions
# (a delayed call that throws, the synthesiser, a thread that cannot start).
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432 -sTOTAL_STACK=5242880)

# Tests and tools run under Node with the host's files (the source tree's content).
set(CMAKE_CROSSCOMPILING_EMULATOR "node;--no-experimental-fetch;--stack-size=4000")
set(SHORTORDER_NODE_LINK_OPTIONS -sNODERAWFS=1 -sENVIRONMENT=node -sEXIT_RUNTIME=1)

# The game's page: shortorder.js, .wasm and .data (the content folder) beside our own index.html,
# the web app manifest, the service worker and the icons.
function(shortorder_add_web_game)
  set(page "${CMAKE_BINARY_DIR}/page")
  file(GLOB_RECURSE content_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/*)
  file(GLOB web_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/web/*.cpp)
  add_executable(shortorder app/main_web.cpp ${web_sources})
  target_link_libraries(shortorder PRIVATE shortorder_game shortorder_sdl)
  set_target_properties(shortorder PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${page}" SUFFIX ".js")
  add_dependencies(shortorder catalogs)
  # SDL's audio needs these two library functions that nothing else pulls in.
  file(WRITE "${CMAKE_BINARY_DIR}/web_library_funcs.json" "[\"$autoResumeAudioContext\", \"$dynCall\"]")
  target_link_options(shortorder PRIVATE
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@/content"
    "SHELL:--preload-file ${SHORTORDER_LOCALE_DIR}@/locale"
    "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/pre.js"
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/web_library_funcs.json"
    -sENVIRONMENT=web -sEXIT_RUNTIME=0 -sFORCE_FILESYSTEM=1
    "-sEXPORTED_RUNTIME_METHODS=['FS','ccall']"
    "-sEXPORTED_FUNCTIONS=['_main','_shortorder_back','_shortorder_query','_shortorder_covered','_shortorder_storage_settled']")
  # The home-screen icons, rendered from the game's icon by its own SVG loader (run under Node).
  add_executable(render_icon_node ${CMAKE_SOURCE_DIR}/tools/icons/render_icon.cpp)
  target_link_libraries(render_icon_node PRIVATE shortorder_sdl)
  target_link_options(render_icon_node PRIVATE ${SHORTORDER_NODE_LINK_OPTIONS})
  set(icons "")
  foreach(size 192 512)
    set(png "${page}/icons/icon-${size}.png")
    add_custom_command(OUTPUT "${png}"
      COMMAND ${CMAKE_COMMAND} -E make_directory "${page}/icons"
      COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:render_icon_node>
              "${CMAKE_SOURCE_DIR}/packaging/shortorder.svg" ${size} "${png}"
      DEPENDS render_icon_node "${CMAKE_SOURCE_DIR}/packaging/shortorder.svg" VERBATIM)
    list(APPEND icons "${png}")
  endforeach()
  # The same at 512 for masking launchers, with its art inside the mask's safe zone.
  set(maskable_svg "${CMAKE_BINARY_DIR}/icon-maskable.svg")
  set(maskable_png "${page}/icons/icon-maskable-512.png")
  add_custom_command(OUTPUT "${maskable_png}"
    COMMAND ${CMAKE_COMMAND} -DSRC=${CMAKE_SOURCE_DIR}/packaging/shortorder.svg -DDST=${maskable_svg}
            -P ${CMAKE_SOURCE_DIR}/cmake/MaskableIcon.cmake
    COMMAND ${CMAKE_COMMAND} -E make_directory "${page}/icons"
    COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:render_icon_node> "${maskable_svg}" 512 "${maskable_png}"
    DEPENDS render_icon_node "${CMAKE_SOURCE_DIR}/packaging/shortorder.svg" "${CMAKE_SOURCE_DIR}/cmake/MaskableIcon.cmake"
    VERBATIM)
  list(APPEND icons "${maskable_png}")
  add_custom_target(web_icons DEPENDS ${icons})
  add_dependencies(shortorder web_icons)
  # The content and the page's own files are part of what a link makes.
  file(GLOB page_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/*)
  set_property(TARGET shortorder APPEND PROPERTY LINK_DEPENDS ${content_files} ${page_files} ${SHORTORDER_CATALOG_FILES})
  # The service worker's cache is named after the build, so a new build replaces the old cache.
  add_custom_command(TARGET shortorder POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DSRC=${CMAKE_SOURCE_DIR}/web -DDST=${page} -DABOUT=${CMAKE_SOURCE_DIR}/content/about.html
            -DCOPYRIGHT=${CMAKE_SOURCE_DIR}/packaging/copyright
            -DPO=${CMAKE_SOURCE_DIR}/po -DTOOLS=${CMAKE_SOURCE_DIR}/tools
            -P ${CMAKE_SOURCE_DIR}/cmake/WebPage.cmake
    VERBATIM)
endfunction()
