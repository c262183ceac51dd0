"""A session bus and a runtime folder of the test's own, for the AT-SPI tests.

The accessibility bus keeps its socket in the runtime folder (or ~/.cache when there is none),
under a name that does not depend on the session bus: two tests at once, each on a session bus
of its own, would take each other's accessibility bus. So each test runs in a fresh runtime
folder, inside a session bus started for it, which starts the accessibility bus on demand.
"""
import os
import shutil
import sys
import tempfile

_MARK = "PELVORIK_TEST_OWN_BUS"


def run_on_own_bus():
    """Re-runs this script inside its own session bus and runtime folder, unless it is there."""
    if os.environ.get(_MARK):
        return
    runtime = tempfile.mkdtemp(prefix="pelvorik-a11y-")
    env = dict(os.environ, XDG_RUNTIME_DIR=runtime, **{_MARK: "1"})
    pid = os.fork()
    if pid == 0:
        os.execvpe("dbus-run-session",
                   ["dbus-run-session", "--", sys.executable] + sys.argv, env)
    _, status = os.waitpid(pid, 0)
    shutil.rmtree(runtime, ignore_errors=True)
    sys.exit(os.waitstatus_to_exitcode(status))
