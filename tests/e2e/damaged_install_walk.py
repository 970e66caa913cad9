#!/usr/bin/env python3
"""The damaged-installation walk: every picture, sound and level file of the
game, deleted, cut in half and replaced with random bytes, while the real
game walks its screens under X.

A damaged file must give the kit's message box (which the walk reads from
the game's own report on stderr and dismisses with Return) and the game goes
on, or the game goes on silently without that sound; a missing pointer
picture ends the game with 0 after its box. Never a crash, a hang, a
sanitizer report (leaks included) or more memory than MEMORY_BOUND.

Screens read their files each time they are entered, so most cases share a
game that is kept running: a file is damaged, the screens that read it are
entered (and the others walked), and the file is put back. The files read
once at start-up need a game of their own: they are damaged together, one
kind of damage per game, and that game walks the opening logo, the main menu
and every mode. Three lanes run side by side, each on an Xvfb of its own.
Every wait is for a condition (a file read, a box, the game's pointer drawn,
the process gone), bounded in time.

    damaged_install_walk.py <install dir> <scratch dir> <screenshot dir> [lane,...]
"""

import concurrent.futures
import ctypes
import os
import random
import re
import select
import shutil
import signal
import struct
import subprocess
import sys
import threading
import time

DAMAGES = ("deleted", "halved", "random")

# Files read when a screen is entered, in the order they are read.
MAIN_MENU_FILES = ("snd/Main.ogg", "gfx/back.jpg", "gfx/PTK.tga", "gfx/menu.jpg")
MODE_SELECT_FILES = ("snd/Select.ogg", "gfx/select.jpg")
PLAYING_FILES = ("snd/theme.ogg", "gfx/play2.tga")
# Read once at start-up (the opening logo's picture is read by its screen,
# which is entered only then).
START_UP_PICTURES = ("gfx/logo.jpg", "gfx/font2.jpg", "gfx/font.tga")
EFFECTS = ("snd/click.ogg", "snd/over.ogg", "snd/spin.ogg", "snd/Clear.ogg", "snd/Swirl.ogg",
           "snd/Pop.wav", "snd/Set.wav", "snd/Move.wav", "snd/Levelup.ogg")
POINTERS = ("gfx/pointer.tga", "gfx/Pointer2.tga", "gfx/Pointer_s.tga")
LEVELS = tuple("gfx/level0%d.dat" % n for n in range(1, 11))
MUSIC = ("snd/Main.ogg", "snd/Select.ogg", "snd/theme.ogg")

# The kit's message texts.
NOT_FOUND = "file not found or out of memory"
FORMAT = "Non supported Format"
NOT_OGG = "error could not detect ogg file"
LEVEL_UNREADABLE = "could not read this puzzle level:"  # the reason follows on a line of its own

# Peak resident memory of the game (sanitizer build included); it needs
# about 400 MB.
MEMORY_BOUND = 1024 * 1024 * 1024

# Logical points of the buttons (the game is windowed, 640 x 480), each
# chosen so that nothing of the next screen lies under it: a button that
# changes the screen is held down until the next screen has been entered.
START = (205, 318)  # left of the mode-select buttons below it
BACK_STRIP = (100, 450)
MODES = {"time attack": (400, 84), "top score": (400, 200), "puzzle": (400, 320)}  # over the board next
RESTART = (70, 357)
QUIT_TO_MENU = (70, 387)
ROW_4_RIGHT = (575, 239)
# Where the pointer rests between clicks: over no button on any screen, so
# the normal pointer is drawn there.
REST = (20, 20)
POINTER_SAMPLE = (5, 10)  # an opaque pixel of pointer.tga

LSAN_SUPPRESSIONS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lsan.supp")

EMPTY_LEVEL = "".join("1\n" if i % 9 == 8 else "1 " for i in range(81))


class WalkFailure(Exception):
    pass


def log(lane, message):
    print("[walk %s %s] %s" % (time.strftime("%H:%M:%S"), lane, message), file=sys.stderr, flush=True)


