"""Runs an action of the first node of a process whose role and name match,
over the AT-SPI bus, as a screen reader does when its user follows a link or
presses a button.

    /usr/bin/python3 do_action.py PID ROLE NAME ACTION
"""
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
    pid, role, name, action_name = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4]
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        application = desktop.getChildAtIndex(i)
        if application is None or application.get_process_id() != pid:
            continue
        target = find(application, role, name)
        if target is None:
            sys.exit(f"no {role} named {name!r}")
        action = target.queryAction()
        for index in range(action.nActions):
            if action.getName(index) == action_name:
                sys.exit(0 if action.doAction(index) else f"{action_name} of {name!r} failed")
        sys.exit(f"{role} {name!r} has no action {action_name!r}")
    sys.exit(f"no application with process id {pid}")


if __name__ == "__main__":
    main()
