#!/usr/bin/env python3
"""Checks what a screen reader reads of the calendar's and the adder's windows (AT-SPI, pyatspi).

    calendar_accessibility_check.py main | side-panel | options | adder PICTURE_NAME
    calendar_accessibility_check.py press APPLICATION WINDOW_TITLE_REGEX BUTTON_NAME
    calendar_accessibility_check.py focus APPLICATION WINDOW_TITLE_REGEX ROLE NAME
    calendar_accessibility_check.py centre APPLICATION WINDOW_TITLE_REGEX ROLE NAME
    calendar_accessibility_check.py announced APPLICATION WINDOW_TITLE_REGEX SPIN_NAME
    calendar_accessibility_check.py message APPLICATION TEXT

Each window check waits until its window is on the accessibility bus in the state it needs,
prints its tree (atspi_tree.py's lines) and then checks it against the tables below:
  - every (role, name) row expected is there (and showing, where the row says so);
  - no focusable object is without a name;
  - no caption of the artwork is a push button of its own (no push button is named like one,
    no two push buttons have names that differ only in letter case);
  - the month grid is a table whose cells are named by full dates.
`press` presses a push button through the accessibility bus, as an assistive tool does; `focus`
gives an object the focus that way; `centre` prints where an object's centre is on the screen;
`announced` steps a spin box up through the bus until a listener hears the picture renamed and
the spin box's new value; `message` checks the message box showing a text.
Exits 1 with the failed checks listed, 0 when all hold.
"""

import re
import sys
import time

import pyatspi

import atspi_tree

MONTHS = ["January", "February", "March", "April", "May", "June", "July", "August",
          "September", "October", "November", "December"]

# Rows are (role, name, expected): the name a string (exact) or a compiled pattern; expected
# SHOWN (there and showing) or THERE (in the tree; Qt reports controls outside the window as
# showing all the same).
SHOWN, THERE = "shown", "there"
ANY_NAME = re.compile(r".+")
MAIN_WINDOW = [
    ("frame", re.compile(r"^ (%s) \d{1,2}, \d{4}$" % "|".join(MONTHS)), SHOWN),
    ("image", ANY_NAME, SHOWN),                   # the picture, named by its title
    ("spin button", "Month", SHOWN),
    ("spin button", "Year", SHOWN),
    ("push button", "Today", SHOWN),
    ("push button", "Options", SHOWN),
    ("push button", "Notes", SHOWN),
    # The side panel lies outside the narrow window, and is read all the same.
    ("tree", "Telephone book", THERE),
    ("list", "Notes", THERE),
    ("push button", "XYZ", THERE),
]
SIDE_PANEL = [
    ("tree", "Telephone book", SHOWN),
    ("table column header", "Name", SHOWN),
    ("table column header", "Number", SHOWN),
    ("table cell", "Anna Smith", SHOWN),          # a row: the name and the number
    ("table cell", "555 1234", SHOWN),
    ("list", "Notes", SHOWN),
    ("list item", "Dentist", SHOWN),
    ("push button", re.compile(r"^Buttons act on: (Telephone book|Notes)$"), SHOWN),
] + [("push button", letter, SHOWN) for letter in "ABCDEFGHIJKLMNOPQRSTUVW"] + [
    ("push button", "XYZ", SHOWN),
    ("push button", "Add", SHOWN),
    ("push button", "Edit", SHOWN),
    ("push button", "Delete", SHOWN),
    ("label", ANY_NAME, SHOWN),                   # the picture's title and information line
    ("link", ANY_NAME, SHOWN),
]
OPTIONS_WINDOW = [
    ("dialog", "Options", SHOWN),
    ("spin button", "Month", SHOWN),
    ("spin button", "Year", SHOWN),
    ("combo box", ANY_NAME, SHOWN),               # named by its text, labelled "Picture"
    ("image", ANY_NAME, SHOWN),                   # the preview, named by the title shown
    ("radio button", "Month", SHOWN),
    ("radio button", "User defined", SHOWN),
    ("radio button", "Day", SHOWN),
    ("push button", re.compile(r"^(Allocate|Clear)$"), SHOWN),
    ("push button", "Add image pack", SHOWN),
    ("push button", "Download image packs", SHOWN),
]
# Controls named through a label (a combo box's name is its text): (role, label).
OPTIONS_LABELS = [("combo box", "Picture")]
ADDER_WINDOW = [
    ("dialog", "Fotavel", SHOWN),
    ("text", "File", SHOWN),
    ("push button", "Choose picture", SHOWN),
    ("text", "Title", SHOWN),
    ("text", "Info", SHOWN),
    ("text", "Hyperlink", SHOWN),
    ("radio button", "Month", SHOWN),
    ("radio button", "User defined", SHOWN),
    ("radio button", "Day", SHOWN),
    ("radio button", "None", SHOWN),
    ("check box", "Locked", SHOWN),
    ("push button", "Add picture", SHOWN),
    ("push button", "Close", SHOWN),
]
# The words the artwork draws above or beside buttons: never a push button's name.
CAPTIONS = {"TODAY", "OPTIONS", "NOTES", "ALLOCATE", "CLEAR", "ADD", "DOWNLOAD",
            "ADD PICTURE", "CLOSE"}
