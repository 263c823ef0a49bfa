// The natural size of a picture read from its <svg> element, without rasterising it.
#include "platform/SvgSize.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(SvgSize, ReadsWidthAndHeightInTheirUnitsOrTheViewBox) {
    struct Case {
        std::string svg;
        int w, h;
    };
    const std::vector<Case> cases = {
        {R"(<svg xmlns="http://www.w3.org/2000/svg" width="170" height="270" viewBox="0 0 170 270">)", 170,
         270},
        {R"(<?xml version="1.0"?><svg width='90px' height='45.5px'>)", 90, 46},
        {R"(<svg width="72pt" height="1in">)", 96, 96},
        {R"(<svg width="25.4mm" height="2.54cm">)", 96, 96},
        {R"(<svg viewBox="0 0 300 200">)", 300, 200},
        {R"(<svg viewBox="10,10,64,32" width="128">)", 128, 32},
        // Other attributes that end in width or height are not taken for them.
        {R"(<svg stroke-width="5" data-height="9" width="20" height="30">)", 20, 30},
        // An element whose name only begins with svg is not the root.
        {R"(<svgx width="1" height="1"/><svg width="40" height="50">)", 40, 50},
        {"<svg\n  width=\"12\"\n  height = \"14\"\n>", 12, 14},
    };
    for (const Case& c : cases) {
        int w = 0, h = 0;
        std::string error;
        EXPECT_TRUE(ReadSvgSize(c.svg, w, h, error)) << c.svg << ": " << error;
        EXPECT_EQ(w, c.w) << c.svg;
        EXPECT_EQ(h, c.h) << c.svg;
    }
}

TEST(SvgSize, RefusesPicturesWithoutASensibleSize) {
    const std::vector<std::string> cases = {
        "",
        "<html><body>not a picture</body></html>",
        R"(<svg width="100" height="100")",            // never closed
        R"(<svg xmlns="http://www.w3.org/2000/svg">)", // no size at all
        R"(<svg width="0" height="10">)",
        R"(<svg width="-5" height="10">)",
        R"(<svg width="100%" height="100%">)",
        R"(<svg width="10em" height="10">)",
        R"(<svg width="100000" height="100000">)", // far too large to rasterise
        R"(<svg width="9000" height="10">)",
        R"(<svg viewBox="0 0 10">)",
        R"(<svg width="nan" height="10">)",
    };
    for (const std::string& svg : cases) {
        int w = -1, h = -1;
        std::string error;
        EXPECT_FALSE(ReadSvgSize(svg, w, h, error)) << svg;
        EXPECT_FALSE(error.empty()) << svg;
    }
}

} // namespace
