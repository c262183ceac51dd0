// Whether the engine's page processes of this program run inside its sandbox.
#pragma once

#include <vector>

namespace webkit {

enum class PageSandbox {
  kNoPageProcess,  // no page process runs yet (none has loaded a page)
  kOn,             // every page process runs in a namespace of its own, under bubblewrap
  kOff,            // at least one runs as an ordinary child of the program
};

// Looks at the processes below this one; costs the read of a few small files for each.
PageSandbox PageProcessSandbox();

// The process ids of this program's page processes, as this process sees them; the same cost.
std::vector<long> PageProcessIds();

// The processes below `pid`, found through the kernel's lists of children; with `everyProcess`,
// from the status of every process, as they are found where the kernel keeps no such lists.
std::vector<long> ProcessesBelow(long pid, bool everyProcess = false);

// The memory of its own that process `pid` holds (resident and not backed by a file), in KiB;
// -1 when the process is gone. Costs the read of one small file.
long OwnMemoryKb(long pid);

}  // namespace webkit
