#!/usr/bin/env python3
"""What a screen reader learns of the calendar over AT-SPI, for the end-to-end scripts.

  atspi_focus.py watch LOG       appends "role<TAB>name<TAB>description" to LOG for every object
                                 that gains the focus, as a screen reader hears of it; runs until
                                 it is ended
  atspi_focus.py focused         prints the line of the object that has the focus now in the
                                 active window (the innermost one); fails when none has it
  atspi_focus.py describe NAME   prints the description of the showing object named NAME in the
                                 active window; fails when there is none
  atspi_focus.py shows NAME      succeeds when a label of the program reads NAME
"""
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402


def line_of(accessible):
    return "\t".join(
        (accessible.get_role_name() or "", accessible.get_name() or "",
         accessible.get_description() or ""))


def watch(log):
    def on_focus(event):
        if event.detail1 != 1:
            return
        try:
            line = line_of(event.source)
        except Exception:  # the object went meanwhile
            return
        with open(log, "a", encoding="utf-8") as out:
            out.write(line + "\n")

    listener = Atspi.EventListener.new(on_focus)
    listener.register("object:state-changed:focused")
    # The listener is in place: the script may start the program.
    with open(log, "a", encoding="utf-8"):
        pass
    Atspi.event_main()


def descendants(accessible, depth=0):
    if depth > 12:
        return
    for index in range(accessible.get_child_count()):
        child = accessible.get_child_at_index(index)
        if child is None:
            continue
        yield child
        yield from descendants(child, depth + 1)


def windows():
    desktop = Atspi.get_desktop(0)
    for index in range(desktop.get_child_count()):
        application = desktop.get_child_at_index(index)
        if application is None:
            continue
        for window_index in range(application.get_child_count()):
            window = application.get_child_at_index(window_index)
            if window is not None:
                yield window


def focused():
    for window in windows():
        if not window.get_state_set().contains(Atspi.StateType.ACTIVE):
            continue
        inner = None
        for accessible in descendants(window):
            if accessible.get_state_set().contains(Atspi.StateType.FOCUSED):
                inner = accessible
        if inner is not None:
            print(line_of(inner))
            return 0
    return 1


def describe(name):
    for window in windows():
        if not window.get_state_set().contains(Atspi.StateType.ACTIVE):
            continue
        for accessible in descendants(window):
            if accessible.get_name() == name:
                print(accessible.get_description() or "")
                return 0
    return 1


def shows(name):
    for window in windows():
        for accessible in descendants(window):
            if accessible.get_role() == Atspi.Role.LABEL and accessible.get_name() == name:
                return 0
    return 1


def main(arguments):
    command = arguments[1] if len(arguments) > 1 else ""
    if command == "watch" and len(arguments) == 3:
        watch(arguments[2])
        return 0
    if command == "focused":
        return focused()
    if command == "describe" and len(arguments) == 3:
        return describe(arguments[2])
    if command == "shows" and len(arguments) == 3:
        return shows(arguments[2])
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
