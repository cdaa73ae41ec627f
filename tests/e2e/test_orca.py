"""A whole game played the way a blind player plays it: with Orca 43 (Debian's `orca`) running,
keys only, and Orca's own "left click" (KP_Divide in its desktop layout clicks the centre of the
focused object) to dig. What the player learns is what Orca spoke, read from its debug file.

The game: Level "Vorwitziger" (5 digs), Spiel -> Quinsel verstecken, arrow keys to a cell,
KP_Divide to dig, until the end box; then four clicks after the end (five boxes opened by a
click on the board in all), Hilfe -> Info with its links and the author window, Hilfe -> Regeln,
and Spiel -> Beenden answered No. Checked, each as a point of its own, all reported together at
the end:

- after each dig, within 2 s and without a further key: the cell's new content ("Maulwurf" or
  "Truhe"), panel 0's distance list exactly as the game shows it, and the digs left as the title
  shows them;
- Up and Down speak one cell, the one moved to; coming back to the board from a box speaks the
  current cell only;
- the end box and every other box opened by a click on the board are spoken with their text,
  and so is the box of Beenden;
- after hiding, the first arrow key reaches the board (cell 0,0) without a Tab; a level's menu
  item tells its digs, and the new title after choosing a level is spoken;
- no reading of a cell says it is grayed (the board is enabled from the hiding on);
- a window opened from the menu or from a link speaks nothing of the old focus (the board's
  cell, the link) as it opens;
- the information window speaks its title, name and version as it opens; Enter and Escape there
  open and close nothing; Tab reaches the credit line and Enter on it opens the author window,
  which speaks its picture; the rules window speaks its heading;
- nothing Orca speaks before the end gives away a chest not yet dug;
- Orca's "Could not find current location" after a click: counted, expected none.

Orca runs with its default settings (tests/e2e/orca.py says what the session sets around it).

The chests' places are not known to the test while it plays (the program has no way to fix
them, and the test adds none): it learns them from the board at the end, where every chest
shows (found, or shown after the loss), and checks the spoken distance lists and the leaks
against them then.

Output: the transcript (each key, then what Orca spoke for it, one line a key) and the figures
(results spoken unasked n of n, boxes read with text n of n, false failure messages n), on
stdout and as transcript.txt and figures.txt in the artifacts folder, with Orca's debug file.

By hand, against any build of the program (the test takes turns with other Orca tests on the
machine through a lock file; VARUDOV_E2E_KEEP=1 keeps the scratch folder with all logs):

    /usr/bin/python3 -B tests/e2e/test_orca.py --program BUILD/app/VarudovAdure \\
        [--artifacts DIR]
"""

import math
import os
import re
import sys
import time

import e2e
import orca
from e2e import TestFailure, check, log

LEVEL_DIGS = 5  # "&Vorwitziger", the last item of the Level menu
# The program runs with LC_ALL=C.UTF-8 (orca.OrcaSession): distances with a decimal point.
SEPARATOR = "."

RESULT_WITHIN = 2.0  # seconds from the dig's key to the spoken results
SPEECH_WITHIN = 3.0  # seconds for what a window or box speaks as it opens

CELL = re.compile(r"Spalte (\d+), Zeile (\d+)")
# A cell as Orca speaks it: its name up to the next cell or the end.
CELL_MENTION = re.compile(r"Spalte (\d+), Zeile (\d+):?\s*(.*?)\s*(?=Spalte \d+, Zeile \d+|$)",
                          re.S)
# Orca's word for an object without the sensitive state, in English and German.
INSENSITIVE = re.compile(r"\b(grayed|ausgegraut)\b", re.I)
FAILURE_MESSAGE = re.compile(r"Could not find current location|"
                             r"Aktuelle Position konnte nicht gefunden werden")


