"""The built window program on a desktop of the test's own, read the way a
screen reader reads it: a private D-Bus session (the caller runs this inside
dbus-run-session), the AT-SPI bus, a display server, and the program with
its accessibility bridge on. The accessible tree is read over the real bus
with pyatspi, one fresh reader process per reading.

    dbus-run-session -- /usr/bin/python3 desktop_session.py x11 PROGRAM
    dbus-run-session -- /usr/bin/python3 desktop_session.py wayland PROGRAM

x11: Xvfb, keys pressed with xdotool, the clipboard read with xclip.
wayland: weston and Qt's Wayland platform. Weston runs on its X11 back-end
inside Xvfb, so that the keys xdotool presses on weston's window reach the
program as a keyboard's do, the compositor's own key bindings among them.
"""
import json
import os
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
PYTHON = "/usr/bin/python3"  # Debian's, which has pyatspi
MODE = None
PROGRAM = None
WAIT_S = 30  # guards against hangs; nothing is timed

TITLE = "Rhymell - Poetry Generator"
RULE = "=" * 38
PANEL = 32  # the height of weston's panel at the top of its output


def wait_for(what, check, timeout=WAIT_S):
    deadline = time.monotonic() + timeout
    while True:
        result = check()
        if result:
            return result
        if time.monotonic() > deadline:
            raise AssertionError(f"timed out waiting for {what}")
        time.sleep(0.1)


