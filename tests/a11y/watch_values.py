"""Prints, one a line, the role of every object of a process that announces
a new value over the AT-SPI bus (object:property-change:accessible-value),
for SECONDS seconds or until the file STOP exists: what a screen reader
hears of a progress bar. (The announcement names the object; its value has
to be asked for, and a program busy with a run answers only after it.)

    /usr/bin/python3 watch_values.py PID SECONDS STOP
"""
import json
import os
import sys
import time

import pyatspi
from gi.repository import GLib


def main():
    pid, seconds, stop = int(sys.argv[1]), float(sys.argv[2]), sys.argv[3]
    deadline = time.monotonic() + seconds

    def on_value(event):
        if event.host_application is not None and event.host_application.get_process_id() != pid:
            return
        print(json.dumps(event.source.getRoleName()), flush=True)

    def check_stop():
        if os.path.exists(stop) or time.monotonic() > deadline:
            pyatspi.Registry.stop()
            return False
        return True

    pyatspi.Registry.registerEventListener(on_value, "object:property-change:accessible-value")
    GLib.timeout_add(100, check_stop)
    print("ready", flush=True)
    pyatspi.Registry.start()


if __name__ == "__main__":
    main()
