"""orca.SpeechLog on lines taken from real debug files of Orca 43 (Debian 12) and Orca 48
(Debian 13): what was spoken, and which utterance is Orca's echo of a key. Orca 48 writes a key's
echo in the shape of any other utterance; what tells it apart is the line before it.

Each case is read twice, at once and one line at a time as Orca writes its file, and both
readings must give the same utterances. No display, no Orca.

    /usr/bin/python3 -B tests/e2e/test_speech_log.py
"""

import os
import tempfile
import unittest

import orca

# The voice's settings as Orca 48 writes them after a spoken text.
VOICE_48 = ("{'established': False, 'family': {'name': None, 'gender': None, 'lang': None, "
            "'dialect': None, 'variant': None}}")

# (what the lines show, the debug lines, the utterances read from them as (text, echo)).
CASES = [
    ("Orca 43: a key's echo, then the program's title at the Enter",
     ["23:23:07.980019 - DEFAULT: Interrupting presentation",
      "23:23:07.980687 - DEFAULT: Presenting keyboard event",
      "23:23:07.980781 - SPEECH GENERATOR: None voice requested with language='None', "
      "dialect='None'",
      "23:23:07.980819 - SPEECH OUTPUT: 'return ' {'established': False}",
      "23:23:07.982623 - SPEECH DISPATCHER: Speaking '<speak><mark name=\"0:6\"/>return "
      "</speak>' ",
      "                  'PAUSE' ",
      "                  'PAUSE'",
      "23:23:08.023330 - SPEECH: Last spoke 0.9204 seconds ago",
      "23:23:08.023363 - SPEECH OUTPUT: 'Varudovadure     5 Versuche.'{'established': False}"],
     [("return ", True), ("Varudovadure     5 Versuche.", False)]),
    ("Orca 43: a dig's distances keep their blanks, after another message's continued lines",
     ["",
      "                  'PAUSE' ",
      "                  'PAUSE'",
      "23:23:14.724005 - SPEECH: Last spoke 0.0352 seconds ago",
      "23:23:14.724039 - SPEECH OUTPUT: ' Entfernungen: (1.00)  (8.94)  (5.10)  (10.63)  '"
      "{'established': False}"],
     [(" Entfernungen: (1.00)  (8.94)  (5.10)  (10.63)  ", False)]),
    ("Orca 48: a key's echo, with a blank before the voice like every utterance",
     ["23:35:14.257597 - KEYBOARD EVENT: Not character echoable, setting disabled.",
      "23:35:14.257607 - DEFAULT: Presenting keyboard event",
      "23:35:14.257720 - SPEECH GENERATOR: None voice requested with language='None', "
      "dialect=''",
      "23:35:14.257750 - SPEECH OUTPUT: 'l' {'established': False}",
      "23:35:14.257776 - SPEECH DISPATCHER: Speaking 'l' as key"],
     [("l", True)]),
    ("Orca 48: a menu item in two utterances of one speech, the speech server's continued "
     "lines between",
     ["23:35:14.654280 - SPEECH: Speak [], acss: None",
      "23:35:14.654295 - SPEECH: Speak [], acss: None",
      f"23:35:14.654345 - SPEECH OUTPUT: 'Anfänger not checked.' {VOICE_48}",
      "23:35:14.654354 - SPEECH DISPATCHER: Speaking 'Anfänger not checked.' as string",
      "23:35:14.654463 - FOCUS MANAGER: Locus of focus is [menu item: 'Anfänger']",
      "23:35:14.664979 - SPEECH DISPATCHER: Speaking '<speak><mark name=\"0:8\"/>Anfänger "
      "<mark name=\"9:12\"/>not <mark name=\"13:21\"/>checked.</speak>' ",
      "                  ORCA rate 5.0, pitch 5.0, volume 5.0, language C, punctuation: MOST",
      "                  SD rate 2, pitch 10, volume 100, language c",
      f"23:35:14.666147 - SPEECH OUTPUT: '10 Versuche.' {VOICE_48}",
      "23:35:14.666183 - SPEECH DISPATCHER: Speaking '10 Versuche.' as string"],
     [("Anfänger not checked.", False), ("10 Versuche.", False)]),
]


class SpeechLogReadsOrcasDebugFile(unittest.TestCase):

    def read(self, lines, one_by_one):
        """The utterances a SpeechLog reads from a debug file holding the lines, as
        [(text, echo)]; with `one_by_one`, polled after each line as the file grows."""
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "orca-debug.out")
            log = orca.SpeechLog(path)
            chunks = [line + "\n" for line in lines] if one_by_one else ["\n".join(lines) + "\n"]
            for chunk in chunks:
                with open(path, "a", encoding="utf-8") as out:
                    out.write(chunk)
                log.poll()
            return [(u.text, u.echo) for u in log.poll()]

    def test_cases(self):
        for what, lines, expected in CASES:
            for one_by_one in (False, True):
                with self.subTest(what, one_by_one=one_by_one):
                    self.assertEqual(self.read(lines, one_by_one), expected)


if __name__ == "__main__":
    unittest.main()