class Desktop:
    """The display server, the AT-SPI bus and the program's environment."""

    def __init__(self, mode):
        self.mode = mode
        self.work = tempfile.mkdtemp(prefix="rhymell-a11y-")
        self.runtime = os.path.join(self.work, "runtime")
        os.mkdir(self.runtime, 0o700)
        self.processes = []
        self.env = dict(os.environ)
        for name in ("DISPLAY", "WAYLAND_DISPLAY", "AT_SPI_BUS_ADDRESS", "QT_QPA_PLATFORM", "QT_SCALE_FACTOR"):
            self.env.pop(name, None)
        self.env["XDG_RUNTIME_DIR"] = self.runtime
        self.env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        self.env["NO_AT_BRIDGE"] = "0"
        self.start_display()
        self.spawn(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])

    def spawn(self, args, **kwargs):
        process = subprocess.Popen(args, env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                   start_new_session=True, **kwargs)
        self.processes.append(process)
        return process

    def start_xvfb(self):
        read_end, write_end = os.pipe()
        self.spawn(["Xvfb", "-displayfd", str(write_end), "-nolisten", "tcp", "-noreset",
                    "-screen", "0", "1024x768x24"], pass_fds=(write_end,))
        os.close(write_end)
        with os.fdopen(read_end) as pipe:
            number = pipe.readline().strip()
        if not number:
            raise RuntimeError("Xvfb did not start")
        self.env["DISPLAY"] = ":" + number

    def weston_window(self):
        """The X window weston draws its output in (it has no WM_NAME for
        xdotool's search)."""
        children = subprocess.run(["xwininfo", "-root", "-children"], env=self.env, capture_output=True, text=True,
                                  timeout=WAIT_S).stdout
        found = re.search(r'^\s*(0x[0-9a-f]+) "Weston Compositor', children, re.MULTILINE)
        return str(int(found.group(1), 16)) if found else None

    def start_display(self):
        self.key_window = None  # keys go to the program's own window
        if self.mode == "x11":
            self.start_xvfb()
            self.env["QT_QPA_PLATFORM"] = "xcb"
        else:
            self.start_xvfb()
            socket = "rhymell-test"
            # No animations: weston's fade-in of its desktop and its zoom of a
            # new window would make the pictures of the screen depend on when
            # they are taken, on a busy machine long after the start.
            config = os.path.join(self.work, "weston.ini")
            with open(config, "w") as ini:
                ini.write("[shell]\nstartup-animation=none\nanimation=none\nclose-animation=none\n"
                          "focus-animation=none\n")
            self.spawn(["weston", "--config=" + config, "--backend=x11-backend.so", "--socket=" + socket,
                        "--idle-time=0", "--width=1024", "--height=768"])
            wait_for("weston's socket", lambda: os.path.exists(os.path.join(self.runtime, socket)))
            self.key_window = wait_for("weston's window", self.weston_window)
            # Weston's window takes the X focus now, before any program
            # starts: weston hands its keyboard focus to nothing while its
            # window loses the X focus, and the X server's focus events of
            # that change, coming after weston activated a program's window,
            # could leave that window without the keyboard for good. Later
            # calls to give weston's window the focus change nothing.
            subprocess.run(["xdotool", "windowfocus", "--sync", self.key_window], env=self.env, check=True,
                           timeout=WAIT_S)
            self.env["WAYLAND_DISPLAY"] = socket
            self.env["QT_QPA_PLATFORM"] = "wayland"

    def screen(self, name, park=True):
        """A picture of weston's output below its panel (whose clock
        changes), with the pointer parked on the panel (unless told not to:
        while a button is held, to drag)."""
        if park:
            subprocess.run(["xdotool", "mousemove", "1020", "4"], env=self.env, check=True, timeout=WAIT_S)
        path = os.path.join(self.work, name + ".png")
        subprocess.run(["import", "-window", "root", "-crop", "1024x%d+0+%d" % (768 - PANEL, PANEL), "+repage", path],
                       env=self.env, check=True, timeout=WAIT_S)
        return path

    def close(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        shutil.rmtree(self.work, ignore_errors=True)


class Program:
    """One run of the window program on the test's desktop."""

    def __init__(self, desktop, path=None, env=None):
        self.desktop = desktop
        self.env = dict(desktop.env, **(env or {}))
        self.process = subprocess.Popen([path or PROGRAM], env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                        start_new_session=True)
        self.window = None
        wait_for("the window in the accessible tree", lambda: self.frame_or_exit())

    def frame_or_exit(self):
        if self.process.poll() is not None:
            raise AssertionError("the program ended with code %d: %s"
                                 % (self.process.returncode, self.process.stderr.read().decode(errors="replace")))
        tree = self.tree()
        return tree is not None and any(n["role"] == "frame" and n["name"] == TITLE for n in nodes(tree))

    def tree(self):
        out = subprocess.run([PYTHON, os.path.join(HERE, "dump_tree.py"), str(self.process.pid)], env=self.env,
                             capture_output=True, text=True, timeout=WAIT_S, check=True).stdout
        return json.loads(out)

    def tree_when(self, condition):
        """The tree, once it meets the condition."""
        return wait_for("the window to show the change", lambda: (lambda t: t if condition(t) else None)(self.tree()))

    def extents(self, role, name):
        """[x, y, width, height] of the node in its window's coordinates."""
        out = subprocess.run([PYTHON, os.path.join(HERE, "extents.py"), str(self.process.pid), role, name],
                             env=self.env, capture_output=True, text=True, timeout=WAIT_S, check=True).stdout
        return json.loads(out)

    def action(self, role, name, action):
        result = subprocess.run([PYTHON, os.path.join(HERE, "do_action.py"), str(self.process.pid), role, name,
                                 action], env=self.env, capture_output=True, text=True, timeout=WAIT_S)
        if result.returncode != 0:
            raise AssertionError(result.stderr.strip())

    def key_window(self):
        if self.window is None:
            self.window = self.desktop.key_window
        if self.window is None:
            self.window = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid",
                                          str(self.process.pid), "--name", "^" + TITLE + "$"], env=self.env,
                                         capture_output=True, text=True, timeout=WAIT_S).stdout.split()[0]
        return self.window

    def ready_for_keys(self):
        """Gives the window the keyboard and waits until the program has
        taken it: the window active and the focus on the page tabs, where it
        is at the start. Keys sent before go to a window that is not active,
        where the window's shortcuts do nothing."""
        subprocess.run(["xdotool", "windowfocus", "--sync", self.key_window()], env=self.env, check=True,
                       timeout=WAIT_S)
        seen = []

        def ready():
            tree = self.tree()
            frame = [n for n in nodes(tree) if n["role"] == "frame" and n["name"] == TITLE]
            seen[:] = [frame[0]["states"] if frame else None, focused(tree)]
            return tree if frame and "active" in frame[0]["states"] and seen[1]["role"] == "page tab list" else None
        try:
            return wait_for("the window ready for keys", ready)
        except AssertionError:
            raise AssertionError("the window did not take the keyboard: its states are %s, the focus is on %s %r"
                                 % (seen[0], seen[1]["role"], seen[1]["name"])) from None

    def press(self, key, what, done):
        """Presses one key and waits for what it does: done(tree) is true.

        With the accessibility bridge on, Qt holds every key back until the
        AT-SPI registry has seen it, and then hands it to the control that
        had the focus when the key came, while the window's shortcuts act at
        once: a key sent before the one before it took effect may go to the
        wrong control, or act before it. Keys are therefore pressed one at a
        time, each once the last one did what it does. A key that does
        nothing is said to be lost, with where the focus is."""
        subprocess.run(["xdotool", "windowfocus", "--sync", self.key_window(), "key", "--clearmodifiers", key],
                       env=self.env, check=True, timeout=WAIT_S)
        seen = []

        def check():
            tree = self.tree()
            seen[:] = [tree]
            return tree if tree is not None and done(tree) else None
        try:
            return wait_for(what, check)
        except AssertionError:
            where = focused(seen[0]) if seen and seen[0] is not None else None
            raise AssertionError("the key %s was lost: %s did not happen; the focus is on %s" % (
                key, what, "nothing" if where is None else "%s %r" % (where["role"], where["name"]))) from None

    def close(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()


def nodes(tree):
    yield tree
    for child in tree["children"]:
        yield from nodes(child)


def find(tree, role, name=None):
    found = [n for n in nodes(tree) if n["role"] == role and (name is None or n["name"] == name)]
    if not found:
        raise AssertionError(f"no {role} named {name!r}; the {role}s are: "
                             + ", ".join(repr(n["name"]) for n in nodes(tree) if n["role"] == role))
    return found[0]


def focused(tree):
    """The control with the keyboard focus (the page tab list, where the
    current tab is focused with it), or a stand-in without role."""
    found = [n for n in nodes(tree) if "focused" in n["states"] and n["role"] != "page tab"]
    return found[-1] if found else {"role": None, "name": None}


# What shows of each page when it is in front.
PAGE_CONTENT = {"About": ("panel", "General Info"), "Generate": ("combo box", None), "Help": ("document frame", "Help")}


def page_shown(name):
    return lambda tree: "showing" in find(tree, *PAGE_CONTENT[name])["states"]


def focus_on(role, name=None):
    return lambda tree: focused(tree)["role"] == role and (name is None or focused(tree)["name"] == name)


def poem_lines(tree):
    return find(tree, "text", "Poem")["text"].split("\n")


def enabled(node):
    return "enabled" in node["states"] and "sensitive" in node["states"]


def type_count(program, count):
    """From the start, the Generate page with the count field holding
    `count`; returns the tree then."""
    program.ready_for_keys()
    program.press("ctrl+Tab", "the Generate page", page_shown("Generate"))
    program.press("Tab", "the focus on the title list", focus_on("combo box"))
    program.press("Tab", "the focus on the count field", focus_on("text", "Count"))
    # The count field takes the focus with its text selected.
    tree = program.press("BackSpace", "the count field emptied", lambda t: find(t, "text", "Count")["text"] == "")
    for typed in range(1, len(count) + 1):
        tree = program.press(count[typed - 1], "the count %s typed" % count[:typed],
                             lambda t: find(t, "text", "Count")["text"] == count[:typed])
    return tree


class WindowOverX11(unittest.TestCase):
    """Names, roles and states as a screen reader meets them, a run by
    keyboard, and the poem text through the text interface."""

    desktop = None

    @classmethod
    def setUpClass(cls):
        cls.desktop = Desktop("x11")

    @classmethod
    def tearDownClass(cls):
        cls.desktop.close()

    def setUp(self):
        self.programs = []

    def tearDown(self):
        for program in self.programs:
            program.close()

    def start(self, path=None, env=None):
        program = Program(self.desktop, path, env)
        self.programs.append(program)
        return program

    def help_text(self, program):
        def loaded():
            help_view = find(program.tree(), "document frame", "Help")
            return help_view if "Rhymell Help" in help_view.get("text", "") else None
        return wait_for("the help document", loaded)

    def test_names_and_roles_at_start(self):
        program = self.start()
        tree = program.tree()
        padded = [n["name"] for n in nodes(tree) if n["name"] != n["name"].strip()]
        self.assertEqual(padded, [], "names with padding")
        # One window; the lines between the tool bar's groups are separators,
        # and the panel around the help document is no window either.
        self.assertEqual([n["name"] for n in nodes(tree) if n["role"] == "frame"], [TITLE])
        self.assertEqual([n["name"] for n in nodes(tree) if n["role"] == "separator"], ["", ""])
        for caption in ("General Info", "Comments", "Poem Title", "Generate Poem"):
            find(tree, "panel", caption)
        for role, name in (("text", "Count"), ("push button", "Count up"), ("push button", "Count down"),
                           ("push button", "Generate"), ("push button", "New"), ("push button", "Exit")):
            self.assertTrue(enabled(find(tree, role, name)), name)
        # The focus is on the page tabs: nothing to copy from.
        self.assertFalse(enabled(find(tree, "push button", "Copy")))
        poem = find(tree, "text", "Poem")
        self.assertEqual(poem["text"].split("\n")[:2], [TITLE, "Version: 1.0.0.4"])
        self.help_text(program)  # a document, not a label
        for caption in (WEBSITE, EMAIL):
            link = find(tree, "link", caption)
            self.assertNotIn("focusable", link["states"], caption + " is a tab stop")
            self.assertIn("Press", link.get("actions", []), caption)

    def test_names_in_german(self):
        program = self.start(env={"LANG": "de_DE.UTF-8", "LANGUAGE": "de", "LC_ALL": "de_DE.UTF-8"})
        tree = program.tree()
        for role, name in (("panel", "Allgemein"), ("text", "Zahl"), ("push button", "Zahl erhöhen"),
                           ("push button", "Zahl verringern"), ("text", "Gedicht"), ("progress bar", "Fortschritt"),
                           ("document frame", "Hilfe")):
            find(tree, role, name)
        # What the poem area holds is the same in every language.
        self.assertEqual(find(tree, "text", "Gedicht")["text"].split("\n")[4], "All Rights Reserved")

    def test_title_list_scrolls_after_the_tree_was_read(self):
        """The tree is read (here, while the program starts) before the
        Generate page was ever shown, which builds the title list's drop-down
        list early; opened later, that list still shows eight of the 21
        titles with a scroll bar beside them."""
        program = self.start()
        find(program.tree(), "combo box")
        program.ready_for_keys()
        program.press("ctrl+Tab", "the Generate page", page_shown("Generate"))
        program.press("Tab", "the focus on the title list", focus_on("combo box"))
        tree = program.press("alt+Down", "the title list open", lambda t: "showing" in find(t, "list")["states"])
        titles = find(tree, "list")
        shown = [item for item in titles["children"] if "showing" in item["states"]]
        self.assertEqual(len(titles["children"]), 21)
        self.assertEqual([item["name"] for item in shown][:1], ["To Rembrandt"])
        self.assertEqual(len(shown), 8)
        # The titles leave room for the scroll bar at the list's right.
        self.assertLessEqual(shown[0]["extents"][2], titles["extents"][2] - 8,
                             f"list {titles['extents']}, first title {shown[0]['extents']}")
        program.press("Escape", "the title list closed", lambda t: "showing" not in find(t, "list")["states"])

    def test_link_action_opens_the_address(self):
        opened = os.path.join(self.desktop.work, "opened")
        browser = os.path.join(self.desktop.work, "browser")
        with open(browser, "w") as script:
            script.write('#!/bin/sh\nprintf "%s\\n" "$@" >> "' + opened + '"\n')
        os.chmod(browser, 0o755)
        program = self.start(env={"BROWSER": browser})
        program.action("link", WEBSITE, "Press")
        wait_for("the web address handed to the browser", lambda: os.path.exists(opened))
        with open(opened) as handed:
            self.assertEqual(handed.read().split(), [WEBSITE])

    def test_run_by_keyboard(self):
        program = self.start()
        stop = os.path.join(self.desktop.work, "stop-watching")
        watcher = subprocess.Popen([PYTHON, os.path.join(HERE, "watch_values.py"), str(program.process.pid),
                                    str(WAIT_S), stop], env=program.env, stdout=subprocess.PIPE)
        try:
            ready = b""
            while not ready.endswith(b"\n"):
                chunk = os.read(watcher.stdout.fileno(), 1)
                self.assertTrue(chunk, "the value watcher ended")
                ready += chunk
            self.assertEqual(ready, b"ready\n")
            tree = type_count(program, "12")
            tree = program.press("ctrl+g", "the run of 12 versions",
                                 lambda t: poem_lines(t)[-1] == "[ 12 ] Poem Version(s) Generated")
            # Read unbuffered, so that select sees every line that is there.
            received = b""
            deadline = time.monotonic() + WAIT_S
            while received.count(b'"progress bar"') < 12 and time.monotonic() < deadline:
                if select.select([watcher.stdout], [], [], 0.5)[0]:
                    chunk = os.read(watcher.stdout.fileno(), 4096)
                    if not chunk:
                        break
                    received += chunk
            announced = [json.loads(line) for line in received.decode().splitlines()]
        finally:
            open(stop, "w").close()
            watcher.communicate(timeout=WAIT_S)
        # The bar announced every step of the run, and shows where it ended.
        self.assertEqual(announced.count("progress bar"), 12, announced)
        self.assertEqual(find(tree, "progress bar")["value"], [12.0, 0.0, 12.0])

        for role, name in (("combo box", None), ("text", "Count"), ("push button", "Count up"),
                           ("push button", "Count down"), ("push button", "Generate")):
            self.assertFalse(enabled(find(tree, role, name)), f"{name or role} is still enabled after a run")
        self.assertTrue(enabled(find(tree, "push button", "New")))
        lines = poem_lines(tree)
        self.assertEqual(lines[:2], [TITLE, "Version: 1.0.0.4"])
        self.assertEqual(lines[6:8], ['"To Rembrandt"', RULE])
        self.assertEqual(lines[-1], "[ 12 ] Poem Version(s) Generated")
        self.assertEqual(len(lines), 6 + 2 + 12 * 6 + 1)

        tree = program.press("ctrl+n", "the poem area emptied by New", lambda t: len(poem_lines(t)) == 6)
        for role, name in (("combo box", None), ("text", "Count"), ("push button", "Generate")):
            self.assertTrue(enabled(find(tree, role, name)), f"{name or role} is not enabled after New")


    def test_folder_name_not_utf8(self):
        folder = os.fsencode(self.desktop.work) + b"/caf\xe9"
        os.makedirs(folder + b"/help")
        shutil.copy(os.fsencode(PROGRAM), folder + b"/rhymell")
        shutil.copy(os.fsencode(os.path.join(os.path.dirname(PROGRAM), "help", "rhymell.html")),
                    folder + b"/help/rhymell.html")
        program = self.start(folder + b"/rhymell")
        find(program.tree(), "label", TITLE)  # the About page, from the record
        self.help_text(program)


class WindowOnWayland(unittest.TestCase):
    """The window in weston through Qt's Wayland platform, driven by keys."""

    def setUp(self):
        self.desktop = Desktop("wayland")
        self.program = None

    def tearDown(self):
        if self.program is not None:
            self.program.close()
        self.desktop.close()

    def frame_when(self, what, condition):
        """The window's extents once they meet the condition; fails at once
        when the program has ended."""
        def check():
            if self.program.process.poll() is not None:
                raise AssertionError("the program ended with code %d: %s" % (
                    self.program.process.returncode, self.program.process.stderr.read().decode(errors="replace")))
            extents = self.program.extents("frame", TITLE)
            return extents if extents and condition(extents) else None
        return wait_for(what, check)

    def test_run_by_keyboard_survives_the_compositors_maximise(self):
        # Keys go through weston to the window; each is pressed once the last
        # one took effect (see Program.press).
        self.program = program = Program(self.desktop)
        type_count(program, "3")
        tree = program.press("ctrl+g", "the run of 3 versions",
                             lambda t: poem_lines(t)[-1] == "[ 3 ] Poem Version(s) Generated")
        lines = poem_lines(tree)
        self.assertEqual(lines[6:8], ['"To Rembrandt"', RULE])
        self.assertEqual(len(lines), 6 + 2 + 3 * 6 + 1)
        bar = self.title_bar_height()
        self.assertEqual(program.extents("frame", TITLE)[2:], [330, 353 + bar])

        # Weston's own binding maximises whatever window has the keyboard.
        # xdg-shell wants the next frame as large as the compositor asks: the
        # window takes that size and shows its layout centred below its
        # title bar.
        program.press("super+shift+m", "the maximised window", lambda t: find(t, "frame", TITLE)["extents"][2] > 330)
        width, height = self.frame_when("the maximised window", lambda e: e[2] > 330)[2:]
        self.assertGreater(height, 353 + bar)
        self.assertEqual(program.extents("push button", "Exit"),
                         [248 + (width - 330) // 2, bar + 320 + (height - bar - 353) // 2, 75, 25])
        self.assertEqual(program.extents("push button", "Close"), [width - bar, 0, bar, bar],
                         "the title bar spans the maximised window")
        self.assertEqual(poem_lines(program.tree()), lines)

        program.press("super+shift+m", "the window at its own size again",
                      lambda t: find(t, "frame", TITLE)["extents"][2:] == [330, 353 + bar])
        self.frame_when("the window at its own size again", lambda e: e[2:] == [330, 353 + bar])
        self.assertEqual(program.extents("push button", "Exit"), [248, 320 + bar, 75, 25])
        self.assertEqual(poem_lines(program.tree()), lines)
        self.assertIsNone(program.process.poll(), "the program ended")

    def title_bar_height(self):
        """The height of the window's own title bar: how far its layout
        starts below the window's top."""
        bar = self.program.extents("push button", "Exit")[1] - 320
        self.assertGreater(bar, 0, "no title bar above the layout")
        return bar

    def test_title_bar_has_no_maximise_button(self):
        """Qt 6.4's own title bar on weston always has a maximise button; the
        window draws its own bar instead, with minimise and close only, and
        nothing else around it."""
        # Weston's shell draws its background a moment after the compositor
        # starts: wait for a picture with the pattern, that a second one
        # repeats.
        def background():
            first, second = self.desktop.screen("empty"), self.desktop.screen("empty-again")
            colours = subprocess.run(["identify", "-format", "%k", first], capture_output=True, text=True,
                                     timeout=WAIT_S, check=True).stdout
            same = subprocess.run(["compare", "-metric", "AE", first, second, "null:"], capture_output=True,
                                  timeout=WAIT_S).returncode == 0
            return first if int(colours) > 2 and same else None
        empty = wait_for("weston's background", background)
        self.program = program = Program(self.desktop)
        tree = program.tree_when(lambda t: any(n["role"] == "frame" and n["name"] == TITLE and "active" in n["states"]
                                               for n in nodes(t)))
        bar = self.title_bar_height()
        in_bar = [n["name"] for n in nodes(tree)
                  if n["role"] == "push button" and "showing" in n["states"] and n["extents"][1] < bar]
        self.assertEqual(in_bar, ["Minimise", "Close"])
        for button in in_bar:
            self.assertNotIn("focusable", find(tree, "push button", button)["states"], button + " is a tab stop")
            # A tool tip is announced as the description: there is none.
            self.assertEqual(find(tree, "push button", button)["description"], "", button + " has a tool tip")

        # What weston shows of the program is the window alone: no frame of
        # Qt's around it, which would add 3 pixels at the sides and bottom
        # and its own 30-pixel title bar on top.
        seen = []

        def on_screen(park=True):
            shown = subprocess.run(["convert", empty, self.desktop.screen("window", park), "-compose", "difference",
                                    "-composite", "-fuzz", "2%", "-format", "%@", "info:"], capture_output=True,
                                   text=True, timeout=WAIT_S, check=True).stdout
            width, height, x, y = map(int, re.match(r"(\d+)x(\d+)\+(\d+)\+(\d+)", shown).groups())
            seen[:] = [width, height, x, y + PANEL]
            return (x, y + PANEL) if seen[:2] == [330, 353 + bar] else None
        try:
            x, y = wait_for("the window alone on the screen", on_screen)
        except AssertionError:
            self.fail(f"weston shows the window {seen[0]}x{seen[1]} large, not {330}x{353 + bar}")

        # The bar moves the window as a title bar does: the compositor moves
        # it while the button is held, keeping the pointer where it took the
        # window. The drag goes towards the middle of the screen, where the
        # whole window stays in sight. The compositor moves the window only
        # once the program has asked it to (on the press), which on a busy
        # machine may come after the pointer moved on: the pointer first
        # nudges back and forth by a pixel until the window follows it, and
        # then goes as far as puts the window where it should be.
        dx, dy = (40 if x < 512 - 165 else -40), (30 if y < 384 - 187 else -30)
        grip = [x + 100, y + bar // 2]

        def pointer(px, py):
            subprocess.run(["xdotool", "mousemove", str(px), str(py)], env=self.desktop.env, check=True,
                           timeout=WAIT_S)
        pointer(*grip)
        subprocess.run(["xdotool", "mousedown", "1"], env=self.desktop.env, check=True, timeout=WAIT_S)
        nudge = [0]  # the pointer's offset from the grip

        # A press that reaches weston before the window has the pointer is
        # the compositor's own and starts no move: the button is then let go
        # and pressed again, until the window follows.
        tries = [0]

        def following():
            nudge[0] = 1 - nudge[0]
            pointer(grip[0] + nudge[0], grip[1])
            now = on_screen(park=False)
            if now is not None and now != (x, y):
                return now
            tries[0] += 1
            if tries[0] % 10 == 0:
                for action in ("mouseup", "mousedown"):
                    subprocess.run(["xdotool", action, "1"], env=self.desktop.env, check=True, timeout=WAIT_S)
            return None
        try:
            moved = wait_for("the window following the pointer", following)
        except AssertionError:
            subprocess.run(["xdotool", "mouseup", "1"], env=self.desktop.env, check=True, timeout=WAIT_S)
            self.fail("the press on the title bar started no move: the window stayed at %s while the pointer "
                      "held it, after %d presses" % ([x, y], 1 + tries[0] // 10))
        # Where the window is with the pointer held still: the same in two
        # pictures in a row (a picture may show the frame before the last
        # nudge).
        last = [moved]

        def still():
            now = on_screen(park=False)
            same = now is not None and now == last[0]
            last[0] = now
            return now if same else None
        moved = wait_for("the window held still", still)
        pointer(grip[0] + nudge[0] + (x + dx - moved[0]), grip[1] + (y + dy - moved[1]))
        subprocess.run(["xdotool", "mouseup", "1"], env=self.desktop.env, check=True, timeout=WAIT_S)
        try:
            wait_for("the window in its new place", lambda: on_screen() == (x + dx, y + dy))
        except AssertionError:
            self.fail(f"the window ({seen[0]}x{seen[1]}) is at {seen[2:]} after a drag by {[dx, dy]} from {[x, y]}")
        x, y = x + dx, y + dy

        # A double click on a title bar maximises elsewhere: this one keeps
        # the window's size, place and page. (Should weston maximise it after
        # all, the click on Close below, which weston handles after the
        # double click, would miss the button.)
        subprocess.run(["xdotool", "mousemove", str(x + 165), str(y + bar // 2), "click", "--repeat", "2", "1"],
                       env=self.desktop.env, check=True, timeout=WAIT_S)
        self.assertEqual(on_screen(), (x, y))
        self.assertEqual(program.extents("frame", TITLE)[2:], [330, 353 + bar])
        self.assertEqual(poem_lines(program.tree()), poem_lines(tree))

        # The close button is where it is drawn, and ends the program as a
        # close should.
        subprocess.run(["xdotool", "mousemove", str(x + 330 - bar // 2), str(y + bar // 2), "click", "1"],
                       env=self.desktop.env, check=True, timeout=WAIT_S)
        self.assertEqual(program.process.wait(WAIT_S), 0, program.process.stderr.read().decode(errors="replace"))


if __name__ == "__main__":
    MODE, PROGRAM, WEBSITE, EMAIL = sys.argv[1:5]
    PROGRAM = os.path.abspath(PROGRAM)
    suite = unittest.TestLoader().loadTestsFromTestCase(WindowOverX11 if MODE == "x11" else WindowOnWayland)
    result = unittest.TextTestRunner(verbosity=2).run(suite)
    sys.exit(0 if result.wasSuccessful() else 1)
