"""What the AT-SPI tests share: their checks, their X server and the stand-in."""
import os
import random
import subprocess
import sys
import time

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL:", what)


def start_x():
    # A named display, away from the low numbers that servers ending elsewhere still unlink
    # their sockets from; its lock makes a clash fail, and another number is tried.
    for _ in range(20):
        number = str(random.randrange(1000, 31000))
        read, write = os.pipe()
        server = subprocess.Popen(
            ["Xvfb", ":" + number, "-displayfd", str(write), "-screen", "0", "1024x768x24",
             "-nolisten", "tcp"],
            pass_fds=[write], stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read, "rb") as pipe:
            written = pipe.readline().decode().strip()
        if written == number:
            return server, ":" + number
        server.wait()
    sys.exit("the X server did not start")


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
