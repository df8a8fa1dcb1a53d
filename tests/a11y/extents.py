"""Prints where one node of a process lies, read over the AT-SPI bus, in the
coordinates of its window, as JSON [x, y, width, height]; null when no node
matches. The window itself is the node with the role "frame".

    /usr/bin/python3 extents.py PID ROLE NAME
"""
import json
import sys

import pyatspi


def find(accessible, role, name):
    if accessible.getRoleName() == role and accessible.name == name:
        return accessible
    for i in range(accessible.childCount):
        child = accessible.getChildAtIndex(i)
        found = find(child, role, name) if child is not None else None
        if found is not None:
            return found
    return None


def main():
    pid, role, name = int(sys.argv[1]), sys.argv[2], sys.argv[3]
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        application = desktop.getChildAtIndex(i)
        if application is None or application.get_process_id() != pid:
            continue
        target = find(application, role, name)
        if target is not None:
            box = target.queryComponent().getExtents(pyatspi.WINDOW_COORDS)
            json.dump([box.x, box.y, box.width, box.height], sys.stdout)
            return 0
    json.dump(None, sys.stdout)
    return 0


if __name__ == "__main__":
    sys.exit(main())
