#include "platform/SvgSize.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Where attribute `name` lies inside the element text [begin, end): from its name to past its
// closing quote, and its value; false when absent.
bool AttributeAt(const std::string& s, size_t begin, size_t end, const char* name, size_t& from, size_t& to,
                 std::string& value) {
    size_t n = std::strlen(name);
    for (size_t i = begin; i + n < end; ++i) {
        if (s.compare(i, n, name) != 0) continue;
        // A whole attribute name: preceded by a blank, followed by optional blanks and '='.
        if (!std::isspace(static_cast<unsigned char>(s[i - 1]))) continue;
        size_t j = i + n;
        while (j < end && std::isspace(static_cast<unsigned char>(s[j]))) ++j;
        if (j >= end || s[j] != '=') continue;
        ++j;
        while (j < end && std::isspace(static_cast<unsigned char>(s[j]))) ++j;
        if (j >= end || (s[j] != '"' && s[j] != '\'')) continue;
        size_t close = s.find(s[j], j + 1);
        if (close == std::string::npos || close >= end) return false;
        value = s.substr(j + 1, close - j - 1);
        from = i;
        to = close + 1;
        return true;
    }
    return false;
}

// The value of attribute `name` inside the element text [begin, end); false when absent.
bool Attribute(const std::string& s, size_t begin, size_t end, const char* name, std::string& value) {
    size_t from = 0, to = 0;
    return AttributeAt(s, begin, end, name, from, to, value);
}

// A length with an optional unit, in CSS pixels; false for percentages and unknown units.
bool Length(const std::string& text, double& px) {
    const char* start = text.c_str();
    char* unit = nullptr;
    double v = std::strtod(start, &unit);
    if (unit == start) return false;
    std::string u(unit);
    while (!u.empty() && std::isspace(static_cast<unsigned char>(u.back()))) u.pop_back();
    // One inch is 96 px, 72 pt or 25.4 mm, so 36pt gives 36 * 96 / 72 = 48. Units such as % and em
    // get 0 and are refused below.
    double k = u.empty() || u == "px" ? 1
               : u == "pt"            ? 96.0 / 72
               : u == "pc"            ? 16
               : u == "mm"            ? 96 / 25.4
               : u == "cm"            ? 96 / 2.54
               : u == "in"            ? 96
                                      : 0;
    if (k == 0) return false;
    px = v * k;
    // strtod also accepts "inf" and "nan", and overflows to infinity on 1e999.
    return std::isfinite(px);
}

// The root <svg> element's text: from its '<' to its '>'; false with a message when there is none.
bool RootElement(const std::string& svg, size_t& open, size_t& end, std::string& error) {
    open = std::string::npos;
    for (size_t at = svg.find("<svg"); at != std::string::npos; at = svg.find("<svg", at + 4)) {
        char next = at + 4 < svg.size() ? svg[at + 4] : '\0';
        if (std::isspace(static_cast<unsigned char>(next)) || next == '>') {
            open = at;
            break;
        }
    }
    if (open == std::string::npos) return error = "no <svg> element", false;
    end = svg.find('>', open);
    if (end == std::string::npos) return error = "the <svg> element is not closed", false;
    return true;
}

// The four numbers of a viewBox; false when it has fewer.
bool ViewBox(std::string box, double (&v)[4]) {
    for (char& c : box)
        if (c == ',') c = ' ';
    const char* p = box.c_str();
    char* q = nullptr;
    for (double& x : v) {
        x = std::strtod(p, &q);
        if (q == p || !std::isfinite(x)) return false;
        p = q;
    }
    return true;
}

// The natural size as written, in CSS pixels; `plain` tells whether width and height are plain
// numbers of pixels (or absent, taken from the viewBox).
bool ExactSize(const std::string& svg, double& pw, double& ph, bool& plain, std::string& error) {
    size_t open = 0, end = 0;
    if (!RootElement(svg, open, end, error)) return false;
    pw = 0, ph = 0;
    std::string ws, hs, box;
    bool haveW = Attribute(svg, open + 4, end, "width", ws),
         haveH = Attribute(svg, open + 4, end, "height", hs);
    if (haveW && !Length(ws, pw)) return error = "width \"" + ws + "\" is not a length", false;
    if (haveH && !Length(hs, ph)) return error = "height \"" + hs + "\" is not a length", false;
    auto plainNumber = [](const std::string& text) {
        const char* start = text.c_str();
        char* rest = nullptr;
        std::strtod(start, &rest);
        std::string u(rest);
        while (!u.empty() && std::isspace(static_cast<unsigned char>(u.back()))) u.pop_back();
        return rest != start && (u.empty() || u == "px");
    };
    plain = (!haveW || plainNumber(ws)) && (!haveH || plainNumber(hs));
    if ((!haveW || !haveH) && Attribute(svg, open + 4, end, "viewBox", box)) {
        double v[4];
        if (!ViewBox(box, v)) return error = "viewBox \"" + box + "\" needs four numbers", false;
        if (!haveW) pw = v[2];
        if (!haveH) ph = v[3];
        haveW = haveH = true;
    }
    if (!haveW || !haveH) return error = "the <svg> element has no width, height or viewBox", false;
    if (!(pw > 0) || !(ph > 0)) return error = "the picture has no area", false;
    if (pw > kMaxPictureSide || ph > kMaxPictureSide)
        return error = "the picture is too large (" + std::to_string(static_cast<long long>(pw)) + "x" +
                       std::to_string(static_cast<long long>(ph)) + ", at most " +
                       std::to_string(kMaxPictureSide) + " a side)",
               false;
    return true;
}

} // namespace

