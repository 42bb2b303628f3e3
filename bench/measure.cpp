#include "measure.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>

namespace bench {

double now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

double secondsSince(double start) {
    return now() - start;
}

namespace {

double statusBytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0) {
            return std::stod(line.substr(field.size() + 1)) * 1024.0;  // in kB
        }
    }
    throw std::runtime_error("no " + field + " in /proc/self/status");
}

}  // namespace

double residentBytes() {
    return statusBytes("VmRSS");
}

double peakResidentBytes() {
    return statusBytes("VmHWM");
}

void resetPeakResident() {
    // Writing 5 to clear_refs sets the peak back to the resident size now.
    std::ofstream("/proc/self/clear_refs") << "5";
}

Figures runChild(const std::string& self, const std::string& mode,
                 const std::vector<std::string>& args) {
    int out[2];
    if (pipe(out) != 0) {
        throw std::runtime_error("pipe");
    }
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        std::vector<std::string> all = {self, "--mode", mode};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& a : all) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        execv(self.c_str(), argv.data());
        _exit(127);
    }
    close(out[1]);
    std::string text;
    char buf[4096];
    ssize_t n;
    while ((n = read(out[0], buf, sizeof buf)) > 0) {
        text.append(buf, static_cast<std::size_t>(n));
    }
    close(out[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error("measurement '" + mode + "' failed: " + text);
    }
    Figures f;
    f.name = mode;
    const std::size_t space = text.find(' ');
    f.seconds = std::stod(text.substr(0, space));
    f.detail = space == std::string::npos ? "" : text.substr(space + 1);
    while (!f.detail.empty() && f.detail.back() == '\n') {
        f.detail.pop_back();
    }
    f.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
    return f;
}

}  // namespace bench
