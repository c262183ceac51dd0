// A process and the ones it started, for measuring what a program and its engine use.
#pragma once

#include <vector>

namespace testing_support {

// Every process below `root`, at any depth (the engine starts its helpers through a launcher).
std::vector<int> Descendants(int root);

// The proportional set size of a process in kB (its share of pages it shares with others), from
// /proc/PID/smaps_rollup; 0 when it cannot be read.
long PssKb(int pid);

}  // namespace testing_support
