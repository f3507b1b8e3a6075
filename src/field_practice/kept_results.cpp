/*
 * Saves an assignment's results to a file of their own and takes them back after a restart.
 * keepResults and resumeResults get the file name from keptResultsPath and hold the file's lock in
 * the assignment before they read or write it. A run has to resume before its first save:
 * keepResults refuses a file that exists while this run holds no lock on it. A file that fails its
 * checks is renamed, and if that fails too, keepBlocked stops later saves.
 */
#include "field_practice/kept_results.h"

#include <filesystem>
#include <system_error>

#include "assignments/sha256.h"
#include "field_practice/field_book.h"
#include "platform/log.h"

namespace survexa::field {

namespace {

// Why kept results do not belong to this pack and learner, or "" when they do.
std::string mismatch(const assignments::Results& r, const assignments::Pack& pack, const std::string& learner) {
    if (r.pack != pack.hash) return "they answer another pack";
    if (r.learner != learner) return "they are another learner's";
    // A negative result means the chain holds; otherwise it is a zero-based index, so 0 is
    // reported as "record 1".
    if (int broken = assignments::brokenLink(r); broken >= 0)
        return "record " + std::to_string(broken + 1) + " does not match its chain";
    for (std::size_t i = 0; i < r.records.size(); ++i) {
        const assignments::TaskRecord& record = r.records[i];
        // The range is tested first because the index comes from the file: with three tasks, an
        // index of 3 is refused here before pack.tasks is read with it.
        if (record.index < 0 || static_cast<std::size_t>(record.index) >= pack.tasks.size() ||
            pack.tasks[record.index].task != record.task)
            return "record " + std::to_string(i + 1) + " is no task of the pack";
    }
    return {};
}

// The first free name "<path>.damaged-N"; "" when a thousand are taken.
std::string asideName(const std::string& path) {
    std::error_code ec;
    for (int n = 1; n <= 1000; ++n) {
        std::string candidate = path + ".damaged-" + std::to_string(n);
        // symlink_status does not follow links, so a dangling link also counts as a taken name.
        // With "-1" and "-2" taken, the result ends in "-3".
        if (!std::filesystem::exists(std::filesystem::symlink_status(candidate, ec))) return candidate;
    }
    return {};
}

// Whether this run holds the lock of the kept file at `path`.
bool holdsKept(const std::string& path, const Assignment& a) {
    // The path is compared too, because the lock held may belong to the file of another pack or
    // learner.
    return a.keptLock.held() && a.keptLock.path() == path + ".lock";
}

// Takes the lock of the kept file at `path` unless this run holds it already.
Status lockKept(const std::string& path, Assignment& a) {
    if (holdsKept(path, a)) return {};
    const std::string lockPath = path + ".lock";
    Result<FileLock> lock = FileLock::take(lockPath);
    if (!lock) return Failure{"the lock " + lockPath + " is " + lock.error()};
    // Reached only once the new lock is taken, so a failed attempt leaves the lock held before in
    // place.
    a.keptLock = std::move(lock).value();
    return {};
}

}  // namespace

std::string keptResultsPath(const std::string& preferencesPath, const assignments::Pack& pack,
                            const std::string& learner) {
    if (preferencesPath.empty()) return {};
    // A bare file name has an empty parent, and the kept file's name is then relative to the
    // working directory.
    std::filesystem::path folder = std::filesystem::path(preferencesPath).parent_path();
    std::string name = "results-" + pack.hash.substr(0, 8) + "-" + assignments::sha256Hex(learner).substr(0, 8) +
                       ".kept.json";
    return (folder / name).string();
}

Status keepResults(const std::string& preferencesPath, Assignment& a) {
    if (!a.pack) return Failure{"keepResults: no pack is open"};
    // Set by resumeResults when the rename failed: a save now would replace the refused file,
    // which must not be lost.
    if (a.keepBlocked) return Failure{"refused kept results stand in the way and could not be set aside"};
    std::string path = keptResultsPath(preferencesPath, *a.pack, a.results.learner);
    if (path.empty()) return {};  // preferences in memory: nothing is kept on disk either
    std::error_code ec;
    // Comes before the lock, whose file lies in the same folder.
    if (auto folder = std::filesystem::path(path).parent_path(); !folder.empty())
        std::filesystem::create_directories(folder, ec);
    // Read before lockKept, after which holdsKept would be true in either case.
    const bool ours = holdsKept(path, a);
    if (Status locked = lockKept(path, a); !locked) return locked;
    // A kept file this run neither took back nor wrote was written by another run since this one
    // started: its records are not this run's to write over.
    if (!ours && std::filesystem::exists(std::filesystem::symlink_status(path, ec))) {
        // The lock just taken is given up again. If it were kept, the next call would find it
        // held, take the other run's file for its own and write over it.
        a.keptLock = {};
        return Failure{"another run's kept results have been written there since this run started"};
    }
    return writeFileAtomically(path, assignments::toJson(a.results));
}

void resumeResults(const std::string& preferencesPath, const std::string& learner, Assignment& a, Log& log) {
    // Records already made in this run stop the resume, since the results taken back replace
    // a.results whole.
    if (!a.pack || learner.empty() || !a.results.records.empty()) return;
    std::string path = keptResultsPath(preferencesPath, *a.pack, learner);
    std::error_code ec;
    if (path.empty() || !std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return;
    if (Status locked = lockKept(path, a); !locked) {
        log.warning("results: the kept results " + path + " are not taken back (" + locked.error() +
                    "); this run's results are not kept there");
        a.notice =
            "Your kept results are open in another run: this run's results are not kept on this device, "
            "export them before you leave.";
        return;
    }
    Result<assignments::Results> kept = assignments::readResults(path);
    // An empty string means accepted; otherwise it holds the read error or the first mismatch
    // found.
    std::string why = kept ? mismatch(kept.value(), *a.pack, learner) : kept.error();
    if (why.empty()) {
        a.results = std::move(kept).value();
        log.info("results: " + std::to_string(a.results.records.size()) + " kept results taken back from " + path);
        return;
    }
    std::string aside = asideName(path);
    // The rename is tried only with a free name, and the comma makes ec, not the call, decide
    // whether it worked. The lock stays held, so the next keepResults may write a fresh file at
    // the old path.
    bool moved = !aside.empty() && (std::filesystem::rename(path, aside, ec), !ec);
    log.warning("results: the kept results " + path + " are refused (" + why + "); " +
                (moved ? "set aside as " + aside : "left where they are") + ", and the results start afresh");
    a.keepBlocked = !moved;
    a.notice = "Your kept results could not be read back; they were set aside and the results start afresh.";
}

}  // namespace survexa::field
