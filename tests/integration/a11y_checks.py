"""What the AT-SPI tests share: their checks, their X server and the stand-in."""
import os
import subprocess
import sys
import time

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL:", what)


def start_x():
    read, write = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
        pass_fds=[write], stderr=subprocess.DEVNULL)
    os.close(write)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read, 16)
        if not chunk:
            sys.exit("the X server did not start")
        number += chunk
    os.close(read)
    return server, ":" + number.decode().strip()


def start_standin(path, options):
    standin = subprocess.Popen([path, "--port", "0"] + options, stdout=subprocess.PIPE, text=True)
    line = standin.stdout.readline()
    if not line.startswith("listening on "):
        sys.exit("the stand-in did not start: " + line)
    return standin, line.split()[-1]


def application(registry, name, limit, wait):
    """The program `name` on the accessibility bus once it shows a window there; `wait(seconds)`
    passes the time between looks."""
    deadline = time.time() + limit
    while time.time() < deadline:
        desktop = registry.getDesktop(0)
        for index in range(desktop.childCount):
            app = desktop.getChildAtIndex(index)
            if app is not None and app.name == name and app.childCount:
                return app
        wait(0.2)
    sys.exit("the program never showed on the accessibility bus")