# A cell named by a full date: "Tuesday, March 5, 2024", "March 5, 2024", "5 March 2024".
FULL_DATE = re.compile(r"\b(%s)\b" % "|".join(MONTHS) + r".*\b\d{4}\b|\b\d{4}\b.*\b(%s)\b"
                       % "|".join(MONTHS))


def matches(node, role, name):
    if node.role != role:
        return False
    if isinstance(name, str):
        return node.name == name
    return name.search(node.name) is not None


def check_rows(nodes, rows):
    problems = []
    for role, name, expected in rows:
        found = [node for node in nodes if matches(node, role, name)]
        label = "%s %r" % (role, name if isinstance(name, str) else name.pattern)
        if not found:
            problems.append("missing: " + label)
        elif expected == SHOWN and not any("showing" in node.states for node in found):
            problems.append("not showing: " + label)
    return problems


def check_labels(nodes, labels):
    problems = []
    for role, label in labels:
        if not any(node.role == role and node.labelled_by == label for node in nodes):
            problems.append("no %s labelled %r" % (role, label))
    return problems


def check_names(nodes):
    problems = []
    boxes = [node for node in nodes if node.role == "combo box"]
    for box in boxes:
        if box.labelled_by.strip() == "":
            problems.append("combo box %r without a label" % box.name)
    for node in nodes:
        if "focusable" in node.states and not node.name.strip():
            problems.append("focusable without a name: %s (in %s %r)"
                            % (node.role, node.parent.role if node.parent else "-",
                               node.parent.name if node.parent else ""))
    buttons = [node.name for node in nodes if node.role == "push button"]
    for name in buttons:
        if name.strip().upper() in CAPTIONS and name == name.upper():
            problems.append("caption exposed as a push button: %r" % name)
    folded = {}
    for name in buttons:
        folded.setdefault(name.casefold(), set()).add(name)
    for names in folded.values():
        if len(names) > 1:
            problems.append("push buttons differing only in case: %s" % sorted(names))
    return problems


def check_grid(nodes):
    """The month grid: a table with at least 28 cells named by full dates."""
    for table in (node for node in nodes if node.role == "table"):
        cells = [node for node in nodes
                 if node.role == "table cell" and is_below(node, table)
                 and FULL_DATE.search(node.name)]
        if len(cells) >= 28:
            return []
    return ["no table of cells named by full dates (the month grid)"]


def is_below(node, ancestor):
    while node.parent is not None:
        node = node.parent
        if node is ancestor:
            return True
    return False


def read_window(application, title, ready, seconds=20.0):
    """The window's nodes once ready(nodes) holds; the last reading when it never does."""
    deadline = time.monotonic() + seconds
    nodes = []
    while True:
        windows = atspi_tree.windows(application, title)
        nodes = [node for window in windows for node in atspi_tree.walk(window)]
        if nodes and ready(nodes):
            return nodes
        if time.monotonic() >= deadline:
            return nodes
        time.sleep(0.2)


def report(heading, nodes, problems):
    print("== " + heading)
    for node in nodes:
        print(node.line())
    for problem in problems:
        print("FAIL: " + problem)
    return 1 if problems or not nodes else 0


def has(role, name, state=None):
    def ready(nodes):
        return any(matches(node, role, name) and (state is None or state in node.states)
                   for node in nodes)
    return ready


def check_window(heading, application, title, ready, rows, grid, labels=()):
    nodes = read_window(application, title, ready)
    if not nodes:
        return report(heading, nodes, ["no window %r of %s on the bus" % (title, application)])
    problems = check_rows(nodes, rows) + check_labels(nodes, labels) + check_names(nodes)
    if grid:
        problems += check_grid(nodes)
    return report(heading, nodes, problems)


def press(application, title, name, seconds=20.0):
    deadline = time.monotonic() + seconds
    while True:
        for window in atspi_tree.windows(application, title):
            for node in atspi_tree.walk(window):
                if node.role == "push button" and node.name == name:
                    action = node.accessible.queryAction()
                    for index in range(action.nActions):
                        if action.getName(index) in ("press", "Press", "click"):
                            action.doAction(index)
                            return 0
        if time.monotonic() >= deadline:
            print("FAIL: no push button %r to press in %s" % (name, application))
            return 1
        time.sleep(0.2)