def judged_by_unmoved_pointer(utterance, clicks, within=3.0):
    """Whether a failure message follows, within `within` seconds, a click of Orca's that
    Orca's log calls a possible failure because the pointer had not moved."""
    spoken = time.localtime(utterance.when)
    said = spoken.tm_hour * 3600 + spoken.tm_min * 60 + spoken.tm_sec + utterance.when % 1
    for stamp, _, _, unmoved in clicks:
        hours, minutes, seconds = stamp.split(":")
        clicked = int(hours) * 3600 + int(minutes) * 60 + float(seconds)
        if unmoved and 0 <= said - clicked <= within:
            return True
    return False


def normal(text):
    """Runs of blanks as one, no blanks at the ends: what a voice makes of a text."""
    return " ".join(text.split())


def distance_list(cell, hidden, separator):
    """Panel 0 after a dig at `cell`, with the chests in `hidden` still hidden."""
    text = " Entfernungen: "
    for i in range(10):
        for j in range(10):
            if (i, j) in hidden:
                d = math.sqrt((i - cell[0]) ** 2 + (j - cell[1]) ** 2)
                text += f"({d:.2f})".replace(".", separator) + "  "
    return text


def digs_left_text(left):
    return f"{left} Versuch" + ("" if left == 1 else "e")


def without_other_cells(text, cell):
    """The text with every other cell's name and content left out: a word read in the same
    breath for another cell does not count for this one."""
    def keep_own(match):
        return match.group(0) if (int(match.group(1)), int(match.group(2))) == cell else ""
    return CELL_MENTION.sub(keep_own, text)


class Step:
    """One key and what Orca spoke for it."""

    def __init__(self, key, sent, mark):
        self.key = key
        self.sent = sent  # time.time() just before the key went out
        self.mark = mark
        self.utterances = []

    def spoken(self, within=None):
        return [u for u in self.utterances if within is None or u.when - self.sent <= within]

    def text(self, within=None):
        return " | ".join(u.text for u in self.spoken(within) if not u.echo)

    def cells(self):
        """The distinct cells named in what was spoken, in order: [(col, row)]."""
        seen = []
        for u in self.utterances:
            for match in CELL.finditer(u.text):
                cell = (int(match.group(1)), int(match.group(2)))
                if cell not in seen:
                    seen.append(cell)
        return seen

    def line(self):
        said = " | ".join(f"{u.text!r} (+{u.when - self.sent:.2f} s)" for u in self.utterances)
        return f"{self.key} → {said or '(nothing)'}"


class Points:
    """The checked points, each passed or failed with what was seen."""

    def __init__(self):
        self.results = []

    def add(self, name, passed, detail=""):
        self.results.append((name, bool(passed), detail))
        log(f"{'ok  ' if passed else 'FAIL'} {name}" + (f": {detail}" if detail else ""))
        return passed

    def failed(self):
        return [r for r in self.results if not r[1]]


