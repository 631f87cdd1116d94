# SPDX-License-Identifier: GPL-3.0-or-later
"""CheckBareTexts.py ALLOW FILE... | --self-test [--layer] FIXTURE: lists the texts that reach the user without tr().

A text is a string literal with a word in it, passed to a call that shows it (Qt's
setText, setToolTip, QMessageBox, a QLabel, ... and the program's own PrintError,
Warn, showError, ...) or assigned to a usage error, outside tr(), translate() and the
QT_TR_NOOP family. Option names (--mask) and mask variables (%ofname%) are no words.

The layers below the window (job/, files/, storage/, content/) hand their sentences up
as values (a reason, a log line, an exception's message) that no call here can tell
apart, so there every literal that makes a QString (u"", QStringLiteral, _L1,
QString::fromUtf8, ...) and reads as prose is a text: words with a space between
them, or a word before a closing ":" or "!". Their bytes for the file system and the
journal are QByteArray literals, which this rule leaves alone.
A LocalText whose lookup context is not the one its QT_TRANSLATE_NOOP gives counts
too: its translation would never be found.

ALLOW holds the deliberate exceptions, one "file: text" a line, each after a comment
that says why. Exits 1 with one line per bare text, or per exception found no more.
"""
import re
import sys

# Calls whose text arguments the user reads.
SINKS = [
    # Qt's widgets, actions, dialogs and models.
    "setText", "setWindowTitle", "setToolTip", "setStatusTip", "setWhatsThis",
    "setPlaceholderText", "setTitle", "setLabelText", "setInformativeText", "setDetailedText",
    "setTabText", "setTabToolTip", "addTab", "insertTab", "setHeaderLabels",
    "setHorizontalHeaderLabels", "setVerticalHeaderLabels", "setItemText", "addItem", "addItems",
    "insertItem", "insertItems", "setPrefix", "setSuffix", "setSpecialValueText", "addAction",
    "addMenu", "addSection", "setNameFilter", "setNameFilters", "showMessage", "setButtonText",
    "setAccessibleName", "setAccessibleDescription", "setApplicationDescription",
    "addPositionalArgument", "getOpenFileName", "getOpenFileNames", "getSaveFileName",
    "getExistingDirectory", r"QMessageBox::\w+", "QMessageBox", "QLabel", "QPushButton",
    "QCheckBox", "QRadioButton", "QGroupBox", "QToolButton", "QAction", "QMenu",
    "QTreeWidgetItem", "QTableWidgetItem", "QListWidgetItem", "QStandardItem",
    "QCommandLineOption",
    # The program's own: the document's prompts and tessellon-run's messages.
    "askQuestion", "showError", "PrintError", "Warn", "Print", "usageError",
]
SINK = re.compile(r"(?<![\w.])(?:[\w:]*::|\.|->)?(" + "|".join(SINKS) + r")\s*[({]")
# "p.error = ...;" and the like: a usage error made before it is printed.
ERROR_ASSIGNMENT = re.compile(r"(?<![\w.])(?:\w+(?:\.|->))*error\s*=(?!=)")
# Calls whose arguments are translated, or marked for translation.
TRANSLATED = re.compile(r"(?<![\w])(?:\w+::)?(?:tr|translate|trUtf8|QT_TR_NOOP|QT_TR_NOOP_UTF8|"
                        r"QT_TRANSLATE_NOOP|QT_TRANSLATE_NOOP3|QT_TR_N_NOOP|QT_TRANSLATE_N_NOOP|"
                        r"QT_TRID_NOOP|qtTrId)\s*\(")
LITERAL = re.compile(r'(?:u8|u|U|L)?R"([^(\s]*)\((.*?)\)\1"|(?:u8|u|U|L)?"((?:[^"\\\n]|\\.)*)"', re.S)
WORD = re.compile(r"[A-Za-z]{2,}")
# The folders whose texts are values handed up, and the literals that make a QString
# there (QT_NO_CAST_FROM_ASCII leaves no other way).
LAYERS = re.compile(r"(?:^|/)(?:job|files|storage|content)/")
QSTRING_LITERAL = re.compile(r'(?<![\w"])(?:u|U)(?:R"([^(\s]*)\((.*?)\)\1"|"((?:[^"\\\n]|\\.)*)")'
                             r'|(?:QStringLiteral|QLatin1String(?:View)?|QString::from(?:Utf8|Latin1|Local8Bit))'
                             r'\s*\(\s*"((?:[^"\\\n]|\\.)*)"'
                             r'|"((?:[^"\\\n]|\\.)*)"_L1', re.S)
LOCAL_TEXT = re.compile(r'LocalText\s+\w+\s*\{\s*"([^"]*)"\s*,\s*QT_TRANSLATE_NOOP\(\s*"([^"]*)"')
# Option names only where one begins: "yyyy-MM-dd" is a format, not "yyyy" and "-MM".
LAYER_NOT_WORDS = re.compile(r"(?<![\w-])--?[A-Za-z][\w-]*|%\w+%|\\[A-Za-z]")
PROSE = re.compile(r"[A-Za-z]{2,}[^\S\n]+\S|[A-Za-z]{2,}\s*[:!]\s*$|[A-Za-z]\.\.\.")
NOT_WORDS = re.compile(r"--?[A-Za-z][\w-]*|%\w+%|\\[A-Za-z]")


