// The JSON reader shared by content, stored settings and sound descriptions: it accepts JSON as
// written by people and tools, refuses everything else with the JSON path where it stopped, and
// checks its limits before doing work on the excess.
#include "TestSupport.h"
#include "platform/Json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

TEST(Json, ReadsValuesInDocumentOrder) {
    JsonValue v;
    std::string error;
    ASSERT_TRUE(ParseJson(R"( {"b": [1, -2.5, 3e2, true, null], "a": {"t": "x\"\u00e9\ud83d\ude00\n"},
                                "big": 99999999999999999999, "neg": -0} )",
                          v, error))
        << error;
    ASSERT_TRUE(v.IsObject());
    ASSERT_EQ(v.Keys(), (std::vector<std::string>{"b", "a", "big", "neg"}));
    const JsonValue& b = v.At("b");
    ASSERT_EQ(b.size(), 5u);
    EXPECT_TRUE(b[0].IsInteger());
    EXPECT_EQ(b[0].Integer(), 1);
    EXPECT_FALSE(b[1].IsInteger());
    EXPECT_DOUBLE_EQ(b[1].Number(), -2.5);
    EXPECT_FALSE(b[2].IsInteger()); // an exponent makes a number a float
    EXPECT_DOUBLE_EQ(b[2].Number(), 300);
    EXPECT_TRUE(b[3].IsBool() && b[3].Bool());
    EXPECT_TRUE(b[4].IsNull());
    EXPECT_TRUE(b[99].IsNull()); // out of range reads as null, never as a crash
    EXPECT_EQ(v.At("a").At("t").String(), "x\"\xC3\xA9\xF0\x9F\x98\x80\n");
    EXPECT_FALSE(v.At("big").IsInteger()); // beyond 64 bits: a float, refused where an integer is expected
    EXPECT_DOUBLE_EQ(v.At("big").Number(), 1e20);
    EXPECT_TRUE(v.At("missing").IsNull());
    EXPECT_FALSE(v.Has("missing"));

    int n = 0;
    for (auto&& [key, value] : v.Members()) n += static_cast<int>(key.size() + value.size());
    EXPECT_EQ(n, (1 + 5) + (1 + 1) + 3 + 3);
    EXPECT_EQ(ParseJson(v.Dump(), v, error), true) << error; // its own output reads back
}

TEST(Json, RefusesBadTextWithThePathWhereItStopped) {
    struct Case {
        const char* text;
        const char* message; // a part of the message
    };
    const Case cases[] = {
        {"", "$: expected a JSON value, got the end of the text (line 1, column 1)"},
        {R"({"objects": [)", "$.objects[0]: expected a JSON value, got the end of the text"},
        {"{\"a\": 1,\n \"b\": [1, 2 3]}", "$.b: expected ',' or ']' (line 2, column 13)"},
        {R"({"a": 1} x)", "$: expected the end of the document"},
        {R"({"a": 1, "a": 2})", "$.a: expected each key once"},
        {R"({a: 1})", "$: expected a key in double quotes"},
        {R"({"n": 1e400})", "$.n: expected a number within the range of a double, got 1e400"},
        {R"({"n": -1e999})", "$.n: expected a number within the range of a double"},
        {R"({"n": 01})", "$.n: expected no leading zero"},
        {R"({"n": 1.})", "$.n: expected a digit after '.'"},
        {R"({"n": NaN})", "$.n: expected a JSON value"},
        {R"({"t": "a\qb"})", "$.t: expected one of"},
        {"{\"t\": \"a\tb\"}", "$.t: expected no control character"},
        {"{\"t\": \"\xC3\"}", "$.t: expected UTF-8 text"},
        {"{\"t\": \"\xC0\xAF\"}", "$.t: expected UTF-8 text"},     // overlong
        {"{\"t\": \"\xED\xA0\x80\"}", "$.t: expected UTF-8 text"}, // an encoded surrogate
        {R"({"t": "\ud83d"})", "$.t: expected the second half of a surrogate pair"},
        {R"({"t": "\ude00"})", "$.t: expected a surrogate pair in order"},
        {R"(["unclosed)", "$[0]: expected '\"' to close the text"},
        {R"(tru)", "$: expected a JSON value"},
    };
    for (const Case& c : cases) {
        JsonValue v;
        std::string error;
        EXPECT_FALSE(ParseJson(c.text, v, error)) << c.text;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.text << "\n  got: " << error;
    }
}

TEST(Json, LimitsOnDepthAndSizeAreCheckedBeforeTheWork) {
    JsonLimits limits;
    limits.maxDepth = 3;
    limits.maxBytes = 64;
    JsonValue v;
    std::string error;
    EXPECT_TRUE(ParseJson("[[[1]]]", v, error, limits)) << error;
    EXPECT_FALSE(ParseJson("[[[[1]]]]", v, error, limits));
    EXPECT_NE(error.find("$[0][0][0]: expected at most 3 levels of nesting"), std::string::npos) << error;
    EXPECT_FALSE(ParseJson(std::string(65, ' ') + "1", v, error, limits));
    EXPECT_NE(error.find("expected at most 64 bytes, got 66"), std::string::npos) << error;

    // Deep nesting far beyond any stack: refused at the limit, in no time and memory.
    std::string deep(1000000, '[');
    EXPECT_FALSE(ParseJson(deep, v, error, JsonLimits{8u << 20, 100}));
    EXPECT_NE(error.find("expected at most 100 levels of nesting"), std::string::npos);
}

TEST(Json, ReadsRegularFilesWithinTheirCapOnly) {
    TempDir dir;
    std::string file = dir.path() + "/a.json";
    WriteFile(file, R"({"x": [1, 2]})");
    JsonValue v;
    std::string error;
    ASSERT_TRUE(ReadJsonFile(file, v, error)) << error;
    EXPECT_EQ(v.At("x").size(), 2u);

    JsonLimits small;
    small.maxBytes = 4;
    EXPECT_FALSE(ReadJsonFile(file, v, error, small));
    EXPECT_NE(error.find("expected at most 4 bytes"), std::string::npos) << error;
    EXPECT_FALSE(ReadJsonFile(dir.path(), v, error));
    EXPECT_NE(error.find("expected a regular file"), std::string::npos) << error;
    EXPECT_FALSE(ReadJsonFile(dir.path() + "/none.json", v, error));
    EXPECT_NE(error.find("cannot be read"), std::string::npos) << error;
    EXPECT_FALSE(ReadJsonFile("/dev/zero", v, error)); // a device never blocks or fills memory
    EXPECT_NE(error.find("expected a regular file"), std::string::npos) << error;
}
