// Serves the stand-in site on 127.0.0.1 with libsoup's SoupServer on the GLib main loop.
#pragma once

#include "Options.h"

namespace standin {

// Listens, prints "listening on 127.0.0.1:PORT" as the first line on stdout, and serves until
// SIGTERM or SIGINT. Returns the process exit code; failures are reported on stderr.
int Serve(const Options& options);

}  // namespace standin
