"""What a running screen reader hears of a whole lookup, over AT-SPI.

Runs itself inside a session bus and a runtime folder of its own (own_bus.py), where the
accessibility bus starts on demand. The listener is registered before the program starts, as a screen reader runs before
it. One run goes through the captcha, the first result, the retry, a wrong captcha; a second run
meets a failure. Each step's text must arrive in an event a screen reader speaks: an
announcement, or the focus on an object whose name or description is the text.

Usage: AnnouncementTest.py PELVORIK STANDIN
"""
import os
import subprocess
import sys
import time

import own_bus
from a11y_checks import application, check, failures, start_standin, start_x

own_bus.run_on_own_bus()

import pyatspi  # noqa: E402  (only inside the test's own bus)
from gi.repository import GLib

APP = "org.tarvendo.Pelvorik"
CAPTCHA = "AB12C"
heard = []  # (kind, role, name, text) in the order they came


def safe(read, default=""):
    try:
        return read()
    except Exception:  # the object may be gone by the time its event is read
        return default


def on_event(event):
    source = event.source
    if safe(lambda: source.getApplication().name) != APP:
        return
    role, name = safe(source.getRoleName), safe(lambda: source.name)
    if event.type == "object:announcement":
        heard.append(("announcement", role, name, str(event.any_data)))
    elif event.type.startswith("object:state-changed:focused") and event.detail1:
        heard.append(("focus", role, name, safe(lambda: source.description)))
    elif event.type.startswith("object:property-change:accessible-description"):
        heard.append(("description", role, name, safe(lambda: source.description)))
    else:
        return
    print("heard %-12s %-12s %-22r %r" % heard[-1])


def pump(seconds):
    context = GLib.MainContext.default()
    deadline = time.time() + seconds
    while time.time() < deadline:
        while context.iteration(False):
            pass
        time.sleep(0.05)


def wait_heard(condition, limit, what, since):
    """Waits for an event heard since the `since`th that satisfies `condition`; returns it."""
    start = since
    deadline = time.time() + limit
    while time.time() < deadline:
        for event in heard[start:]:
            if condition(event):
                return event
        pump(0.1)
    check(False, "never heard " + what)
    return None


def spoken(event, text):
    """A screen reader speaks `text` for this event: announced, or on a focused object."""
    kind, _, name, said = event
    return (kind == "announcement" and text in said) or (
        kind == "focus" and (text in said or text in name))


def descendants(accessible):
    found = [accessible]
    for index in range(accessible.childCount):
        child = accessible.getChildAtIndex(index)
        if child is not None:
            found += descendants(child)
    return found


def find(app, role, name):
    for node in descendants(app):
        if node.getRoleName() == role and node.name == name:
            return node
    sys.exit("no %s named %r" % (role, name))


def press(app, name):
    button = find(app, "push button", name)
    action = button.queryAction()
    action.doAction([action.getName(i) for i in range(action.nActions)].index("click"))


def type_captcha(app, code):
    find(app, "text", "Cod de validare").queryEditableText().setTextContents(code)


def give_focus(display, pid):
    env = dict(os.environ, DISPLAY=display)
    deadline = time.time() + 10
    while time.time() < deadline:
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid), "--name",
                                "^Tarvendo$"], env=env, capture_output=True, text=True).stdout
        if len(found.split()) == 1:
            subprocess.run(["xdotool", "windowfocus", found.split()[0]], env=env, check=True)
            return
        pump(0.2)
    check(False, "the message box did not go")


def run(pelvorik, display, host, code):
    env = dict(os.environ, DISPLAY=display, PELVORIK_HOST=host)
    env.pop("NO_AT_BRIDGE", None)
    return subprocess.Popen([pelvorik, code], env=env)


def end(process):
    process.terminate()
    process.wait(10)


def whole_lookup(pelvorik, display, standin_path):
    standin, host = start_standin(
        standin_path, ["--captcha-code", CAPTCHA, "--wrong-captcha", "form"])
    since = len(heard)
    program = run(pelvorik, display, host, "12345674")
    try:
        app = application(pyatspi.Registry, APP, 30, pump)
        print("--- captcha")
        wait_heard(lambda e: spoken(e, "Captcha afișată"), 20, "the captcha shown", since)
        type_captcha(app, CAPTCHA)
        since = len(heard)
        press(app, "Verifica")
        print("--- first result")
        result = wait_heard(lambda e: spoken(e, "Denumire: SC EXEMPLU TEST SRL"), 20,
                            "the first result's text", since)
        if result:
            check(result[3].startswith("Cod fiscal: 12345674\nDenumire: SC EXEMPLU TEST SRL\n"),
                  "the first result is heard as %r" % result[3])
        picture = find(app, "image", "Rezultat")
        check(picture.description.startswith("Cod fiscal: 12345674\n"),
              "the result picture is described as %r" % picture.description)
        since = len(heard)
        press(app, "Incearca cod fiscal")
        print("--- captcha after the retry")
        wait_heard(lambda e: spoken(e, "Captcha afișată"), 20, "the captcha after the retry",
                   since)
        type_captcha(app, "ZZZZZ")
        since = len(heard)
        press(app, "Verifica")
        print("--- wrong captcha")
        wait_heard(lambda e: spoken(e, "Codul de validare nu a fost acceptat"), 20,
                   "the wrong captcha", since)
    finally:
        end(program)
        end(standin)


def failure(pelvorik, display, standin_path):
    standin, host = start_standin(standin_path, ["--no-captcha", "--answer-fault", "no-content"])
    since = len(heard)
    program = run(pelvorik, display, host, "12345674")
    try:
        app = application(pyatspi.Registry, APP, 30, pump)
        print("--- failure")
        deadline = time.time() + 20
        box = None
        while box is None and time.time() < deadline:
            pump(0.2)
            box = next((node for node in descendants(app) if node.getRoleName() == "alert"),
                       None)
        check(box is not None, "no message box showed")
        if box is None:
            return
        texts = [node.name for node in descendants(box)
                 if node.getRoleName() == "label" and node.name]
        check(texts, "the message box holds no text")
        message = texts[0] if texts else "?"
        wait_heard(lambda e: spoken(e, message), 1, "the failure's text %r" % message, since)
        # The box answered and the window active again (a window manager's work, here done by
        # hand), the focus is on the way back.
        since = len(heard)
        press(box, "OK")
        give_focus(display, program.pid)
        wait_heard(lambda e: e[0] == "focus" and e[2] == "Incearca cod fiscal", 10,
                   "the focus on 'Incearca cod fiscal' after the failure", since)
    finally:
        end(program)
        end(standin)


def main():
    pelvorik, standin_path = sys.argv[1:3]
    x, display = start_x()
    # As a screen reader that runs before the program starts.
    pyatspi.Registry.registerEventListener(
        on_event, "object:announcement", "object:state-changed:focused",
        "object:property-change:accessible-description")
    try:
        whole_lookup(pelvorik, display, standin_path)
        failure(pelvorik, display, standin_path)
    finally:
        end(x)
    if failures:
        sys.exit("%d failures" % len(failures))
    print("ok")


main()
