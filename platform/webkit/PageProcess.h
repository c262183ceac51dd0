// Whether the engine's page processes of this program run inside its sandbox.
#pragma once

namespace webkit {

enum class PageSandbox {
  kNoPageProcess,  // no page process runs yet (none has loaded a page)
  kOn,             // every page process runs in a namespace of its own, under bubblewrap
  kOff,            // at least one runs as an ordinary child of the program
};

// Looks at the processes below this one; costs a scan of /proc.
PageSandbox PageProcessSandbox();

}  // namespace webkit