def run(args, env, seconds=10, check=True):
    """Runs a helper program, bounded in time; its standard output."""
    try:
        done = subprocess.run(args, env=env, capture_output=True, text=True, timeout=seconds)
    except subprocess.TimeoutExpired:
        raise WalkFailure("%s took over %d s" % (" ".join(args), seconds))
    if check and done.returncode != 0:
        raise WalkFailure("%s failed: %s" % (" ".join(args), done.stderr.strip()))
    return done.stdout


def xdo(env, *args, check=True):
    """An xdotool command. One that a busy X server leaves waiting is tried
    again, up to three times, before it counts as a failure."""
    for attempt in range(3):
        try:
            return run(["xdotool"] + list(args), env, 20, check)
        except WalkFailure as failure:
            if "took over" not in str(failure) or attempt == 2:
                raise
            print("[walk] %s; trying again" % failure, file=sys.stderr, flush=True)
    return ""


def pixel(command, env, x, y):
    """The colour (r, g, b) of one pixel of what an ImageMagick command
    reads (a picture file turned upright, or a window)."""
    text = run(command + ["-crop", "1x1+%d+%d" % (x, y), "-depth", "8", "txt:-"], env, 15)
    match = re.search(r"^0,0: \((\d+),(\d+),(\d+)", text, re.M)
    if not match:
        raise WalkFailure("no pixel in %r" % text)
    return tuple(int(v) for v in match.groups())


def near(a, b, tolerance=24):
    return all(abs(p - q) <= tolerance for p, q in zip(a, b))