class Player:
    def __init__(self, session, game):
        self.s = session
        self.game = game
        self.speech = session.speech
        self.steps = []
        self.points = Points()
        self.position = None  # the board's current cell as far as the keys moved it
        self.digs = []  # [(cell, look, step)]
        self.board_boxes = []  # [(what, expected texts, step, read with text)]
        self.vertical = []  # [(move, one cell spoken, detail)]
        self.end_mark = None  # the first utterance after the end box

    # -- keys

    def press(self, key, chord=None, settle=0.8, timeout=8.0, expect=None, within=5.0):
        """Sends a key (with a held modifier for a chord); waits for an utterance matching
        `expect` when one is given (Orca may be slow to take a key), then until Orca has been
        quiet for `settle` seconds; returns the step."""
        step = Step(f"{chord}+{key}" if chord else key, time.time(), self.speech.mark())
        self.steps.append(step)
        if chord:
            self.s.chord(chord, key)
        else:
            self.s.key(key)
        if expect is not None:
            self.speech.wait_for(expect, step.mark, within)
        step.utterances = self.speech.quiet(step.mark, settle, timeout)
        return step

    def settle(self, step, seconds=0.8, timeout=8.0):
        step.utterances = self.speech.quiet(step.mark, seconds, timeout)
        return step

    def wait_speech(self, step, pattern, timeout):
        """Waits for an utterance since the step's key that matches; keeps the step's
        utterances up to date; returns the utterance or None."""
        found = self.speech.wait_for(pattern, step.mark, timeout)
        self.settle(step, 0.5)
        return found

    def open_menu(self, access_key):
        """Alt and the menu's access key; a second try when the menu does not open."""
        for attempt in range(2):
            step = self.press(access_key, chord="alt")
            if self._menu_opens():
                return step
            log(f"the menu of Alt+{access_key} did not open (try {attempt + 1})")
        raise TestFailure(f"Alt+{access_key} (Alt held 0.15 s) opened no menu with Orca running")

    def _menu_opens(self, timeout=3.0):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            if self.game._menu_open():
                return True
            time.sleep(e2e.POLL)
        return False

    # -- the game

    def choose_level(self):
        step = self.open_menu("l")
        first = step.text()
        self.points.add("a level's menu item tells its digs (Anfänger: 10)",
                        re.search(r"Anfänger.*\b10\b", first, re.S), f"spoken {first!r}")
        step = self.press("Up")  # the menu wraps to its last item
        last = step.text()
        self.points.add(f"a level's menu item tells its digs (Vorwitziger: {LEVEL_DIGS})",
                        re.search(rf"Vorwitziger.*\b{LEVEL_DIGS}\b", last, re.S),
                        f"spoken {last!r}")
        check("Vorwitziger" in last, f"Up in the Level menu did not reach Vorwitziger: {last!r}")
        step = self.press("Return", settle=0.3)
        self.game.wait_title(e2e.level_title(LEVEL_DIGS))
        said = self.wait_speech(step, rf"\b{LEVEL_DIGS} Versuche\b", RESULT_WITHIN + 1)
        self.points.add("the title after choosing a level is spoken",
                        said is not None and said.when - step.sent <= RESULT_WITHIN,
                        f"spoken {step.text()!r}")

    def hide(self):
        self.open_menu("s")
        step = self.press("q", settle=0.3)
        self.game.wait_title(e2e.TITLE)
        self.settle(step, 1.0)
        self.points.add("after hiding no cell is current until the first arrow key (none "
                        "spoken)", not step.cells(), f"spoken {step.text()!r}")

    def first_move(self):
        """The first arrow key after hiding; Tab first when it does not reach the board."""
        step = self.press("Right", expect=CELL, within=3.0)
        cells = step.cells()
        reached = bool(cells) and cells[0] == (0, 0)
        self.points.add("the board has the focus after hiding: the first arrow reads cell 0,0",
                        reached, f"spoken {step.text()!r}")
        if not reached:
            self.press("Tab")
            step = self.press("Right", expect=CELL)
            cells = step.cells()
            check(cells and cells[0] == (0, 0),
                  f"after Tab and Right Orca did not read cell 0,0: {step.text()!r}")
        self.position = (0, 0)

    def move_to(self, target):
        col, row = self.position
        while row != target[1]:
            key = "Down" if target[1] > row else "Up"
            row += 1 if key == "Down" else -1
            step = self.press(key, settle=0.6, expect=rf"Spalte {col}, Zeile {row}\b")
            cells = step.cells()
            self.vertical.append((f"{key} to ({col},{row})", cells == [(col, row)],
                                  f"{len(cells)} cells spoken: {step.text()[:120]!r}"))
        while col != target[0]:
            key = "Right" if target[0] > col else "Left"
            col += 1 if key == "Right" else -1
            step = self.press(key, settle=0.6, expect=rf"Spalte {col}, Zeile {row}\b")
            cells = step.cells()
            check((col, row) in cells,
                  f"{key} to ({col},{row}): Orca read {step.text()!r}, not that cell; "
                  "the test lost its place on the board")
        self.position = (col, row)

    def dig(self, pictures):
        cell = self.position
        left = LEVEL_DIGS - len(self.digs) - 1
        step = self.press("KP_Divide", settle=0.1, timeout=0.5)
        try:
            self.game.wait_title(e2e.digs_left_title(left))
        except TestFailure as failure:
            raise TestFailure(f"Orca's left click (KP_Divide) on cell {cell} did not dig: "
                              f"{failure}; Orca spoke {step.text()!r}") from None
        look, _ = self.game.wait_cell_look(*cell, pictures, ("Maulwurf", "Truhe"))
        # Whatever comes within the window, then quiet.
        remaining = step.sent + RESULT_WITHIN + 0.3 - time.time()
        if remaining > 0:
            time.sleep(remaining)
        self.settle(step, 0.8)
        self.digs.append((cell, look, step))
        log(f"dig {len(self.digs)} at {cell}: {look}; Orca: {step.text()!r}")
        return look, left

    def end_box(self, won):
        dig_step = self.digs[-1][2]
        if won:
            texts = ["Du bist ein guter Quinseljäger!",
                     f"Du brauchtest nur {len(self.digs)} Versuche!"]
        else:
            texts = ["Du bist ein VERSAGER!"]
        box = self.game.wait_box("Information")
        self.read_box("the end box", texts, dig_step)
        step = self.answer_box(box, "Return")
        self.end_mark = step.mark

    def read_box(self, what, texts, step):
        """Whether Orca spoke the box's texts within SPEECH_WITHIN of the key that opened it."""
        end = step.sent + SPEECH_WITHIN
        while True:
            self.settle(step, 0.3, 1.0)
            spoken = normal(" ".join(u.text for u in step.spoken(SPEECH_WITHIN)))
            ok = all(normal(t) in spoken for t in texts)
            if ok or time.time() > end:
                break
        self.board_boxes.append((what, texts, step, ok))
        self.points.add(f"{what} is spoken with its text {texts}", ok,
                        f"spoken {step.text(SPEECH_WITHIN)!r}")
        return ok

    def answer_box(self, box, key):
        col, row = self.position
        step = self.press(key, settle=0.1, timeout=0.5)
        self.game.wait_box_gone(box)
        self.speech.wait_for(rf"Spalte {col}, Zeile {row}\b", step.mark, SPEECH_WITHIN)
        self.settle(step, 1.0)
        cells = step.cells()
        self.points.add(f"back on the board after box {len(self.board_boxes)} "
                        f"{box['name']!r} ({key}): the current cell {self.position} only",
                        cells == [self.position],
                        f"{len(cells)} cells spoken: {step.text()[:160]!r}")
        return step

    def click_after_end(self, answer):
        step = self.press("KP_Divide", settle=0.1, timeout=0.5)
        box = self.game.wait_box("Fehler")
        self.read_box(f"the box of click {len(self.board_boxes)} after the end",
                      ["Das Spiel ist schon zu Ende!"], step)
        self.answer_box(box, answer)

    def window_opens(self, what, caption, texts, step, old_focus=CELL):
        """Waits for the program's window with this caption; whether Orca spoke the texts
        within SPEECH_WITHIN of the key that opened it, and nothing of what had the focus before
        (`old_focus`: the board's cell), before or after the window's own words (two points)."""
        window = self.game.wait_box(caption)
        end = step.sent + SPEECH_WITHIN
        while True:
            self.settle(step, 0.3, 1.0)
            spoken = normal(" ".join(u.text for u in step.spoken(SPEECH_WITHIN)))
            missing = [t for t in texts if normal(t) not in spoken]
            if not missing or time.time() > end:
                break
        self.points.add(f"{what} speaks {texts} as it opens", not missing,
                        (f"missing {missing}; " if missing else "") +
                        f"spoken {step.text(SPEECH_WITHIN)!r}")
        said = [u.text for u in step.spoken(SPEECH_WITHIN) if not u.echo]
        old = [text for text in said if re.search(old_focus, text)]
        self.points.add(f"{what}: nothing of the old focus is spoken as it opens", not old,
                        f"of the old focus: {old}")
        return window

    def close_window(self, window):
        self.press("F4", chord="alt", settle=1.0)
        self.game.wait_box_gone(window)

    def open_windows(self):
        return [w["name"] for w in self.game.dialogs()]

    def info_window(self):
        self.open_menu("h")
        step = self.press("i", settle=0.3)
        info = self.window_opens("the information window", "Über das Programm",
                                 ["Über das Programm", "Varudovadure", "Version 3.1.4"], step)
        for key in ("Return", "Escape"):
            step = self.press(key, settle=1.5)
            time.sleep(0.5)
            windows = self.open_windows()
            self.points.add(f"{key} in the information window opens and closes nothing",
                            windows == ["Über das Programm"] and "Der Autor" not in step.text(),
                            f"windows then {windows}; spoken {step.text()!r}")
            author = [w for w in self.game.dialogs() if w["name"] == "Der Autor"]
            if author:
                self.close_window(author[0])
            if not any(w["id"] == info["id"] for w in self.game.dialogs()):
                self.open_menu("h")  # closed by the key: open it again for the links
                self.press("i", settle=1.0)
                info = self.game.wait_box("Über das Programm")
        # Tab reaches the credit line, a link; Enter on it opens the author window. The other
        # two links would hand their addresses to the desktop: the test does not press them.
        credit = None
        for _ in range(4):
            step = self.press("Tab", expect=r"link", within=2.0)
            if re.search(r"©.*link", step.text()):
                credit = step
                break
        self.points.add("Tab in the information window reaches the credit line, a link",
                        credit is not None,
                        f"Tab spoke {[s.text() for s in self.steps[-4:]]}")
        if credit is not None:
            step = self.press("Return", settle=0.3)
            try:
                author = self.window_opens("the author window", "Der Autor",
                                           ["Der Autor", "Altmeister"], step, old_focus="©")
            except TestFailure as failure:
                self.points.add("Enter on the credit line reached by Tab opens the author "
                                "window", False, str(failure))
            else:
                self.close_window(author)
        self.close_window(info)

    def rules_window(self):
        self.open_menu("h")
        step = self.press("r", settle=0.3)
        rules = self.window_opens("the rules window", "Regeln", ["Regeln", "Spielregeln"], step)
        self.close_window(rules)

    def menu_box(self):
        """Spiel -> Beenden asks first; Escape answers No and the game goes on."""
        self.open_menu("s")
        step = self.press("b", settle=0.3)
        box = self.window_opens("the box of Spiel -> Beenden", "Bestätigung",
                                ["Willst du das Programm beenden?"], step)
        self.press("Escape", settle=1.0)
        self.game.wait_box_gone(box)
        self.game.check_running()

    # -- what is checked from the transcript once the chests' places are known

    def check_results(self, chests, separator):
        found = set()
        unasked = 0
        for number, (cell, look, step) in enumerate(self.digs, 1):
            if look == "Truhe":
                found.add(cell)
            hidden = chests - found
            panel = distance_list(cell, hidden, separator)
            left = LEVEL_DIGS - number
            checks = {
                f"the cell word {look!r}": lambda texts: re.search(
                    rf"\b{look}\b", " ".join(without_other_cells(t, cell) for t in texts)),
                f"the distance list {normal(panel)!r}":
                    lambda texts: normal(panel) in normal(" ".join(texts)),
                f"the digs left {digs_left_text(left)!r}": lambda texts: re.search(
                    rf"\b{digs_left_text(left)}\b(?!e)", normal(" ".join(texts))),
            }
            # When each part was first complete, in what came since the key.
            said = [u for u in step.utterances if not u.echo]
            heard = {}
            for count in range(1, len(said) + 1):
                texts = [u.text for u in said[:count]]
                for name, test in checks.items():
                    if name not in heard and test(texts):
                        heard[name] = said[count - 1].when - step.sent
            missing = [name for name in checks
                       if name not in heard or heard[name] > RESULT_WITHIN]
            late = {name: f"{heard[name]:.2f} s" for name in missing if name in heard}
            unasked += not missing
            if missing:
                detail = (f"missing {'; '.join(missing)}" + (f" (late: {late})" if late else "") +
                          f"; spoken {step.text()!r}")
            else:
                detail = f"all spoken after {max(heard.values()):.2f} s"
            self.points.add(f"dig {number} at {cell}: its results are spoken within "
                            f"{RESULT_WITHIN:.0f} s", not missing, detail)
        return unasked

    def check_no_leak(self, chests, end_mark):
        """Before the end: no 'Truhe' but for a chest already dug, and a hidden chest's cell
        reads like any undug cell."""
        dug_chests = set()
        dig_marks = [(step.mark, cell) for cell, look, step in self.digs if look == "Truhe"]
        utterances = self.speech.since(0)[:end_mark]
        undug_reads = set()
        leaks = []
        for index, u in enumerate(utterances):
            dug_chests = {cell for mark, cell in dig_marks if mark <= index}
            for match in CELL_MENTION.finditer(u.text):
                cell = (int(match.group(1)), int(match.group(2)))
                content = match.group(3).rstrip(". ")
                if cell in chests and cell not in dug_chests:
                    if "Truhe" in content:
                        leaks.append(f"hidden chest {cell} read as {u.text!r}")
                    undug_reads.add(("chest", content))
                elif cell not in {c for c, _, _ in self.digs}:
                    undug_reads.add(("plain", content))
            if re.search(r"\bTruhe\b", CELL_MENTION.sub("", u.text)) and not dug_chests:
                leaks.append(f"'Truhe' spoken before any chest was found: {u.text!r}")
        chest_reads = {c for kind, c in undug_reads if kind == "chest"}
        plain_reads = {c for kind, c in undug_reads if kind == "plain"}
        odd = chest_reads - plain_reads
        if odd:
            leaks.append(f"hidden chests read as {sorted(odd)}, undug cells as "
                         f"{sorted(plain_reads)}")
        self.points.add("nothing spoken before the end tells a chest not yet dug", not leaks,
                        "; ".join(leaks[:5]))


