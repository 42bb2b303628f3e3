#pragma once
// The program without windows: "quorvast --check" runs one check for a
// scheduler and ends with an exit status; --help and --version answer on
// the console.

// Whether the arguments ask for the command line instead of the windows.
bool wantsCommandLine(int argc, char** argv);

// Runs what the arguments ask for; returns the exit status.
int runCommandLine(int argc, char** argv);
