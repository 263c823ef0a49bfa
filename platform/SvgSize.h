// The natural size of an SVG picture, read from its root element's width and height (or its
// viewBox where they are missing) without rasterising it. Sizes are CSS pixels (96 per inch).
#pragma once

#include <string>

// Pictures larger than this on either side are refused before they are rasterised.
constexpr int kMaxPictureSide = 8192;

// Sets w and h to the picture's natural size in whole pixels (rounded up); false with a message
// when the text has no <svg> element, no usable size, or a size that is not sensible (zero,
// negative, percentages, larger than kMaxPictureSide).
bool ReadSvgSize(const std::string& svg, int& w, int& h, std::string& error);
