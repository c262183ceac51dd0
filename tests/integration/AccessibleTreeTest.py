"""The built program's accessible tree as a screen reader reads it over AT-SPI.

Runs itself inside a session bus and a runtime folder of its own (own_bus.py), where the
accessibility bus starts on demand. Starts an X server and the stand-in of its own, runs the
program for a code, reads the tree at the captcha, then fills the captcha and presses "Verifica" through AT-SPI alone, as a
screen reader's user does, and reads the tree again with the result shown.

Usage: AccessibleTreeTest.py PELVORIK STANDIN
"""
import os
import subprocess
import sys
import time

import own_bus
from a11y_checks import application, check, failures, start_standin, start_x

own_bus.run_on_own_bus()

import pyatspi  # noqa: E402  (only inside the test's own bus)

APP = "org.tarvendo.Pelvorik"
CAPTCHA = "AB12C"


class Node:
    def __init__(self, accessible, depth):
        self.accessible = accessible
        self.depth = depth
        self.role = accessible.getRoleName()
        self.name = accessible.name
        states = accessible.getState()
        self.showing = states.contains(pyatspi.STATE_SHOWING)
        self.focusable = states.contains(pyatspi.STATE_FOCUSABLE)
        self.sensitive = states.contains(pyatspi.STATE_SENSITIVE)
        self.focused = states.contains(pyatspi.STATE_FOCUSED)

    def __str__(self):
        flags = [flag for flag, on in (("focusable", self.focusable and self.sensitive),
                                       ("disabled", not self.sensitive),
                                       ("focused", self.focused)) if on]
        return "%s%s %r%s" % ("  " * self.depth, self.role, self.name,
                              " (" + ", ".join(flags) + ")" if flags else "")


def tree(accessible, depth=0):
    nodes = [Node(accessible, depth)]
    for index in range(accessible.childCount):
        child = accessible.getChildAtIndex(index)
        if child is not None:
            nodes += tree(child, depth + 1)
    return nodes


def wait_for(app, condition, limit, what):
    # A step hides and shows its widgets around the page calls it waits for, so a tree read
    # while it runs can hold half of its end; the tree is taken once two reads agree.
    deadline = time.time() + limit
    seen = None
    while time.time() < deadline:
        nodes = tree(app)
        now = [str(node) + str(node.showing) for node in nodes]
        if condition(nodes) and now == seen:
            return nodes
        seen = now
        time.sleep(0.2)
    sys.exit("timed out waiting for " + what)


def find(nodes, role, name):
    return [node for node in nodes if node.role == role and node.name == name]


def showing(nodes, role, name):
    return any(node.showing for node in find(nodes, role, name))


def read_aloud(nodes, title):
    # What a screen reader's review of the window passes through: the shown objects, in order.
    print("--- " + title)
    for node in nodes:
        if node.showing:
            print(node)


def check_common(nodes, state):
    for node in nodes:
        check(node.showing or not node.focusable,
              "%s: the hidden %s %r is focusable" % (state, node.role, node.name))
    check(not [n for n in nodes if n.role in ("document web", "document frame")],
          state + ": the hidden page is in the tree")
    for page_text in ("Caută", "Cod fiscal:", "VIZUALIZARE"):
        check(not [n for n in nodes if n.name == page_text],
              "%s: the hidden page's %r is in the tree" % (state, page_text))
    for role, name in (("text", "Cod de validare"), ("text", "CIF (cod fiscal)"),
                       ("image", "Imagine captcha"), ("image", "Rezultat"),
                       ("icon", "Pagina de căutare se încarcă"), ("icon", "Rezultatul se încarcă"),
                       ("push button", "Ajutor")):
        check(len(find(nodes, role, name)) == 1,
              "%s: no single %s named %r" % (state, role, name))
    unnamed = [n for n in nodes if n.showing and not n.name and n.role in
               ("text", "image", "icon", "push button")]
    check(not unnamed, "%s: shown controls without a name: %s" % (state, [str(n) for n in unnamed]))


def main():
    pelvorik, standin_path = sys.argv[1:3]
    x, display = start_x()
    standin, host = start_standin(standin_path, ["--captcha-code", CAPTCHA])
    env = dict(os.environ, DISPLAY=display, PELVORIK_HOST=host)
    env.pop("NO_AT_BRIDGE", None)
    program = subprocess.Popen([pelvorik, "12345674"], env=env)
    try:
        app = application(pyatspi.Registry, APP, 30, time.sleep)
        nodes = wait_for(app, lambda n: showing(n, "image", "Imagine captcha") and showing(
            n, "text", "Cod de validare") and any(
            b.sensitive for b in find(n, "push button", "Verifica")), 20, "the captcha")
        read_aloud(nodes, "captcha shown")
        check_common(nodes, "captcha shown")
        check(not showing(nodes, "image", "Rezultat"), "captcha shown: the result shows")
        cif = find(nodes, "text", "CIF (cod fiscal)")[0].accessible
        labels = [target.name for relation in cif.getRelationSet()
                  if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY
                  for target in (relation.getTarget(i) for i in range(relation.getNTargets()))]
        check(labels == ["CIF"], "CIF is labelled by %r" % labels)
        # The button beside the captcha field keeps its caption and says what it does.
        button = find(nodes, "push button", "Cod de validare")
        check(len(button) == 1 and "captcha" in button[0].accessible.description,
              "the button 'Cod de validare' is described as %r" %
              [b.accessible.description for b in button])
        focusable = sorted(n.name for n in nodes if n.showing and n.focusable and n.sensitive)
        check(focusable == sorted(["Cod de validare", "Cod de validare", "CIF (cod fiscal)",
                                   "Verifica"]),
              "captcha shown: focusable %r" % focusable)

        # The captcha typed and "Verifica" pressed through the accessibility interfaces.
        field = find(nodes, "text", "Cod de validare")[0].accessible
        field.queryEditableText().setTextContents(CAPTCHA)
        verifica = find(nodes, "push button", "Verifica")[0].accessible
        action = verifica.queryAction()
        action.doAction([action.getName(i) for i in range(action.nActions)].index("click"))
        nodes = wait_for(app, lambda n: showing(n, "image", "Rezultat") and any(
            b.sensitive for b in find(n, "push button", "Incearca cod fiscal")), 20, "the result")
        read_aloud(nodes, "result shown")
        check_common(nodes, "result shown")
        # The picture's description is the answer's text, as Ctrl+C copies it.
        result = find(nodes, "image", "Rezultat")[0].accessible
        deadline = time.time() + 5
        while not result.description and time.time() < deadline:
            time.sleep(0.2)
        check(result.description.startswith(
            "Cod fiscal: 12345674\nDenumire: SC EXEMPLU TEST SRL\nAdresa: Str. Exemplului nr. 1, "
            "Bucuresti Sector 1\n") and result.description.endswith(
            "\nData înregistrării: 01.02.2001"),
            "result shown: the result is described as %r" % result.description)
        focusable = sorted(n.name for n in nodes if n.showing and n.focusable and n.sensitive)
        check(focusable == sorted(["Cod de validare", "Cod de validare", "Incearca cod fiscal",
                                   "Rezultat"]),
              "result shown: focusable %r" % focusable)
    finally:
        program.terminate()
        program.wait(10)
        standin.terminate()
        standin.wait(10)
        x.terminate()
        x.wait(10)
    if failures:
        sys.exit("%d failures" % len(failures))
    print("ok")


main()
