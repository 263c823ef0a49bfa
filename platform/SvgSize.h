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

// Pictures with more elements or gradient stops than this are refused before they are rasterised:
// the shipped art has at most 1,400 elements and 8 stops, and the rasteriser's time and memory grow
// faster than the stops do.
constexpr int kMaxSvgElements = 50000;
constexpr int kMaxSvgStops = 1000;

// False with a message when the text has more elements (start tags) or gradient stops than the
// limits above. It counts tags as written, comments included: never fewer than there are.
bool SvgWithinLimits(const std::string& svg, std::string& error);

// The natural size as written (CSS pixels, not rounded), of a picture that can be rasterised in
// horizontal bands that join up exactly: its size in pixels (or taken from its viewBox) and a
// viewBox, if any, of the same proportions. False with the reason otherwise.
bool ReadSvgBandable(const std::string& svg, double& w, double& h, std::string& error);

// The picture cut to a horizontal band of its own: the rows from `top` to `top + height` of its
// natural size (CSS pixels), at its full width, the rest of the text as it was. Rasterised at the
// same scale, the band is the same pixels as those rows of the whole. False (with the reason) for
// a picture ReadSvgBandable refuses or a band outside it.
bool SvgBand(const std::string& svg, double top, double height, std::string& band, std::string& error);
