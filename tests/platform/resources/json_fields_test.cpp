/*
 * Checks how single fields are read from a JSON object into C++ values, and what is logged when
 * that fails. Each test lists its cases in a table, and RunCases parses the object, reads field
 * 'x' through the required or the optional reader, then compares the result, the value and the
 * log. The rule behind the tables is that a failed read leaves the caller's value alone. A
 * required field that fails logs one line, while an optional one may be absent in silence.
 */
#include "platform/resources/json_fields.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/log/platform_log.h"

namespace mivo {
namespace {

using nlohmann::json;

// The readers put this text and a colon before the warning, so a log line tells which record was
// wrong.
constexpr const char* kContext = "Json/SongData_Config song 3";

// One field read: the object it reads from, whether the read succeeds, the value
// it must produce, and the one Warning it must log ("" for none).
template <typename T>
struct FieldCase {
    const char* label;
    const char* object;
    bool reads;
    T value;
    // Holds the text after the context only; RunCases adds the prefix.
    std::string warning;
};

// The sentinel stands for the caller's default. With -99, a successful read must replace it by the
// case's value and a failed read must leave -99, so a reader that clears its output first is
// caught. The value column is ignored for failed reads.
template <typename T>
void RunCases(const std::vector<FieldCase<T>>& cases, bool optional, const T& sentinel) {
    for (const FieldCase<T>& c : cases) {
        SCOPED_TRACE(c.label);
        const json obj = json::parse(c.object);
        T out = sentinel;
        // A new capture for every case keeps the line count to this one read.
        ScopedLogCapture log;
        const bool read = optional ? ReadOptionalField(obj, "x", out, kContext)
                                   : ReadField(obj, "x", out, kContext);
        EXPECT_EQ(read, c.reads);
        EXPECT_EQ(out, c.reads ? c.value : sentinel);  // a failed read leaves the default
        if (c.warning.empty()) {
            // The message after << is evaluated only when the check fails, so front() is not
            // called on an empty list.
            EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
        } else {
            // Stops before Lines()[0] is read from an empty list. An ASSERT in a helper leaves
            // only the helper, so the remaining cases of this table are skipped but the calling
            // test goes on.
            ASSERT_EQ(log.Lines().size(), 1u);
            EXPECT_EQ(log.Lines()[0], std::string(kContext) + ": " + c.warning);
        }
    }
}

const std::string kMissing = "missing field 'x'";

// 3.0 counts as whole and 3.5 does not. 1e20 is whole but too large, so it is reported as out of
// range rather than as the wrong type. Nothing is converted: the text "12", true and null are all
// refused, and a null in a required field is a wrong type, not a missing field.
TEST(JsonFields, IntAcceptsWholeNumbersOnly) {
    const std::string wrong = "field 'x' should be a whole number";
    const std::string range = "field 'x' is out of range";
    RunCases<int>({
                      {"positive", R"({"x": 42})", true, 42, ""},
                      {"negative", R"({"x": -7})", true, -7, ""},
                      {"largest", R"({"x": 2147483647})", true, 2147483647, ""},
                      {"whole float", R"({"x": 3.0})", true, 3, ""},
                      {"fraction", R"({"x": 3.5})", false, 0, wrong},
                      {"beyond int", R"({"x": 3000000000})", false, 0, range},
                      {"below int", R"({"x": -3000000000})", false, 0, range},
                      {"huge float", R"({"x": 1e20})", false, 0, range},
                      {"text", R"({"x": "12"})", false, 0, wrong},
                      {"bool", R"({"x": true})", false, 0, wrong},
                      {"null", R"({"x": null})", false, 0, wrong},
                      {"missing", R"({"y": 1})", false, 0, kMissing},
                  },
                  false, -99);
}

// The range depends on the target type: 1e39 is beyond the largest float, about 3.4e38, but fits
// easily in a double. Whole numbers such as 120 are accepted as well.
TEST(JsonFields, FloatAndDoubleAcceptAnyNumber) {
    const std::string wrong = "field 'x' should be a number";
    RunCases<float>({
                        {"fraction", R"({"x": 0.25})", true, 0.25f, ""},
                        {"integer", R"({"x": 120})", true, 120.0f, ""},
                        {"beyond float", R"({"x": 1e39})", false, 0, "field 'x' is out of range"},
                        {"text", R"({"x": "0.5"})", false, 0, wrong},
                        {"array", R"({"x": [1]})", false, 0, wrong},
                        {"missing", R"({})", false, 0, kMissing},
                    },
                    false, -99.0f);
    RunCases<double>({
                         {"fraction", R"({"x": 0.1})", true, 0.1, ""},
                         {"beyond float is fine", R"({"x": 1e39})", true, 1e39, ""},
                         {"object", R"({"x": {}})", false, 0, wrong},
                         {"missing", R"({})", false, 0, kMissing},
                     },
                     false, -99.0);
}

// The bool sentinel is true, so the "false" case proves that the value was written, and the
// refused 1 proves that it was not. An empty text is a successful read and replaces the default.
TEST(JsonFields, BoolAndStringAreStrict) {
    RunCases<bool>({
                       {"true", R"({"x": true})", true, true, ""},
                       {"false", R"({"x": false})", true, false, ""},
                       {"one", R"({"x": 1})", false, false, "field 'x' should be true or false"},
                       {"missing", R"({})", false, false, kMissing},
                   },
                   false, true);
    RunCases<std::string>({
                              {"text", R"({"x": "Neko Beat"})", true, "Neko Beat", ""},
                              {"empty text", R"({"x": ""})", true, "", ""},
                              {"number", R"({"x": 5})", false, "", "field 'x' should be a text"},
                              {"missing", R"({})", false, "", kMissing},
                          },
                          false, std::string("default"));
}

// Here null counts as absent and is silent, unlike in a required field. The result is false both
// for an absent field and for a wrong one, so only the log tells them apart.
TEST(JsonFields, OptionalFieldIsSilentWhenAbsentButNotWhenWrong) {
    RunCases<int>({
                      {"missing", R"({})", false, 0, ""},
                      {"null", R"({"x": null})", false, 0, ""},
                      {"present", R"({"x": 8})", true, 8, ""},
                      {"wrong type", R"({"x": "8"})", false, 0, "field 'x' should be a whole number"},
                  },
                  true, -99);
    RunCases<std::string>({
                              {"missing", R"({})", false, "", ""},
                              {"wrong type", R"({"x": false})", false, "", "field 'x' should be a text"},
                          },
                          true, std::string("default"));
}

// Both readers report a document that is not an object, the optional one included, so the two
// calls log two lines. A null document is no exception, although a null field is silent when
// optional.
TEST(JsonFields, NonObjectIsReportedOnce) {
    for (const char* text : {"[1, 2]", "3", "null"}) {
        SCOPED_TRACE(text);
        const json notObject = json::parse(text);
        int out = 5;
        ScopedLogCapture log;
        EXPECT_FALSE(ReadField(notObject, "x", out, kContext));
        EXPECT_FALSE(ReadOptionalField(notObject, "x", out, kContext));
        EXPECT_EQ(out, 5);
        ASSERT_EQ(log.Lines().size(), 2u);
        EXPECT_NE(log.Lines()[0].find("expected an object holding field 'x'"), std::string::npos)
            << log.Lines()[0];
    }
}

}  // namespace
}  // namespace mivo
