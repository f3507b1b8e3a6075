/*
 * Regrades a class from the command line: the first path given is the pack, the rest are results
 * files. The pack must be readable before anything else happens; the regraded table is then
 * printed and saved as CSV, and its flags decide the exit code.
 */
#include "app/grading.h"

#include <cstdio>
#include <filesystem>

#include "app/script.h"
#include "assignments/regrade.h"
#include "field_practice/assignment.h"
#include "field_practice/field_book.h"

namespace survexa {

int runGrading(const Options& options) {
    // Needs at least one path in the list, since front() on an empty vector is undefined.
    const std::string& packPath = options.grade.front();
    Result<assignments::Pack> pack = assignments::readPack(packPath);
    if (!pack) {
        std::fprintf(stderr, "survexa: the pack %s is refused: %s\n", printable(packPath).c_str(),
                     printable(pack.error()).c_str());
        return 2;
    }
    // What reading a results file gives is passed on unchecked, so a bad file does not stop the
    // loop.
    std::vector<assignments::ResultsInput> inputs;
    for (std::size_t k = 1; k < options.grade.size(); ++k)
        inputs.push_back(
            {std::filesystem::path(options.grade[k]).filename().string(), assignments::readResults(options.grade[k])});
    assignments::ClassTable table = assignments::regrade(pack.value(), inputs, field::gradeRecord);
    std::fputs(assignments::tableText(table).c_str(), stdout);
    std::string out = options.out;
    // Defaults to the pack's own folder: "course/pack.json" gives "course/grades.csv", and a bare
    // file name gives "grades.csv" in the working directory.
    if (out.empty()) out = (std::filesystem::path(packPath).parent_path() / "grades.csv").string();
    // A failed write also exits with 2, though the table has been printed by then.
    if (Status saved = writeFileAtomically(out, assignments::tableCsv(table)); !saved) {
        std::fprintf(stderr, "survexa: cannot write %s: %s\n", printable(out).c_str(), saved.error().c_str());
        return 2;
    }
    std::printf("CSV written to %s\n", out.c_str());
    for (const assignments::ClassRow& row : table.rows)
        if (!row.flags.empty()) return 1;
    return 0;
}

}  // namespace survexa
