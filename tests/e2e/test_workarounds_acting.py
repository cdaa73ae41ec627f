"""The work-around rows that act on this machine's release, as the program names them at start in
its log category varudov.workarounds: the rows a release needs act, the others do not. One table
a release, keyed by the versions the program reports (the running Qt, the installed Orca).

A release not in the table fails the test with the rows it found, to be measured and added."""

import re
import sys

import e2e
from e2e import check, log

# (Qt major.minor, Orca major) → the rows acting there, as measured on that release.
ACTING = {
    # Debian 12: Qt 6.4.2, Orca 43.1.
    ("6.4", "43"): {
        "WaylandPointerFocus", "WaylandFrameSettle", "KeepUnmaximized", "KeyboardBack",
        "WaylandReadSettle", "WaylandModalHint", "KeyboardToModal", "NoCloseWhileBlocked",
        "SpokenAnnouncements", "BoardReadByCell", "BoxTextOnButton", "ActivationAfterPopup",
        "OwnTitleBar", "SharedMemoryBuffers", "FixedSizeIncrement",
    },
    # Debian 13: Qt 6.8.2, Orca 48.1.
    ("6.8", "48"): {
        "WaylandPointerFocus", "KeepUnmaximized", "KeyboardBack", "WaylandReadSettle",
        "KeyboardToModal", "NoCloseWhileBlocked", "BoardReadByCell", "ActivationAfterPopup",
        "OwnTitleBar", "DescriptionUnlikeName", "FixedSizeIncrement",
    },
}

LINE = re.compile(r"Qt (\d+\.\d+)\.\d+ - Orca (\S+)(?: found)? - acting: (.*?) - not acting: (.*)$",
                  re.M)


def names(listed):
    return {re.sub(r" \(.*\)$", "", part.strip()) for part in listed.split(",") if part.strip()}


def test(scratch):
    args = e2e.arguments()

    def body(game, _pictures):
        line = e2e.wait_until(lambda: LINE.search(game.output_text()),
                              "the program's line of varudov.workarounds")
        qt, orca, acting, resting = line.groups()
        orca_major = orca.split(".")[0]
        log(f"Qt {qt}, Orca {orca}: acting {sorted(names(acting))}; not acting: {resting}")
        expected = ACTING.get((qt, orca_major))
        check(expected is not None,
              f"no table of the rows acting with Qt {qt} and Orca {orca}: found acting "
              f"{sorted(names(acting))}")
        found = names(acting)
        check(found == expected,
              f"Qt {qt}, Orca {orca}: acting but not expected {sorted(found - expected)}; "
              f"expected but not acting {sorted(expected - found)}")

    e2e.run_in_session(args, scratch, body,
                       extra_env={"QT_LOGGING_RULES": "varudov.workarounds.info=true",
                                  "VARUDOV_WORKAROUNDS_OFF": ""})


if __name__ == "__main__":
    sys.exit(e2e.main(test))
