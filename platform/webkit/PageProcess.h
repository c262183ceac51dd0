// Whether the engine's page processes of this program run inside its sandbox.
#pragma once

#include <vector>

namespace webkit {

enum class PageSandbox {
  kNoPageProcess,  // no page process runs yet (none has loaded a page)
  kOn,             // every page process runs in a namespace of its own, under bubblewrap
  kOff,            // at least one runs as an ordinary child of the program
};

// Looks at the processes below this one; costs a scan of /proc.
PageSandbox PageProcessSandbox();

// The process ids of this program's page processes, as this process sees them; the same scan.
std::vector<long> PageProcessIds();

// The memory of its own that process `pid` holds (resident and not backed by a file), in KiB;
// -1 when the process is gone. Costs the read of one small file.
long OwnMemoryKb(long pid);

}  // namespace webkit