def chest_places(game, pictures, digs):
    """Every chest shows once the game has ended: found ones, and after a loss the others."""
    def all_shown():
        looks = game.board_looks(game.x.screenshot(), pictures)
        chests = {cell for cell, look in looks.items() if look == "Truhe"}
        return chests if len(chests) == 4 else None

    return e2e.wait_until(all_shown, "the four chests to show after the end")


def write_artifacts(args, player, figures):
    lines = [f"# {orca.version()}, {player.game.program}, {time.strftime('%Y-%m-%d %H:%M:%S')}; "
             "each key, then what Orca spoke, seconds after the key"]
    lines += [step.line() for step in player.steps]
    log("transcript (key → what Orca spoke, seconds after the key):\n  " + "\n  ".join(lines))
    log("figures:\n  " + "\n  ".join(figures))
    if args.artifacts:
        with open(os.path.join(args.artifacts, "transcript.txt"), "w") as out:
            out.write("\n".join(lines) + "\n")
        with open(os.path.join(args.artifacts, "figures.txt"), "w") as out:
            out.write("\n".join(figures) + "\n")
            for name, passed, detail in player.points.results:
                out.write(f"{'ok  ' if passed else 'FAIL'} {name}" +
                          (f": {detail}" if detail else "") + "\n")
        log(f"transcript and figures in {args.artifacts}")


