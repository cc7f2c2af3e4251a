#!/usr/bin/env python3
"""The accessible tree of a running program as a screen reader sees it over AT-SPI.

    atspi_tree.py dump APPLICATION [WINDOW_TITLE_REGEX] [--wait SECONDS]

prints every object below the application's windows (or below the windows whose title matches
the pattern), one line each, indented by depth: role, name in quotes, the description after
" -- ", the value of a spin or slider, and the states that matter to a listener
(focusable, focused, showing, checked, selected, ...). It waits up to --wait seconds (10) for the
application and its window to appear on the accessibility bus.

The module is also imported by the end-to-end checks (calendar_accessibility_check.py).
"""

import re
import sys
import time

import pyatspi

# States worth printing; the rest (enabled, sensitive, visible, ...) say little.
SHOWN_STATES = [
    (pyatspi.STATE_FOCUSABLE, "focusable"),
    (pyatspi.STATE_FOCUSED, "focused"),
    (pyatspi.STATE_SHOWING, "showing"),
    (pyatspi.STATE_CHECKED, "checked"),
    (pyatspi.STATE_SELECTED, "selected"),
    (pyatspi.STATE_EDITABLE, "editable"),
    (pyatspi.STATE_READ_ONLY, "read-only"),
]
# A tree bigger than this is not a window of ours: the walk stops there.
MAX_OBJECTS = 5000


class Node:
    """One accessible object, read once, so a check does not ask the bus again."""

    def __init__(self, accessible, depth, parent):
        self.accessible = accessible
        self.depth = depth
        self.parent = parent
        self.role = accessible.getRoleName()
        self.role_id = accessible.getRole()
        self.name = accessible.name or ""
        self.description = accessible.description or ""
        states = accessible.getState()
        self.states = {label for state, label in SHOWN_STATES if states.contains(state)}
        self.value = None
        try:
            value = accessible.queryValue()
            self.value = value.currentValue
        except (NotImplementedError, Exception):  # not a value object
            pass
        self.labelled_by = ""
        try:
            for relation in accessible.getRelationSet():
                if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
                    self.labelled_by = relation.getTarget(0).name or ""
        except Exception:
            pass
        self.text = None
        if self.role_id in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY, pyatspi.ROLE_SPIN_BUTTON):
            try:
                text = accessible.queryText()
                self.text = text.getText(0, text.characterCount)
            except (NotImplementedError, Exception):
                pass

    def line(self):
        parts = [self.role, '"%s"' % self.name]
        if self.labelled_by:
            parts.append("labelled by %r" % self.labelled_by)
        if self.description:
            parts.append("-- " + self.description)
        if self.value is not None:
            parts.append("value=%g" % self.value)
        if self.text:
            parts.append("text=%r" % self.text)
        if self.states:
            parts.append("[" + ",".join(sorted(self.states)) + "]")
        return "  " * self.depth + " ".join(parts)


def walk(accessible, depth=0, parent=None, out=None):
    """Every object below accessible, itself first, in the order of the tree."""
    if out is None:
        out = []
    if accessible is None or len(out) >= MAX_OBJECTS:
        return out
    try:
        node = Node(accessible, depth, parent)
    except Exception:  # the object went away while it was read
        return out
    out.append(node)
    try:
        count = accessible.childCount
    except Exception:
        count = 0
    for index in range(count):
        try:
            child = accessible.getChildAtIndex(index)
        except Exception:
            continue
        walk(child, depth + 1, node, out)
    return out


def applications(name):
    desktop = pyatspi.Registry.getDesktop(0)
    found = []
    for index in range(desktop.childCount):
        try:
            app = desktop.getChildAtIndex(index)
        except Exception:
            continue
        if app is not None and (app.name or "").lower() == name.lower():
            found.append(app)
    return found


def windows(name, title_pattern=None):
    """The top-level objects of the application `name` whose name matches title_pattern."""
    pattern = re.compile(title_pattern) if title_pattern else None
    result = []
    for app in applications(name):
        for index in range(app.childCount):
            try:
                window = app.getChildAtIndex(index)
            except Exception:
                continue
            if window is None:
                continue
            if pattern is None or pattern.search(window.name or ""):
                result.append(window)
    return result


def wait_for_windows(name, title_pattern=None, seconds=10.0):
    """Polls the bus until such a window is there; [] when it never came."""
    deadline = time.monotonic() + seconds
    while True:
        found = windows(name, title_pattern)
        if found or time.monotonic() >= deadline:
            return found
        time.sleep(0.1)


def dump(name, title_pattern=None, seconds=10.0, stream=sys.stdout):
    found = wait_for_windows(name, title_pattern, seconds)
    if not found:
        print("no window of %s%s on the accessibility bus"
              % (name, " matching " + title_pattern if title_pattern else ""), file=sys.stderr)
        return 1
    for window in found:
        for node in walk(window):
            print(node.line(), file=stream)
    return 0


def main(argv):
    args = [arg for arg in argv[1:]]
    seconds = 10.0
    if "--wait" in args:
        at = args.index("--wait")
        seconds = float(args[at + 1])
        del args[at:at + 2]
    if len(args) < 2 or args[0] != "dump":
        print(__doc__, file=sys.stderr)
        return 2
    return dump(args[1], args[2] if len(args) > 2 else None, seconds)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
