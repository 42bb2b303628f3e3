// bench_window_check DATABASE [--repeat N]
//
// The check as the operator waits for it: the real main window (offscreen
// platform) over a SQLite demo database, each measurement in a process of
// its own:
//   s  start-up (shown, probe, both start-up boxes answered) and the first
//      "Check": from the click to the box "Data successfully analized!"
//   w  a second "Check" in the same window, from the click to its box
// Beside them the ordered-read limit of bench_check with a second thread in
// the process, as a window process has (t): EVER's "SELECT *" and ETTIFN's
// key column, read one after the other. Prints seconds, the process's peak
// memory per key read and the ratios to the limit.

#include <sql.h>
#include <sqlext.h>

#include <sys/resource.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <cstdio>
#include <filesystem>
#include <string>

#include "demo_database.h"
#include "gui_fixture.h"
#include "measure.h"
#include "modal_script.h"
#include "text/large_blocks.h"
#include "tform1.h"
#include "tviewer.h"

using namespace testing_support;

namespace {

double peakBytesPerKey(std::size_t keys) {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) * 1024.0 / static_cast<double>(keys);
}

// Answers the box that ends a check and notes when it showed.
ModalScript::Step answeredAt(double& at) {
    return [&at](QWidget* modal) {
        at = bench::now();
        qobject_cast<QMessageBox*>(modal)->button(QMessageBox::Ok)->click();
    };
}

int child(const std::string& mode, const std::filesystem::path& database) {
    TempDir folder("quorvast-bench-window");
    TempDir out("quorvast-bench-out");
    demo::writeFileDsn(folder.path() / TForm1::kDsnFileName, database);
    Program p(folder.path(), out.path());
    ModalScript script;
    double analyzed = 0;
    script.ok().ok().then(answeredAt(analyzed));
    const double start = bench::now();
    p.form1.show();
    settled(p.form1);
    p.form1.ButtonCheck->click();
    settled(p.form1);
    double seconds = analyzed - start;
    if (mode == "w") {
        script.then(answeredAt(analyzed));
        const double clicked = bench::now();
        p.form1.ButtonCheck->click();
        settled(p.form1);
        seconds = analyzed - clicked;
    }
    if (!script.done() || !script.unexpected().empty()) {
        std::fprintf(stderr, "the window said something unexpected\n");
        return 1;
    }
    const std::size_t keys = testing_support::askRun(p.form1, [](const workflow::Run& r) {
        return r.everList().size() + r.ettifnList().size();
    });
    std::printf("%.3f listed %d, %.0f bytes per key at the peak\n", seconds, p.form1.DiffCount(),
                peakBytesPerKey(keys));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() >= 3 && args[0] == "--mode") {
        text::keepLargeBlocksMapped();  // as the program's main() does
        QApplication app(argc, argv);
        return child(args[1], args[2]);
    }
    if (args.empty()) {
        std::fprintf(stderr, "usage: bench_window_check DATABASE [--repeat N]\n");
        return 2;
    }
    const std::filesystem::path database = std::filesystem::absolute(args[0]);
    const int repeat = args.size() > 2 && args[1] == "--repeat" ? std::stoi(args[2]) : 3;
    const std::string self = std::filesystem::canonical("/proc/self/exe").string();
    const std::string limitBench =
        (std::filesystem::path(self).parent_path() / "bench_check").string();
    const std::filesystem::path dsn = std::filesystem::temp_directory_path() / "quorvast-bench.dsn";
    demo::writeFileDsn(dsn, database);

    std::printf("database %s, best of %d runs\n", database.string().c_str(), repeat);
    auto best = [&](const std::string& program, const std::string& mode, const std::string& arg) {
        bench::Figures b;
        for (int r = 0; r < repeat; ++r) {
            const bench::Figures run = bench::runChild(program, mode, {arg});
            if (r == 0 || run.seconds < b.seconds) {
                b = run;
            }
        }
        return b;
    };
    const bench::Figures limit = best(limitBench, "t", dsn.string());
    const bench::Figures first = best(self, "s", database.string());
    const bench::Figures again = best(self, "w", database.string());
    std::printf("%-40s %8.2f s  %6.0f MiB  %s\n", "t ordered-read limit, two threads",
                limit.seconds, limit.peakMiB, limit.detail.c_str());
    std::printf("%-40s %8.2f s  %6.0f MiB  %s\n", "s window: start-up and first check",
                first.seconds, first.peakMiB, first.detail.c_str());
    std::printf("%-40s %8.2f s  %6.0f MiB  %s\n", "w window: a second check", again.seconds,
                again.peakMiB, again.detail.c_str());
    std::printf("s/t %.3f   w/t %.3f\n", first.seconds / limit.seconds,
                again.seconds / limit.seconds);
    return 0;
}