def play(args, session, game, pictures, start):
    """`start` is the step of the program's start, which holds what Orca spoke until now."""
    player = Player(session, game)
    player.steps.append(start)
    player.settle(start, 1.0)
    unasked = None
    try:
        player.choose_level()
        player.hide()
        player.first_move()
        found = 0
        for target in e2e.DIG_ORDER:
            player.move_to(target)
            look, left = player.dig(pictures)
            found += look == "Truhe"
            if left == 0 or found == 4:
                player.end_box(found == 4)
                break
        check(player.end_mark is not None, "the game did not end")
        chests = chest_places(game, pictures, player.digs)
        log(f"the chests were at {sorted(chests)}")
        # With the end box, five boxes opened by a click on the board.
        for answer in ("Return", "Escape", "Return", "Escape"):
            player.click_after_end(answer)
        player.info_window()
        player.rules_window()
        player.menu_box()

        unasked = player.check_results(chests, SEPARATOR)
        player.check_no_leak(chests, player.end_mark)
    finally:
        everything = session.speech.since(start.mark)
        clicks = orca.synthesized_clicks(session.debug_file)
        slow = [c for c in clicks if c[2] is not None and c[2] > 0.5]
        failures = [u for u in session.speech.since(0) if FAILURE_MESSAGE.search(u.text)]
        orcas_own = [u for u in failures if judged_by_unmoved_pointer(u, clicks)]
        key_errors = game.output_text().count("QSpiApplication::keyEventError")
        vertical_ok = [v for v in player.vertical if v[1]]
        bad_vertical = [f"{move}: {detail}" for move, ok, detail in player.vertical if not ok]
        player.points.add("every vertical move speaks one cell, the one moved to",
                          player.vertical and not bad_vertical,
                          f"{len(bad_vertical)} of {len(player.vertical)} did not; " +
                          "; ".join(bad_vertical[:3]))
        # Each click of Orca's here dug its cell (play() checks every dig), so each failure
        # message is a false one. It is Orca's own when Orca itself logged, just before, that it
        # found the pointer unmoved: it looks for the registry's pointer move before the
        # registry has made it. Any other would come from the program.
        others = [u for u in failures if u not in orcas_own]
        player.points.add("no false failure message other than Orca's own unmoved-pointer "
                          "judgement", not others,
                          f"{len(others)} of {len(failures)}: " +
                          "; ".join(repr(u.text) for u in others))
        # The board is enabled from the hiding on: no cell of it reads as unavailable.
        grayed = [u.text for u in everything
                  if CELL.search(u.text) and INSENSITIVE.search(u.text)]
        player.points.add("no cell of the board is read as grayed", not grayed,
                          f"{len(grayed)} readings: {grayed[:3]}")
        boxes_read = sum(1 for b in player.board_boxes if b[3])
        figures = [
            f"results spoken unasked: {'?' if unasked is None else unasked} of "
            f"{len(player.digs)} digs",
            f"boxes opened by a click on the board read with their text: {boxes_read} of "
            f"{len(player.board_boxes)}",
            f"false failure messages (Could not find current location): {len(failures)}, "
            f"of them after Orca found the pointer unmoved: {len(orcas_own)}",
            f"vertical moves that spoke one cell: {len(vertical_ok)} of {len(player.vertical)}",
            f"Orca's clicks: {len(clicks)}; called a possible failure (pointer not moved) by "
            f"Orca: {sum(1 for c in clicks if c[3])}; the registry took over 0.5 s to answer: "
            f"{len(slow)} (" + ", ".join(f"{c[2]:.2f} s" for c in slow) + ")",
            f"utterances: {len(everything)}; keys: {len(player.steps) - 1}",
            f"the program's QSpiApplication::keyEventError lines: {key_errors}",
        ]
        write_artifacts(args, player, figures)
    failed = player.points.failed()
    check(not failed, f"{len(failed)} of {len(player.points.results)} points failed:\n  " +
          "\n  ".join(f"{name}: {detail}" for name, _, detail in failed))


def test(scratch):
    args = e2e.arguments()
    check(args.program and os.path.exists(args.program),
          f"--program names no program: {args.program!r}")
    session = orca.OrcaSession(scratch, args.artifacts)
    with e2e.Run(session, args.artifacts) as run:
        session.start()
        workdir = e2e.scratch_workdir(scratch, args.program)
        pictures = e2e.load_pictures(os.path.dirname(args.program))
        start = Step("(the program starts)", time.time(), session.speech.mark())
        game = run.add(e2e.Game(session.x, args.program, workdir, session.env).start())
        game.wait_main_window()
        play(args, session, game, pictures, start)


if __name__ == "__main__":
    sys.exit(e2e.main(test))