def strip_comments(text):
    """Blanks comments out, keeping string literals, line numbers and offsets."""
    out = []
    i = 0
    pattern = re.compile(r'//[^\n]*|/\*.*?\*/|(?:u8|u|U|L)?R"([^(\s]*)\(.*?\)\1"|'
                         r'(?:u8|u|U|L)?"(?:[^"\\\n]|\\.)*"|\'(?:[^\'\\\n]|\\.)*\'', re.S)
    for m in pattern.finditer(text):
        out.append(text[i:m.start()])
        piece = m.group(0)
        out.append(re.sub(r"[^\n]", " ", piece) if piece.startswith("/") else piece)
        i = m.end()
    out.append(text[i:])
    return "".join(out)


def closing(text, start):
    """The offset just past the bracket that closes the one at start."""
    pairs = {"(": ")", "{": "}", "[": "]"}
    depth = []
    i = start
    while i < len(text):
        c = text[i]
        m = LITERAL.match(text, i) if c in "uULR\"" else None
        if m and (c == '"' or not text[i - 1:i].isalnum()):
            i = m.end()
            continue
        if c in pairs:
            depth.append(pairs[c])
        elif depth and c == depth[-1]:
            depth.pop()
            if not depth:
                return i + 1
        i += 1
    return len(text)


def statement_end(text, start):
    """The offset of the ';' that ends the statement from start, brackets skipped."""
    i = start
    while i < len(text) and text[i] != ";":
        if text[i] in "({[":
            i = closing(text, i)
        else:
            m = LITERAL.match(text, i)
            i = m.end() if m and text[i] == '"' else i + 1
    return i


def blank_translated(text):
    """The arguments of translating calls blanked out, offsets kept."""
    while True:
        m = TRANSLATED.search(text)
        if not m:
            return text
        end = closing(text, m.end() - 1)
        text = text[:m.start()] + re.sub(r"[^\n]", " ", text[m.start():end]) + text[end:]


def bare_texts(source):
    """(line, text) for each bare text of a C++ source."""
    code = strip_comments(source)
    spans = []
    for m in SINK.finditer(code):
        spans.append((m.end() - 1, closing(code, m.end() - 1)))
    for m in ERROR_ASSIGNMENT.finditer(code):
        spans.append((m.end(), statement_end(code, m.end())))
    found = []
    for start, end in spans:
        arguments = blank_translated(code[start:end])
        for lit in LITERAL.finditer(arguments):
            value = lit.group(2) if lit.group(2) is not None else lit.group(3)
            if WORD.search(NOT_WORDS.sub(" ", value)):
                found.append((code.count("\n", 0, start + lit.start()) + 1, value))
    return sorted(set(found))


def layer_texts(source):
    """(line, text) for each QString literal of a layer's source that reads as prose,
    and for each LocalText that looks its text up in another context than it is marked
    in: lupdate would translate it where the program never looks."""
    found = []
    uncommented = strip_comments(source)
    for m in LOCAL_TEXT.finditer(uncommented):
        if m.group(1) != m.group(2):
            found.append((uncommented.count("\n", 0, m.start()) + 1,
                          f'LocalText of context "{m.group(1)}" marked for "{m.group(2)}"'))
    code = blank_translated(uncommented)
    for lit in QSTRING_LITERAL.finditer(code):
        value = next(g for g in (lit.group(2), lit.group(3), lit.group(4), lit.group(5)) if g is not None)
        if PROSE.search(LAYER_NOT_WORDS.sub(" ", value)):
            found.append((code.count("\n", 0, lit.start()) + 1, value))
    return sorted(set(found))


def texts_of(source, name):
    """The bare texts of a source, by the rules of its folder."""
    found = bare_texts(source)
    if LAYERS.search(name):
        found = sorted(set(found) | set(layer_texts(source)))
    return found


def read_allowed(path):
    allowed = set()
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if line.strip() and not line.lstrip().startswith("#"):
                name, _, text = line.partition(": ")
                allowed.add((name, text.strip()))
    return allowed


def self_test(path, layer):
    """Checks the finder against a fixture whose bare texts are marked "// bare"."""
    with open(path, encoding="utf-8") as f:
        source = f.read()
    marked = {n for n, line in enumerate(source.split("\n"), 1) if line.rstrip().endswith("// bare")}
    found = {line for line, _ in (texts_of(source, "job/" if layer else "") )}
    failures = [f"{path}:{n}: bare text not found" for n in sorted(marked - found)]
    failures += [f"{path}:{n}: found a bare text where there is none" for n in sorted(found - marked)]
    for failure in failures:
        print(failure)
    return 1 if failures or not marked else 0


def main(argv):
    if argv[1] == "--self-test":
        layer = argv[2] == "--layer"
        return self_test(argv[3 if layer else 2], layer)
    allowed = read_allowed(argv[1])
    used = set()
    failures = []
    for path in argv[2:]:
        with open(path, encoding="utf-8") as f:
            source = f.read()
        name = path.replace("\\", "/")
        for line, text in texts_of(source, name):
            key = next((a for a in allowed
                        if a[1] == text.strip() and (name == a[0] or name.endswith("/" + a[0]))), None)
            if key:
                used.add(key)
            else:
                failures.append(f"{path}:{line}: text outside tr(): \"{text}\"")
    for name, text in sorted(allowed - used):
        failures.append(f"{argv[1]}: \"{name}: {text}\" is allowed but no longer found")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
