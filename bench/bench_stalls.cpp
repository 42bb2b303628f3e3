// bench_stalls DATABASE [--platform offscreen|xcb] [--only STEP]
//
// How long the windows go without running their event loop while the
// operator waits on a long step: the real main window and viewers over a
// demo database (make_demo_db), each step in a process of its own, after a
// first "Check" where the step needs one:
//   check   "Check", from the click until its step has ended (the box
//           "Data successfully analized!" answered at once, the files written)
//   down    "Down", from the click until its box is answered
//   target  "Target" from the click (the question answered at once) until the
//           viewer is shown with its columns fitted, closed again and saved
//   export  "TXT-Transfer" in the "Target" viewer, until its box is answered
//   raw     "ETTIFN" from the click until the viewer is shown and closed
// A timer due every millisecond notes each gap between its runs: a gap is
// time in which nothing was painted and no key or click was answered.
// Prints the step's seconds, the longest gap, where it began, and the gaps
// over 100 ms. With --platform xcb (under xvfb-run) the windows are real X
// windows, so painting costs what it costs on a screen.

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "demo_database.h"
#include "gui_fixture.h"
#include "measure.h"
#include "modal_script.h"
#include "text/large_blocks.h"
#include "tform1.h"
#include "tviewer.h"

using namespace testing_support;

namespace {

const std::vector<std::string> kSteps = {"check", "down", "target", "export", "raw"};

// Notes the gaps between the runs of a timer that is due every millisecond.
class GapWatch {
  public:
    GapWatch() {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
    }

    void start() {
        gaps_.clear();
        since_.start();
        last_ = 0;
        timer_.start();
    }
    // Counts the time since the last run as a gap too.
    void stop() {
        tick();
        timer_.stop();
        seconds_ = static_cast<double>(since_.nsecsElapsed()) / 1e9;
    }
    bool running() const { return timer_.isActive(); }
    double seconds() const { return seconds_; }

    struct Gap {
        double at = 0;  // seconds from start() to its beginning
        double seconds = 0;
        QString step;  // what the main window's step label said as it ended
    };
    std::function<QString()> step;
    Gap longest() const {
        Gap g;
        for (const Gap& gap : gaps_) {
            g = gap.seconds > g.seconds ? gap : g;
        }
        return g;
    }
    std::vector<Gap> over(double seconds) const {
        std::vector<Gap> found;
        std::copy_if(gaps_.begin(), gaps_.end(), std::back_inserter(found),
                     [seconds](const Gap& g) { return g.seconds > seconds; });
        return found;
    }

  private:
    void tick() {
        const qint64 now = since_.nsecsElapsed();
        // Gaps under 20 ms are the timer's own granularity and painting.
        if (now - last_ > 20'000'000) {
            gaps_.push_back({static_cast<double>(last_) / 1e9,
                             static_cast<double>(now - last_) / 1e9, step ? step() : QString{}});
        }
        last_ = now;
    }

    QTimer timer_;
    QElapsedTimer since_;
    qint64 last_ = 0;
    double seconds_ = 0;
    std::vector<Gap> gaps_;
};

void answerOk(QWidget* modal) {
    qobject_cast<QMessageBox*>(modal)->button(QMessageBox::Ok)->click();
}

int child(const std::string& step, const std::filesystem::path& database) {
    TempDir folder("quorvast-bench-stalls");
    TempDir out("quorvast-bench-out");
    demo::writeFileDsn(folder.path() / TForm1::kDsnFileName, database);
    Program p(folder.path(), out.path());
    ModalScript script;
    GapWatch watch;
    watch.step = [&p] {
        return p.form1.LabelStep->isVisible() ? p.form1.LabelStep->text() : QStringLiteral("-");
    };
    script.ok().ok();  // start-up
    p.form1.show();
    settled(p.form1);
    if (step != "check") {
        script.ok();
        p.form1.ButtonCheck->click();
        settled(p.form1);
    }
    if (step == "check") {
        script.ok();
        watch.start();
        p.form1.ButtonCheck->click();
    } else if (step == "down") {
        script.ok();
        watch.start();
        p.form1.ButtonDown1->click();
    } else if (step == "target" || step == "raw") {
        script.yes().then([&p](QWidget* modal) { qobject_cast<TViewer*>(modal)->reject(); });
        watch.start();
        (step == "target" ? p.form1.ButtonSol1 : p.form1.ButtonRAW)->click();
    } else if (step == "export") {
        script.yes().then([&](QWidget* modal) {
            auto* viewer = qobject_cast<TViewer*>(modal);
            script.then(answerOk);
            watch.start();
            exportThenClose(viewer, [&watch, viewer] {
                watch.stop();
                viewer->reject();
            });
        });
        p.form1.ButtonSol1->click();
    }
    settled(p.form1);
    if (watch.running()) {
        watch.stop();
    }
    if (!script.done() || !script.unexpected().empty()) {
        std::fprintf(
            stderr, "the window said something unexpected: %s\n",
            script.unexpected().empty() ? "(a box missing)" : script.unexpected().front().c_str());
        return 1;
    }
    const GapWatch::Gap longest = watch.longest();
    const auto over = watch.over(0.1);
    std::printf("%.3f longest %.0f ms at %.2f s; %zu over 100 ms; listed %d\n", watch.seconds(),
                longest.seconds * 1000, longest.at, over.size(), p.form1.DiffCount());
    auto longestFirst = over;
    std::sort(longestFirst.begin(), longestFirst.end(),
              [](const GapWatch::Gap& a, const GapWatch::Gap& b) { return a.seconds > b.seconds; });
    longestFirst.resize(std::min<std::size_t>(longestFirst.size(), 5));
    for (const GapWatch::Gap& g : longestFirst) {
        std::fprintf(stderr, "  gap %.0f ms at %.2f s, ending in \"%s\"\n", g.seconds * 1000, g.at,
                     qPrintable(g.step));
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() >= 4 && args[0] == "--mode") {
        qputenv("QT_QPA_PLATFORM", args[3].c_str());
        // The platforms' notes (size hints, runtime folder) are not figures.
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        text::keepLargeBlocksMapped();  // as the program's main() does
        QApplication app(argc, argv);
        return child(args[1], args[2]);
    }
    if (args.empty()) {
        std::fprintf(stderr,
                     "usage: bench_stalls DATABASE [--platform offscreen|xcb] [--only STEP]\n");
        return 2;
    }
    const std::filesystem::path database = std::filesystem::absolute(args[0]);
    std::string platform = "offscreen";
    std::vector<std::string> steps = kSteps;
    for (std::size_t i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == "--platform") {
            platform = args[i + 1];
        } else if (args[i] == "--only") {
            steps = {args[i + 1]};
        }
    }
    const std::string self = std::filesystem::canonical("/proc/self/exe").string();
    std::printf("database %s, platform %s\n", database.string().c_str(), platform.c_str());
    for (const std::string& step : steps) {
        const bench::Figures f = bench::runChild(self, step, {database.string(), platform});
        std::printf("%-8s %8.2f s  %6.0f MiB  %s\n", step.c_str(), f.seconds, f.peakMiB,
                    f.detail.c_str());
        std::fflush(stdout);
    }
    return 0;
}
