"""Prints the accessible tree of one process, read over the AT-SPI bus, as
JSON: every node with its role, name, description, states, text, actions,
value and extents (x, y, width, height on the screen).

    /usr/bin/python3 dump_tree.py PID

A fresh process per reading: pyatspi keeps what it has read, and a second
reading in the same process may show states from before.
"""
import json
import sys

import pyatspi

MAX_NODES = 2000


def node(accessible):
    entry = {
        "role": accessible.getRoleName(),
        "name": accessible.name,
        "description": accessible.description,
        "states": sorted(pyatspi.stateToString(s) for s in accessible.getState().getStates()),
        "children": [],
    }
    try:
        text = accessible.queryText()
        entry["text"] = text.getText(0, text.characterCount)
    except NotImplementedError:
        pass
    try:
        action = accessible.queryAction()
        entry["actions"] = [action.getName(i) for i in range(action.nActions)]
    except NotImplementedError:
        pass
    try:
        box = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        entry["extents"] = [box.x, box.y, box.width, box.height]
    except NotImplementedError:
        pass
    try:
        value = accessible.queryValue()
        entry["value"] = [value.currentValue, value.minimumValue, value.maximumValue]
    except NotImplementedError:
        pass
    return entry


def walk(accessible, budget):
    entry = node(accessible)
    for i in range(accessible.childCount):
        if budget[0] <= 0:
            break
        child = accessible.getChildAtIndex(i)
        if child is None:
            continue
        budget[0] -= 1
        entry["children"].append(walk(child, budget))
    return entry


def main():
    pid = int(sys.argv[1])
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        application = desktop.getChildAtIndex(i)
        if application is not None and application.get_process_id() == pid:
            json.dump(walk(application, [MAX_NODES]), sys.stdout)
            return 0
    json.dump(None, sys.stdout)
    return 0


if __name__ == "__main__":
    sys.exit(main())