class Display:
    """A private Xvfb, so lanes never meet."""

    def __init__(self, scratch):
        read_end, write_end = os.pipe()
        # -noreset: by default an X server resets itself each time its last
        # client leaves, and a game that connects during the reset is dropped
        # and finds no display. The walk starts games one after another, with
        # its window polls coming and going, so it kept hitting that window.
        self.process = subprocess.Popen(
            ["Xvfb", "-noreset", "-displayfd", str(write_end), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=open(os.path.join(scratch, "xvfb.log"), "w"),
            start_new_session=True)
        os.close(write_end)
        # The number comes as a line; the pipe stays open until it is whole,
        # since the server fails when it cannot finish writing it.
        line = b""
        deadline = time.monotonic() + 30
        while not line.endswith(b"\n") and time.monotonic() < deadline:
            ready, _, _ = select.select([read_end], [], [], max(0.0, deadline - time.monotonic()))
            chunk = os.read(read_end, 32) if ready else b""
            if not chunk:
                break
            line += chunk
        os.close(read_end)
        number = line.decode().strip() if line.endswith(b"\n") else ""
        if not number:
            self.close()
            raise WalkFailure("Xvfb did not start")
        self.env = dict(os.environ, DISPLAY=":" + number, SDL_AUDIODRIVER="dummy")
        # The leak checker stays on; what Mesa, SDL and X keep for the life
        # of the process is suppressed.
        self.env.setdefault("LSAN_OPTIONS", "suppressions=%s:print_suppressions=0" % LSAN_SUPPRESSIONS)

    def close(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()

    def message_boxes(self):
        """The kit's message boxes on the screen: (window id, caption). Their
        captions are the paths of the files they are about."""
        # A window that goes while the tree is read fails the reading: the
        # next look finds the rest.
        try:
            tree = run(["xwininfo", "-root", "-tree"], self.env, check=False)
        except WalkFailure:
            return []
        return [(m.group(1), m.group(2)) for m in re.finditer(r'^\s+(0x[0-9a-f]+) "([^"]*)":', tree, re.M)
                if "/gfx/" in m.group(2) or "/snd/" in m.group(2)]


class FileWatch:
    """The files of gfx/ and snd/ the game has read whole (closed after
    reading), through inotify."""

    IN_CLOSE_NOWRITE = 0x10

    def __init__(self, install):
        self.libc = ctypes.CDLL("libc.so.6", use_errno=True)
        self.fd = self.libc.inotify_init1(os.O_NONBLOCK | os.O_CLOEXEC)
        if self.fd < 0:
            raise WalkFailure("no inotify")
        self.folders = {}
        for folder in ("gfx", "snd"):
            path = os.path.join(install, folder).encode()
            watch = self.libc.inotify_add_watch(self.fd, path, self.IN_CLOSE_NOWRITE)
            if watch < 0:
                raise WalkFailure("cannot watch %s" % path)
            self.folders[watch] = folder
        self.read = []

    def close(self):
        os.close(self.fd)

    def poll(self):
        try:
            data = os.read(self.fd, 65536)
        except BlockingIOError:
            return
        at = 0
        while at < len(data):
            watch, _mask, _cookie, length = struct.unpack_from("iIII", data, at)
            name = data[at + 16:at + 16 + length].rstrip(b"\0").decode(errors="replace")
            self.read.append(self.folders.get(watch, "?") + "/" + name)
            at += 16 + length

    def mark(self):
        self.poll()
        return len(self.read)

    def read_since(self, mark, name):
        self.poll()
        return name in self.read[mark:]


class Game:
    """One run of the real game in an installation, driven through X."""

    def __init__(self, lane, install, display, scratch):
        self.lane = lane
        self.install = install
        self.display = display
        self.env = dict(display.env)
        self.log_path = os.path.join(scratch, "game-%d.log" % time.monotonic_ns())
        self.log_file = open(self.log_path, "w")
        self.process = subprocess.Popen([os.path.join(install, "game")], cwd=scratch, env=self.env,
                                        stdout=self.log_file, stderr=subprocess.STDOUT, start_new_session=True)
        self.window = None
        self.boxes = []  # captions of the boxes dismissed, in order
        self.peak_memory = 0

    def kill(self):
        """Ends the game and whatever it started (a message box runs in a
        child process of its own)."""
        if self.process.poll() is None:
            os.killpg(self.process.pid, signal.SIGKILL)
            self.process.wait(10)
        self.log_file.close()

    def output(self):
        with open(self.log_path, errors="replace") as f:
            return f.read()

    def service(self):
        """What every wait does meanwhile: dismiss message boxes, watch the
        memory, notice a game that ended."""
        for window, caption in self.display.message_boxes():
            xdo(self.env, "key", "--window", window, "Return", check=False)
            deadline = time.monotonic() + 10
            while any(w == window for w, _ in self.display.message_boxes()):
                if time.monotonic() > deadline:
                    raise WalkFailure("the message box about %s does not go" % caption)
                time.sleep(0.05)
            self.boxes.append(caption)
            log(self.lane, "message box about %s dismissed" % os.path.relpath(caption, self.install))
        try:
            with open("/proc/%d/status" % self.process.pid) as status:
                match = re.search(r"^VmHWM:\s+(\d+) kB", status.read(), re.M)
            if match:
                self.peak_memory = max(self.peak_memory, int(match.group(1)) * 1024)
        except OSError:
            pass
        if self.peak_memory > MEMORY_BOUND:
            raise WalkFailure("the game uses %d MB" % (self.peak_memory >> 20))

    def running(self):
        return self.process.poll() is None

    def wait(self, seconds, what, condition):
        if not self.waited(seconds, what, condition):
            raise WalkFailure("no %s within %d s" % (what, seconds))

    def waited(self, seconds, what, condition):
        """Whether the condition came true within the time."""
        deadline = time.monotonic() + seconds
        while True:
            self.service()
            if condition():
                return True
            if not self.running():
                raise WalkFailure("the game ended (code %s) while waiting for %s:\n%s"
                                  % (self.process.returncode, what, self.output()[-3000:]))
            if time.monotonic() > deadline:
                return False
            time.sleep(0.1)

    def wait_window(self):
        def found():
            ids = xdo(self.env, "search", "--onlyvisible", "--pid", str(self.process.pid), check=False).split()
            if ids:
                self.window = ids[0]
            return bool(ids)
        self.wait(60, "game window", found)

    def move(self, point):
        xdo(self.env, "mousemove", "--window", self.window, str(point[0]), str(point[1]))

    def click(self, point):
        """A left click held for half a second (the game polls the button
        once a frame, and a frame can take a while on a busy machine), then
        the pointer back at rest."""
        self.press(point)
        time.sleep(0.5)
        self.release()

    def press(self, point):
        self.move(point)
        time.sleep(0.05)
        xdo(self.env, "mousedown", "1")

    def release(self):
        xdo(self.env, "mouseup", "1")
        self.move(REST)

    def pointer_drawn(self, pointer_colour):
        """The game draws its pointer at rest: its main loop is running (no
        transition, no load, no message box)."""
        if any(True for _ in self.display.message_boxes()):
            return False
        try:
            shown = pixel(["import", "-window", self.window], self.env, REST[0] + POINTER_SAMPLE[0],
                          REST[1] + POINTER_SAMPLE[1])
        except WalkFailure:
            return False
        return near(shown, pointer_colour)

    def screenshot(self, path):
        try:
            run(["import", "-window", self.window, path], self.env, 15, check=False)
        except WalkFailure as failure:
            log(self.lane, "no screenshot %s: %s" % (os.path.basename(path), failure))

    def finish(self):
        """Escape, held until the game has gone, which must be with 0 (the
        leak checker included)."""
        xdo(self.env, "windowfocus", self.window, check=False)
        xdo(self.env, "keydown", "Escape")
        try:
            self.wait_gone(60)
        finally:
            xdo(self.env, "keyup", "Escape", check=False)
        if self.process.returncode != 0:
            raise WalkFailure("the game ended with %s:\n%s" % (self.process.returncode, self.output()[-4000:]))

    def wait_gone(self, seconds):
        deadline = time.monotonic() + seconds
        while self.running():
            self.service()
            if time.monotonic() > deadline:
                raise WalkFailure("the game did not end within %d s" % seconds)
            time.sleep(0.1)
        self.log_file.flush()

    def reported(self):
        """The message texts the kit reported, by caption: "caption: text"
        lines of its output, and the next line with them when the text
        ends with a colon (a reason on a line of its own)."""
        texts = {}
        lines = self.output().splitlines()
        for at, line in enumerate(lines):
            if line.startswith(self.install) and ": " in line:
                caption, text = line.split(": ", 1)
                if text.endswith(":") and at + 1 < len(lines):
                    text += "\n" + lines[at + 1]
                texts.setdefault(caption, []).append(text)
        return texts


class Lane:
    """One Xvfb, one installation of its own, and the games run on them."""

    def __init__(self, name, build, scratch, shots):
        self.name = name
        self.scratch = os.path.join(scratch, name)
        self.shots = shots
        self.pristine = os.path.join(self.scratch, "pristine")
        self.install = os.path.join(self.scratch, "install")
        os.makedirs(self.scratch)
        for folder in ("gfx", "snd"):
            shutil.copytree(os.path.join(build, folder), os.path.join(self.pristine, folder))
            shutil.copytree(os.path.join(build, folder), os.path.join(self.install, folder))
        shutil.copy2(os.path.join(build, "game"), os.path.join(self.install, "game"))
        # Windowed, offline.
        with open(os.path.join(self.install, "prefs"), "wb") as prefs:
            prefs.write(struct.pack("<ii", 1, 0))
        self.display = Display(self.scratch)
        self.pointer_colour = pixel(["convert", os.path.join(self.pristine, "gfx/pointer.tga"), "-auto-orient"],
                                    self.display.env, *POINTER_SAMPLE)
        self.watch = FileWatch(self.install)
        self.game = None
        self.cases = 0

    def close(self):
        if self.game:
            self.game.kill()
        self.watch.close()
        self.display.close()

    def path(self, name):
        return os.path.join(self.install, name)

    # Damage and repair.
    def damage(self, name, kind):
        path = self.path(name)
        if kind == "deleted":
            os.remove(path)
        elif kind == "halved":
            os.truncate(path, os.path.getsize(path) // 2)
        else:
            size = os.path.getsize(path)
            noise = random.Random("%s %s" % (name, kind))
            with open(path, "wb") as f:
                f.write(bytes(noise.getrandbits(8) for _ in range(size)))

    def last_level_reached(self, mark, boxes_from):
        """The level the game stays on: the last level file it read or
        refused, once none has been read for a third of a second (an empty
        level is cleared at once and the next one read)."""
        def levels_read():
            self.watch.poll()
            return [level_index(n) for n in self.watch.read[mark:] if level_index(n) is not None]

        seen = {"count": -1, "since": time.monotonic()}

        def quiet():
            count = len(levels_read())
            if count != seen["count"]:
                seen["count"], seen["since"] = count, time.monotonic()
            return time.monotonic() - seen["since"] > 0.3

        self.game.wait(10, "the puzzle levels to settle", quiet)
        refused = [level_index(c) for c in self.game.boxes[boxes_from:] if level_index(c) is not None]
        return max(levels_read() + refused)

    def restore(self, name):
        shutil.copy2(os.path.join(self.pristine, name), self.path(name))

    def write(self, name, text):
        with open(self.path(name), "w") as f:
            f.write(text)

    # Games.
    def start_game(self):
        self.start_mark = self.watch.mark()
        self.game = Game(self.name, self.install, self.display, self.scratch)
        self.game.wait_window()
        return self.game

    def settle(self):
        self.game.move(REST)
        self.game.wait(60, "pointer drawn by the main loop", lambda: self.game.pointer_drawn(self.pointer_colour))

    def enter(self, point, files, what):
        """Presses the button at point and holds it until the game has entered
        the screen that reads `files`: the last of them read, or its message
        box seen. A press held that long is seen however slow the frames."""
        log(self.name, "-> %s" % what)
        mark = self.watch.mark()
        boxes = len(self.game.boxes)
        last = self.path(files[-1])
        # Held until the game has acted on it, however slow its frames.
        self.game.press(point)
        try:
            self.game.wait(60, what,
                           lambda: self.watch.read_since(mark, files[-1]) or last in self.game.boxes[boxes:])
        finally:
            self.game.release()

    def to_main_menu_from_start(self):
        self.game.wait(90, "main menu after the opening logo",
                       lambda: self.watch.read_since(self.start_mark, MAIN_MENU_FILES[-1])
                       or self.path(MAIN_MENU_FILES[-1]) in self.game.boxes)

    def play_mode(self, mode, extra_clicks=()):
        """Main menu -> mode select -> the mode's playing screen -> main menu."""
        self.enter(START, MODE_SELECT_FILES, "mode select")
        files = PLAYING_FILES + (("gfx/level01.dat",) if mode == "puzzle" else ())
        self.enter(MODES[mode], files, mode)
        for point in extra_clicks:
            self.settle()
            self.game.click(point)
        self.enter(QUIT_TO_MENU, MAIN_MENU_FILES, "main menu from %s" % mode)

    # Checks.
    def check_boxes(self, case, boxes, expected, allowed_texts, required):
        """Every box of the case is about the damaged files and says one of
        the allowed texts (as the kit reported it); `required`: at least one
        box about each file in expected."""
        texts = self.game.reported()
        for caption in boxes:
            name = os.path.relpath(caption, self.install)
            if name not in expected:
                raise WalkFailure("%s: a message box about %s" % (case, name))
            said = texts.get(caption, [])
            if not any(t.split("\n")[0] in allowed_texts for t in said):
                raise WalkFailure("%s: the box about %s said %s" % (case, name, said))
            # Lines that fit a screen (a quoted word is cut at 40 characters)
            # and show as they are.
            for line in (line for t in said for line in t.split("\n")):
                if len(line) > 100 or not line.isprintable() or not line.isascii():
                    raise WalkFailure("%s: the message line %r about %s" % (case, line, name))
        if required:
            missing = [n for n in expected if self.path(n) not in boxes]
            if missing:
                raise WalkFailure("%s: no message box about %s" % (case, ", ".join(missing)))
        self.cases += 1


def picture_texts(kind):
    return (NOT_FOUND,) if kind == "deleted" else (FORMAT,)


def screen_file_policy(name, kind):
    """(allowed texts, box required) for one damaged file read by a screen."""
    if name in MUSIC:
        # A missing music file stays silent; one that is not Ogg Vorbis
        # gets the box. Half a file may still play.
        return ((), False) if kind == "deleted" else ((NOT_OGG,), kind == "random")
    return picture_texts(kind), True


def walk_menu_files(lane):
    """Main-menu and mode-select files, each damaged each way: a round trip
    main menu -> mode select -> main menu reads them all."""
    game = lane.start_game()
    lane.to_main_menu_from_start()
    for name in MAIN_MENU_FILES + MODE_SELECT_FILES:
        for kind in DAMAGES:
            case = "%s %s" % (name, kind)
            lane.damage(name, kind)
            boxes = len(game.boxes)
            lane.enter(START, MODE_SELECT_FILES, "mode select (%s)" % case)
            lane.enter(BACK_STRIP, MAIN_MENU_FILES, "main menu (%s)" % case)
            # The last file read may still be refused: the main loop runs
            # again only after its box.
            lane.settle()
            lane.restore(name)
            lane.check_boxes(case, game.boxes[boxes:], (name,), *screen_file_policy(name, kind))
            log(lane.name, "%s: walked" % case)
    # One more round trip with every file whole: no box at all.
    boxes = len(game.boxes)
    lane.enter(START, MODE_SELECT_FILES, "mode select")
    lane.settle()
    game.screenshot(os.path.join(lane.shots, "mode_select_restored.png"))
    lane.enter(BACK_STRIP, MAIN_MENU_FILES, "main menu")
    lane.settle()
    lane.check_boxes("whole files", game.boxes[boxes:], (), (), False)
    game.finish()


def walk_playing_file(lane, name):
    """A file of the playing screen, each damaged each way, through all
    three modes."""
    game = lane.start_game()
    lane.to_main_menu_from_start()
    for kind in DAMAGES:
        case = "%s %s" % (name, kind)
        lane.damage(name, kind)
        boxes = len(game.boxes)
        for mode in MODES:
            lane.play_mode(mode)
        lane.settle()
        lane.restore(name)
        lane.check_boxes(case, game.boxes[boxes:], (name,), *screen_file_policy(name, kind))
        log(lane.name, "%s: walked through every mode" % case)
    game.finish()


def level_index(name):
    match = re.search(r"level0(\d+)\.dat$", name)
    return int(match.group(1)) - 1 if match else None


def walk_levels(lane):
    """Each level file damaged each way. The levels before it are made empty,
    and an empty board is cleared at once, so restart (or choosing the puzzle
    mode again) leads straight to the damaged level."""
    game = lane.start_game()
    lane.to_main_menu_from_start()
    current = None  # index of the level the game is on; None outside the puzzle
    for index, name in enumerate(LEVELS):
        # Half of a shipped level is mostly an empty board, cleared at once:
        # the game goes on to the next level, where the next case starts.
        for kind in ("deleted", "random", "halved"):
            case = "%s %s" % (name, kind)
            for before in LEVELS[:index]:
                lane.write(before, EMPTY_LEVEL)
            lane.damage(name, kind)
            mark = lane.watch.mark()
            boxes = len(game.boxes)
            path = lane.path(name)

            def level_read():
                # A damaged level (but a cut one) is refused once it is read:
                # its box is the sign.
                if kind == "halved":
                    return lane.watch.read_since(mark, name)
                return path in game.boxes[boxes:]

            if current is not None and current <= index:
                # Restart waits for the button's release; pressing it again
                # only restarts again, so a press a slow frame missed is
                # simply repeated.
                for _attempt in range(6):
                    game.click(RESTART)
                    if game.waited(10, "level %d read (%s)" % (index + 1, case), level_read):
                        break
            else:
                # Past this level (half a level can be an empty board,
                # cleared at once): the puzzle mode starts again at level 1.
                if current is not None:
                    lane.enter(QUIT_TO_MENU, MAIN_MENU_FILES, "main menu")
                lane.enter(START, MODE_SELECT_FILES, "mode select")
                lane.enter(MODES["puzzle"], PLAYING_FILES + (name,), "puzzle")
            game.wait(60, "level %d read (%s)" % (index + 1, case), level_read)
            current = lane.last_level_reached(mark, boxes)
            # A cut at any byte still leaves numbers and spacing.
            allowed = (LEVEL_UNREADABLE,) if kind != "halved" else ()
            lane.check_boxes(case, game.boxes[boxes:], (name,) if kind != "halved" else (), allowed,
                             kind != "halved")
            lane.restore(name)
            log(lane.name, "%s: walked" % case)
    # Half of the tenth level is an empty board too: the closing "WELL DONE"
    # screen waits for Space.
    game.screenshot(os.path.join(lane.shots, "puzzle_after_levels.png"))
    xdo(game.env, "windowfocus", game.window, check=False)
    xdo(game.env, "keydown", "space")
    try:
        lane.settle()
    finally:
        xdo(game.env, "keyup", "space", check=False)
    for name in LEVELS:
        lane.restore(name)
    lane.enter(QUIT_TO_MENU, MAIN_MENU_FILES, "main menu")
    game.finish()


def walk_start_up_files(lane, kind):
    """The files read once at start-up, all damaged the same way, and a
    walk through the opening logo, the main menu and every mode, with the
    clicks that play the effects (slide, restart, a cleared level)."""
    damaged = START_UP_PICTURES + EFFECTS
    for name in damaged:
        lane.damage(name, kind)
    # An empty first level is cleared at once: the level-up sound plays.
    lane.write(LEVELS[0], EMPTY_LEVEL)
    game = lane.start_game()
    lane.to_main_menu_from_start()
    # A spin would hold off the panel's buttons until it is over; leaving the
    # playing screen plays the spin's sound anyway.
    lane.play_mode("time attack", (ROW_4_RIGHT, RESTART))
    lane.play_mode("top score", (ROW_4_RIGHT,))
    lane.enter(START, MODE_SELECT_FILES, "mode select")
    lane.enter(MODES["puzzle"], PLAYING_FILES + (LEVELS[1],), "puzzle, its second level")
    game.screenshot(os.path.join(lane.shots, "start_up_files_%s.png" % kind))
    lane.enter(QUIT_TO_MENU, MAIN_MENU_FILES, "main menu")
    game.finish()
    # Effects stay silent without a box; the pictures each get theirs.
    lane.check_boxes("start-up files %s" % kind, game.boxes, START_UP_PICTURES, picture_texts(kind), True)
    for name in damaged + (LEVELS[0],):
        lane.restore(name)
    log(lane.name, "start-up files %s: walked through every mode" % kind)


def walk_pointers(lane):
    """A pointer picture that cannot be loaded ends the game with 0, after
    its box, before any frame."""
    for name in POINTERS:
        for kind in DAMAGES:
            case = "%s %s" % (name, kind)
            lane.damage(name, kind)
            game = Game(lane.name, lane.install, lane.display, lane.scratch)
            lane.game = game
            game.wait_gone(60)
            if game.process.returncode != 0:
                raise WalkFailure("%s: the game ended with %s:\n%s"
                                  % (case, game.process.returncode, game.output()[-4000:]))
            lane.check_boxes(case, game.boxes, (name,), picture_texts(kind), True)
            lane.restore(name)
            log(lane.name, "%s: message box, then the game ended with 0" % case)


def run_lane(name, build, scratch, shots, walks):
    lane = None
    started = time.monotonic()
    try:
        lane = Lane(name, build, scratch, shots)
        for walk in walks:
            walk(lane)
        log(name, "%d cases in %.0f s, peak memory %d MB" % (lane.cases, time.monotonic() - started,
                                                               (lane.game.peak_memory if lane.game else 0) >> 20))
        return None
    except Exception as failure:  # noqa: BLE001 - every failure of a lane is reported
        if lane and lane.game and lane.game.window:
            lane.game.screenshot(os.path.join(shots, "failure_%s.png" % name))
        return "%s: %s" % (name, failure)
    finally:
        if lane:
            lane.close()
            # The games' and the X server's own reports, beside the screenshots.
            for entry in os.listdir(lane.scratch):
                if entry.endswith(".log"):
                    shutil.copy(os.path.join(lane.scratch, entry), os.path.join(shots, "%s-%s" % (name, entry)))


def main():
    build, scratch, shots = sys.argv[1:4]
    lanes = {
        "menus": [walk_menu_files, lambda lane: walk_playing_file(lane, "gfx/play2.tga")],
        "levels": [lambda lane: walk_playing_file(lane, "snd/theme.ogg"), walk_levels],
        "start-up": [lambda lane, kind=kind: walk_start_up_files(lane, kind) for kind in DAMAGES] + [walk_pointers],
    }
    # A fourth argument names the lanes to run (by hand, while working on one).
    if len(sys.argv) > 4:
        lanes = {name: walks for name, walks in lanes.items() if name in sys.argv[4].split(",")}
    with concurrent.futures.ThreadPoolExecutor(len(lanes)) as pool:
        results = [pool.submit(run_lane, name, build, scratch, shots, walks) for name, walks in lanes.items()]
        failures = [r.result() for r in results if r.result()]
    for failure in failures:
        print("FAIL " + failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
