# Makes the home-screen icon for launchers that mask icons into their own shape (a circle, a
# squircle): the game's icon scaled to 66 % and centred over a full-bleed background, so that all
# of its art lies inside the central circle of 80 % diameter that every mask keeps.
#   cmake -DSRC=shortorder.svg -DDST=maskable.svg -P MaskableIcon.cmake
file(READ "${SRC}" svg)
string(REGEX MATCH "viewBox=\"0 0 ([0-9.]+) ([0-9.]+)\"" box "${svg}")
if(NOT box OR NOT CMAKE_MATCH_1 STREQUAL CMAKE_MATCH_2)
  message(FATAL_ERROR "${SRC}: a square viewBox starting at 0 0 is expected")
endif()
set(side "${CMAKE_MATCH_1}")
math(EXPR offset "${side} * 17 / 100") # (1 - 0.66) / 2 of the side
string(REGEX REPLACE "(<svg[^>]*>)" "\\1<rect x=\"0\" y=\"0\" width=\"${side}\" height=\"${side}\" fill=\"#7A4A2A\"/><g transform=\"translate(${offset} ${offset}) scale(0.66)\">" svg "${svg}")
string(REPLACE "</svg>" "</g></svg>" svg "${svg}")
file(WRITE "${DST}" "${svg}")
