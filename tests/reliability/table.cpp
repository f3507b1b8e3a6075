#include "reliability/table.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <vector>

namespace survexa::testing {
namespace {

struct Section {
    std::string name;
    std::map<std::string, std::string> rows;  // input -> outcome, sorted for a stable table
};

std::vector<Section>& sections() {
    static std::vector<Section> all;
    return all;
}

std::string cell(std::string text) {
    // Bytes outside ASCII are written as \xNN: the table stays valid UTF-8 whatever was tried.
    std::string ascii;
    for (unsigned char c : text) {
        if (c < 0x80) {
            ascii += static_cast<char>(c);
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            ascii += buf;
        }
    }
    text = replaceAll(ascii, "|", "\\|");
    return replaceAll(text, "\n", " ");
}

class TableWriter : public ::testing::Environment {
public:
    void TearDown() override {
        const char* path = std::getenv("SURVEXA_RELIABILITY_TABLE");
        if (!path || !*path) return;
        std::ofstream out(path);
        out << "<!-- Written by tests/reliability/make_table.sh from the reliability tests; do not edit. -->\n";
        for (const Section& s : sections()) {
            out << "\n### " << s.name << "\n\n| input | what the app did |\n|---|---|\n";
            for (const auto& [input, outcome] : s.rows) out << "| " << cell(input) << " | " << cell(outcome) << " |\n";
        }
    }
};

[[maybe_unused]] const auto* kWriter = ::testing::AddGlobalTestEnvironment(new TableWriter);

}  // namespace

void tableRow(const std::string& section, const std::string& input, const std::string& outcome) {
    for (Section& s : sections())
        if (s.name == section) {
            s.rows[input] = outcome;
            return;
        }
    sections().push_back({section, {{input, outcome}}});
}

std::string replaceAll(std::string line, const std::string& text, const std::string& with) {
    if (text.empty()) return line;
    for (size_t at = line.find(text); at != std::string::npos; at = line.find(text, at + with.size()))
        line.replace(at, text.size(), with);
    return line;
}

}  // namespace survexa::testing
