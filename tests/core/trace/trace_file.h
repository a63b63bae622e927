#pragma once
// Reads a trace back the way a script would: one JSON object per line.

#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace mivo::test_support {

// Every line parsed; a line that is not JSON fails the test and is left out.
inline std::vector<nlohmann::json> ReadTrace(const std::string& path) {
    std::vector<nlohmann::json> events;
    std::ifstream in(path);
    EXPECT_TRUE(in) << "no trace at " << path;
    std::string line;
    while (std::getline(in, line)) {
        try {
            events.push_back(nlohmann::json::parse(line));
        } catch (const nlohmann::json::parse_error& e) {
            ADD_FAILURE() << "not JSON: " << line << " (" << e.what() << ")";
        }
    }
    return events;
}

}  // namespace mivo::test_support
