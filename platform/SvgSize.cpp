#include "platform/SvgSize.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// The value of attribute `name` inside the element text [begin, end); false when absent.
bool Attribute(const std::string& s, size_t begin, size_t end, const char* name, std::string& value) {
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
        return true;
    }
    return false;
}

// A length with an optional unit, in CSS pixels; false for percentages and unknown units.
bool Length(const std::string& text, double& px) {
    const char* start = text.c_str();
    char* unit = nullptr;
    double v = std::strtod(start, &unit);
    if (unit == start) return false;
    std::string u(unit);
    while (!u.empty() && std::isspace(static_cast<unsigned char>(u.back()))) u.pop_back();
    double k = u.empty() || u == "px" ? 1
               : u == "pt"            ? 96.0 / 72
               : u == "pc"            ? 16
               : u == "mm"            ? 96 / 25.4
               : u == "cm"            ? 96 / 2.54
               : u == "in"            ? 96
                                      : 0;
    if (k == 0) return false;
    px = v * k;
    return std::isfinite(px);
}

} // namespace

bool ReadSvgSize(const std::string& svg, int& w, int& h, std::string& error) {
    size_t open = std::string::npos;
    for (size_t at = svg.find("<svg"); at != std::string::npos; at = svg.find("<svg", at + 4)) {
        char next = at + 4 < svg.size() ? svg[at + 4] : '\0';
        if (std::isspace(static_cast<unsigned char>(next)) || next == '>') {
            open = at;
            break;
        }
    }
    if (open == std::string::npos) return error = "no <svg> element", false;
    size_t end = svg.find('>', open);
    if (end == std::string::npos) return error = "the <svg> element is not closed", false;

    double pw = 0, ph = 0;
    std::string ws, hs, box;
    bool haveW = Attribute(svg, open + 4, end, "width", ws),
         haveH = Attribute(svg, open + 4, end, "height", hs);
    if (haveW && !Length(ws, pw)) return error = "width \"" + ws + "\" is not a length", false;
    if (haveH && !Length(hs, ph)) return error = "height \"" + hs + "\" is not a length", false;
    if ((!haveW || !haveH) && Attribute(svg, open + 4, end, "viewBox", box)) {
        for (char& c : box)
            if (c == ',') c = ' ';
        const char* p = box.c_str();
        char* q = nullptr;
        double v[4];
        for (double& x : v) {
            x = std::strtod(p, &q);
            if (q == p) return error = "viewBox \"" + box + "\" needs four numbers", false;
            p = q;
        }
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
    w = static_cast<int>(std::ceil(pw - 1e-6));
    h = static_cast<int>(std::ceil(ph - 1e-6));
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