bool ReadSvgSize(const std::string& svg, int& w, int& h, std::string& error) {
    double pw = 0, ph = 0;
    bool plain = false;
    if (!ExactSize(svg, pw, ph, plain, error)) return false;
    w = static_cast<int>(std::ceil(pw - 1e-6));
    h = static_cast<int>(std::ceil(ph - 1e-6));
    return true;
}

bool ReadSvgBandable(const std::string& svg, double& w, double& h, std::string& error) {
    bool plain = false;
    if (!ExactSize(svg, w, h, plain, error)) return false;
    if (!plain) return error = "its size is not given in pixels", false;
    size_t open = 0, end = 0;
    RootElement(svg, open, end, error);
    std::string box;
    double v[4];
    if (Attribute(svg, open + 4, end, "viewBox", box)) {
        if (!ViewBox(box, v) || !(v[2] > 0) || !(v[3] > 0))
            return error = "viewBox \"" + box + "\" has no area", false;
        // Drawn at other proportions than its viewBox, the art is placed by its alignment; a band
        // of it would be placed otherwise.
        if (std::fabs(v[2] / w - v[3] / h) > 1e-9 * (v[2] / w))
            return error = "its viewBox has other proportions than its size", false;
    }
    return true;
}

bool SvgBand(const std::string& svg, double top, double height, std::string& band, std::string& error) {
    double w = 0, h = 0;
    if (!ReadSvgBandable(svg, w, h, error)) return false;
    if (!(height > 0) || !(top >= 0) || top >= h) return error = "the band lies outside the picture", false;
    size_t open = 0, end = 0;
    RootElement(svg, open, end, error);
    double v[4] = {0, 0, w, h};
    std::string box, value;
    if (Attribute(svg, open + 4, end, "viewBox", box)) ViewBox(box, v);
    const double unitsPerPixel = v[3] / h;
    // The root element keeps its other attributes; its size and viewBox become the band's.
    std::string root = svg.substr(open, end - open);
    for (const char* name : {"width", "height", "viewBox"}) {
        size_t from = 0, to = 0;
        if (AttributeAt(root, 4, root.size(), name, from, to, value)) root.erase(from, to - from);
    }
    char size[256];
    std::snprintf(size, sizeof size, " width=\"%.12g\" height=\"%.12g\" viewBox=\"%.12g %.12g %.12g %.12g\"",
                  w, height, v[0], v[1] + top * unitsPerPixel, v[2], height * unitsPerPixel);
    root.insert(4, size);
    band.clear();
    band.reserve(svg.size() + 128);
    band.append(svg, 0, open).append(root).append(svg, end, std::string::npos);
    return true;
}

bool SvgWithinLimits(const std::string& svg, std::string& error) {
    auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    long elements = 0, stops = 0;
    for (size_t at = svg.find('<'); at != std::string::npos; at = svg.find('<', at + 1)) {
        if (at + 1 >= svg.size() || !letter(svg[at + 1])) continue; // a closing tag, a comment, <?xml
        ++elements;
        const size_t name = at + 1;
        if (svg.compare(name, 4, "stop") == 0 && (name + 4 == svg.size() || !letter(svg[name + 4]))) ++stops;
    }
    if (elements > kMaxSvgElements)
        return error = "the picture has " + std::to_string(elements) + " elements, at most " +
                       std::to_string(kMaxSvgElements) + " are drawn",
               false;
    if (stops > kMaxSvgStops)
        return error = "the picture has " + std::to_string(stops) + " gradient stops, at most " +
                       std::to_string(kMaxSvgStops) + " are drawn",
               false;
    return true;
}
