#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads and drives the running Linkwise window over AT-SPI, as a screen reader
or an automation script would: every control is found by its accessible id, and
its text or value read; pressing "Calc" shows the result."""
import os
import re
import subprocess
import sys
import tempfile
import time

import pyatspi



def control_ids(source, window_class="TfrmMain"):
    """The controls of a window's control table, in its order: each row opens with the
    control's member, whose name is its id."""
    with open(source, encoding="utf-8") as f:
        text = f.read()
    table = text[text.index(window_class + "::Controls()"):]
    table = table[:table.index("\n}\n")]
    return re.findall(r"^\s*\{&(\w+),", table, re.MULTILINE)


failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAILED:", what)


def find_application(name, seconds=20):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == name:
                return app
        time.sleep(0.1)
    return None


def has_text(node):
    try:
        node.queryText()
        return True
    except NotImplementedError:
        return False


def index_by_id(root):
    found = {}
    stack = [root]
    while stack:
        node = stack.pop()
        try:
            accessible_id = node.accessibleId
        except Exception:
            accessible_id = ""
        # A control made of several widgets (the spot log's scroll pane and
        # its text) carries its id on each; the one holding the text wins.
        if accessible_id and (accessible_id not in found or has_text(node)):
            found[accessible_id] = node
        stack.extend(child for child in node if child is not None)
    return found


def text_of(node):
    return node.queryText().getText(0, -1)


def value_of(node):
    return node.queryValue().currentValue


def wait_for(predicate, seconds=5):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if predicate():
            return True
        time.sleep(0.05)
    return predicate()


def main(program, table_source, openings_source):
    # The program keeps the openings window's choices and results in the user's folders: these
    # are the test's own, so that no run reads or writes the home of whoever runs it.
    home = tempfile.TemporaryDirectory()
    env = dict(os.environ, GTK_MODULES="gail:atk-bridge", NO_AT_BRIDGE="0",
               XDG_CONFIG_HOME=os.path.join(home.name, "config"),
               XDG_CACHE_HOME=os.path.join(home.name, "cache"))
    process = subprocess.Popen([program], env=env)
    try:
        app = find_application(os.path.basename(program))
        check(app is not None, "the application appears on the accessibility bus")
        if app is None:
            return
        controls = index_by_id(app)
        ids = control_ids(table_source)
        check(len(ids) > 0, "the control table is read")
        for control_id in ids:
            check(control_id in controls, "control %s found by its accessible id" % control_id)

        check(controls["Label1"].name == "Required SNR for  WSPR: -27dB", "Label1 text")
        check(controls["Label5"].name == "dBm (100.0W)", "Label5 text")
        check(controls["SpinEdit2"].name == "Transmitter power", "SpinEdit2 name")
        check(value_of(controls["SpinEdit1"]) == -15, "SpinEdit1 value")
        check(value_of(controls["SpinEdit2"]) == 50, "SpinEdit2 value")
        check(value_of(controls["SpinEdit3"]) == 37, "SpinEdit3 value")
        check(text_of(controls["leSpotterCS"]) == "qq9zz/2", "leSpotterCS text")
        check(controls["leSpotterCS"].name == "Spotter Callsign", "leSpotterCS name")
        check(text_of(controls["SynEdit2"]) == "", "spot log empty")
        check(controls["cbLines"].name == "Log lines", "cbLines name")
        check(controls["Button2"].name == "Get log", "Button2 name")

        calc = controls["Button1"].queryAction()
        calc.doAction(0)
        check(wait_for(lambda: controls["Label13"].name == "Calculated SNR for WSPR: 25dB"),
              "Calc over AT-SPI shows the result")
        # States reach the bus as events of their own, after the label's.
        check(wait_for(lambda: controls["ImJa"].getState().contains(pyatspi.STATE_SHOWING)),
              "yes picture showing")
        check(not controls["ImNei"].getState().contains(pyatspi.STATE_SHOWING),
              "no picture hidden")

        # The band openings window, opened by its button, with every control of its own table.
        check(controls["btnOpenings"].name == "Band openings", "btnOpenings name")
        controls["btnOpenings"].queryAction().doAction(0)
        openings_ids = control_ids(openings_source, "TfrmOpenings")
        check(len(openings_ids) > 0, "the openings window's control table is read")
        check(wait_for(lambda: all(i in index_by_id(app) for i in openings_ids)),
              "the openings window's controls found by their accessible ids")
        controls = index_by_id(app)
        for control_id in openings_ids:
            check(control_id in controls, "control %s found by its accessible id" % control_id)
        if "pbOpeningsGrid" in controls:
            check(controls["pbOpeningsGrid"].name == "Band openings by UTC hour",
                  "pbOpeningsGrid name")
    finally:
        process.terminate()
        process.wait(timeout=10)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2], sys.argv[3])
    print("%d passed, %d failed" % (0 if failures else 1, 1 if failures else 0))
    sys.exit(1 if failures else 0)