def focus(application, title, role, name, seconds=20.0):
    """Gives the object the keyboard focus through the bus, and waits until it has it."""
    deadline = time.monotonic() + seconds
    while True:
        for window in atspi_tree.windows(application, title):
            for node in atspi_tree.walk(window):
                if node.role == role and node.name == name:
                    if "focused" in node.states:
                        return 0
                    node.accessible.queryComponent().grabFocus()
        if time.monotonic() >= deadline:
            print("FAIL: %s %r never took the focus in %s" % (role, name, application))
            return 1
        time.sleep(0.2)


def centre(application, title, role, name, seconds=20.0):
    """Prints the centre of the object on the screen, "x y", as the window system counts."""
    deadline = time.monotonic() + seconds
    while True:
        for window in atspi_tree.windows(application, title):
            for node in atspi_tree.walk(window):
                if node.role == role and node.name == name:
                    box = node.accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                    print("%d %d" % (box.x + (box.width - 1) // 2, box.y + (box.height - 1) // 2))
                    return 0
        if time.monotonic() >= deadline:
            print("FAIL: no %s %r in %s" % (role, name, application), file=sys.stderr)
            return 1
        time.sleep(0.2)


def announced(application, title, spin, seconds=30.0):
    """Steps the spin box up through the bus until a listener has heard the picture renamed and
    the spin box's new text; prints what it heard."""
    from gi.repository import GLib
    heard = {"picture": [], "spin": []}

    def on_event(event):
        try:
            role, name = event.source.getRoleName(), event.source.name
        except Exception:
            return
        if event.type.startswith("object:property-change:accessible-name") and role == "image":
            heard["picture"].append(name)
        if event.type.startswith("object:text-changed") and role == "spin button" \
                and name == spin:
            heard["spin"].append(event.source.queryText().getText(0, -1))
        if heard["picture"] and heard["spin"]:
            pyatspi.Registry.stop()

    def step():
        # Again each time until both are heard: the program learns of the listener late.
        for window in atspi_tree.windows(application, title):
            for node in atspi_tree.walk(window):
                if node.role == "spin button" and node.name == spin:
                    action = node.accessible.queryAction()
                    for index in range(action.nActions):
                        if action.getName(index).lower() == "increase":
                            action.doAction(index)
                            return True
        return True

    def give_up():
        pyatspi.Registry.stop()
        return False

    pyatspi.Registry.registerEventListener(on_event, "object:property-change:accessible-name",
                                           "object:text-changed")
    GLib.timeout_add(1000, step)
    GLib.timeout_add(int(seconds * 1000), give_up)
    pyatspi.Registry.start()
    print("== heard: picture renamed %s; %s spin box now %s"
          % (heard["picture"], spin, heard["spin"]))
    if not heard["picture"] or not heard["spin"]:
        print("FAIL: the change was not announced")
        return 1
    return 0


def message(application, text, seconds=20.0):
    """Waits for a message box of the application showing the text; checks and prints it."""
    deadline = time.monotonic() + seconds
    while True:
        for window in atspi_tree.windows(application):
            nodes = atspi_tree.walk(window)
            if any(text in node.name for node in nodes if node.role == "label"):
                problems = []
                if nodes[0].role not in ("alert", "dialog"):
                    problems.append("the message box is a %s" % nodes[0].role)
                if not any(node.role == "push button" and "focused" in node.states
                           for node in nodes):
                    problems.append("no button of the message box has the focus")
                return report("message box", nodes, problems + check_names(nodes))
        if time.monotonic() >= deadline:
            print("FAIL: no message box of %s saying %r" % (application, text))
            return 1
        time.sleep(0.2)


def main(argv):
    what = argv[1] if len(argv) > 1 else ""
    calendar_title = r"^ (%s) \d{1,2}, \d{4}$" % "|".join(MONTHS)
    if what == "main":
        return check_window("main window", "Dovrin", calendar_title,
                            has("spin button", "Month", "showing"), MAIN_WINDOW, True)
    if what == "side-panel":
        return check_window("main window with the side panel", "Dovrin", calendar_title,
                            has("list item", "Dentist", "showing"), SIDE_PANEL, True)
    if what == "options":
        return check_window("Options window", "Dovrin", r"^Options$",
                            has("spin button", "Month", "showing"), OPTIONS_WINDOW, True,
                            OPTIONS_LABELS)
    if what == "adder" and len(argv) > 2:
        return check_window("picture adder", "Fotavel", r"^Fotavel$",
                            has("image", argv[2]), ADDER_WINDOW + [("image", argv[2], SHOWN)],
                            False)
    if what == "press" and len(argv) > 4:
        return press(argv[2], argv[3], argv[4])
    if what == "focus" and len(argv) > 5:
        return focus(argv[2], argv[3], argv[4], argv[5])
    if what == "centre" and len(argv) > 5:
        return centre(argv[2], argv[3], argv[4], argv[5])
    if what == "announced" and len(argv) > 4:
        return announced(argv[2], argv[3], argv[4])
    if what == "message" and len(argv) > 3:
        return message(argv[2], argv[3])
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
