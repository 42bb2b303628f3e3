#pragma once
// Runs each measurement in a child process of its own, so that its peak
// memory is its own: the child prints one line of figures, the parent adds
// the child's peak resident size.

#include <string>
#include <vector>

namespace bench {

struct Figures {
    std::string name;
    double seconds = 0;
    std::string detail;  // what the child printed after its time
    double peakMiB = 0;
};

// Runs `self --mode MODE args...` and reads "seconds detail..." from its output.
Figures runChild(const std::string& self, const std::string& mode,
                 const std::vector<std::string>& args);

double secondsSince(double start);
double now();

// This process's resident memory now, and its peak since the last reset
// (or since it started), in bytes.
double residentBytes();
double peakResidentBytes();
void resetPeakResident();

}  // namespace bench
