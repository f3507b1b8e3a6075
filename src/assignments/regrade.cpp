/*
 * Checks a class's results files against a pack and lays the outcome out as aligned text or CSV.
 * regrade makes one row per input, puts each usable record through the grader again and collects
 * whatever does not fit as flags on the row. Cells come from the new grades, not the stored ones,
 * and a flagged row stays visible but is kept out of the pass rate. tableText and tableCsv only
 * format the finished ClassTable.
 */
#include "assignments/regrade.h"

#include <algorithm>
#include <sstream>

namespace survexa::assignments {

namespace {

// Rounds to the nearest percent, so 2 of 3 gives (200 + 1) / 3 = 67%. With nobody to count it
// gives "-" and avoids dividing by zero.
std::string percent(int passed, int of) {
    if (of == 0) return "-";
    return std::to_string((passed * 100 + of / 2) / of) + "%";
}

// Plain fields go out unchanged. Others are wrapped in quotes with inner quotes doubled: 5"
// becomes "5""".
std::string csvField(const std::string& s) {
    if (s.find_first_of(",\"\n\r") == std::string::npos &&
        (s.empty() || (s[0] != '=' && s[0] != '+' && s[0] != '-' && s[0] != '@')))
        return s;
    std::string out = "\"";
    // A leading sign could be read as a formula by a spreadsheet: quoted, it stays text.
    for (char c : s) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

// Printable: control bytes of a learner's name do not reach the teacher's terminal.
std::string printable(const std::string& s) {
    std::string out;
    for (unsigned char c : s) out += c < 0x20 || c == 0x7f ? '?' : static_cast<char>(c);
    return out;
}

// The display width of UTF-8 text, one column a code point.
std::size_t width(const std::string& s) {
    return static_cast<std::size_t>(std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// Text already wider than w is left whole. The comparison is needed because the subtraction is
// unsigned and would wrap to a huge count.
std::string padded(const std::string& s, std::size_t w) {
    return s + std::string(w > width(s) ? w - width(s) : 0, ' ');
}

}  // namespace

ClassTable regrade(const Pack& pack, const std::vector<ResultsInput>& inputs, const Grader& grader) {
    ClassTable table;
    for (std::size_t i = 0; i < pack.tasks.size(); ++i)
        table.tasks.push_back(std::to_string(i + 1) + " " + std::string(survey::taskName(pack.tasks[i].task)));
    table.passed.assign(pack.tasks.size(), 0);
    for (const ResultsInput& input : inputs) {
        ClassRow row;
        // "-" stays in a cell when the file holds no gradable record for that task.
        row.cells.assign(pack.tasks.size(), "-");
        // An unreadable file still gets a row, named by the file because no learner is known, so
        // it cannot vanish from the table unnoticed.
        if (!input.results) {
            row.learner = input.file;
            row.flags.push_back("unreadable: " + input.results.error());
            table.rows.push_back(std::move(row));
            continue;
        }
        const Results& results = input.results.value();
        row.learner = printable(results.learner);
        if (results.pack != pack.hash) row.flags.push_back("results of another pack");
        // Record 0 is a valid answer, so a negative value means an unbroken chain; messages count
        // records from 1.
        if (int broken = brokenLink(results); broken >= 0)
            row.flags.push_back("chain broken at record " + std::to_string(broken + 1));
        std::vector<bool> passed(pack.tasks.size(), false), done(pack.tasks.size(), false);
        for (std::size_t k = 0; k < results.records.size(); ++k) {
            const TaskRecord& r = results.records[k];
            std::string which = "record " + std::to_string(k + 1);
            // The negative test must precede the cast, which would turn -1 into a huge index, and
            // both bounds must hold before pack.tasks is indexed.
            if (r.index < 0 || static_cast<std::size_t>(r.index) >= pack.tasks.size() ||
                pack.tasks[r.index].task != r.task) {
                row.flags.push_back(which + " is no task of this pack");
                continue;
            }
            // Uses the learner's name as stored, not the printable form in the row: replacing a
            // control byte would change the hash and so the expected site.
            if (r.site != siteOf(pack.tasks[r.index], results.learner)) {
                row.flags.push_back(which + " is on site " + std::to_string(r.site) + ", not the pack's");
                continue;
            }
            Result<survey::Grade> again = grader(pack, r);
            if (!again) {
                row.flags.push_back(which + " cannot be graded: " + again.error());
                continue;
            }
            // A differing grade is flagged but the record still counts towards the cell, by its
            // new grade.
            if (!sameGrade(again.value(), r.grade)) row.flags.push_back(which + ": stored grade differs");
            done[r.index] = true;
            // One pass is enough: a fail followed by a pass, or the reverse, shows as "pass".
            passed[r.index] = passed[r.index] || again.value().passed;
        }
        // The pass rate counts the files that hold together.
        bool sound = row.flags.empty();
        // This is the divisor of the pass rate. A sound file with no attempt at a task still
        // counts in it, so skipping a task lowers that task's rate.
        if (sound) ++table.learners;
        for (std::size_t t = 0; t < pack.tasks.size(); ++t) {
            if (done[t]) row.cells[t] = passed[t] ? "pass" : "fail";
            if (passed[t] && sound) ++table.passed[t];
        }
        table.rows.push_back(std::move(row));
    }
    return table;
}

std::string tableText(const ClassTable& table) {
    // The first column also holds the "pass rate" label, so it is never narrower than that.
    std::size_t nameWidth = std::string("pass rate").size();
    for (const ClassRow& r : table.rows) nameWidth = std::max(nameWidth, width(r.learner));
    std::vector<std::size_t> widths;
    for (const std::string& t : table.tasks) widths.push_back(std::max<std::size_t>(t.size(), 5));
    std::ostringstream out;
    out << padded("learner", nameWidth);
    for (std::size_t t = 0; t < table.tasks.size(); ++t) out << "  " << padded(table.tasks[t], widths[t]);
    out << "  check\n";
    for (const ClassRow& r : table.rows) {
        out << padded(r.learner, nameWidth);
        for (std::size_t t = 0; t < r.cells.size(); ++t) out << "  " << padded(r.cells[t], widths[t]);
        out << "  ";
        if (r.flags.empty()) out << "ok";
        // Flags can carry error text produced elsewhere, so they are cleaned for the terminal here
        // as well.
        for (std::size_t f = 0; f < r.flags.size(); ++f) out << (f ? "; " : "") << printable(r.flags[f]);
        out << "\n";
    }
    std::string rates = padded("pass rate", nameWidth);
    for (std::size_t t = 0; t < table.tasks.size(); ++t)
        rates += "  " + padded(percent(table.passed[t], table.learners), widths[t]);
    while (!rates.empty() && rates.back() == ' ') rates.pop_back();
    out << rates << "\n";
    return out.str();
}

std::string tableCsv(const ClassTable& table) {
    std::ostringstream out;
    out << "learner";
    for (const std::string& t : table.tasks) out << "," << csvField(t);
    out << ",check\n";
    for (const ClassRow& r : table.rows) {
        out << csvField(r.learner);
        // A task not done becomes an empty field in the CSV, where the text table shows "-".
        for (const std::string& c : r.cells) out << "," << csvField(c == "-" ? "" : c);
        std::string flags;
        for (std::size_t f = 0; f < r.flags.size(); ++f) flags += (f ? "; " : "") + r.flags[f];
        out << "," << csvField(r.flags.empty() ? "ok" : flags) << "\n";
    }
    out << "pass rate";
    for (std::size_t t = 0; t < table.tasks.size(); ++t) out << "," << percent(table.passed[t], table.learners);
    // The closing comma leaves the check column empty, giving this line as many fields as the
    // header.
    out << ",\n";
    return out.str();
}

}  // namespace survexa::assignments
