"""Takes a whole test through the AT-SPI accessibility bus alone, as a switch
access or voice control program would: reads the tree, listens to its events,
presses and toggles, and reads the result; first it opens the about box and
reads its title and text. Needs a session bus with the AT-SPI bus enabled
(accessibility.sh) and an X server.

Usage: accessibility.py PROGRAM FOLDER TITLE ABOUT-TITLE CREDIT-LINE, where
TITLE is the title line of FOLDER's test and the about box is expected to be
titled ABOUT-TITLE and to read CREDIT-LINE."""
import subprocess
import sys
import time
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

# Debian 12's AT-SPI marks the action names' getter deprecated without a
# replacement in its Python binding.
warnings.filterwarnings("ignore", category=DeprecationWarning)

program, folder, title, about_title, credit_line = sys.argv[1:6]
failures = []
names_seen = []


def fail(message):
    print("FAIL:", message)
    failures.append(message)


def pump_until(condition, seconds=60):
    """Handles the bus's events until condition() holds, or fails after a
    limit that only a stuck program reaches: a busy machine is slow, not wrong."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while True:
        while context.pending():
            context.iteration(False)
        if condition():
            return True
        if time.monotonic() >= end:
            return False
        time.sleep(0.02)


def press_and_wait(node, outcomes):
    """Presses node and waits for one of the window names it may lead to, on
    a question for the focus on its first answer, and then until the window
    has stayed as it is for half a second: a step may show in parts."""
    do(node, "Press")
    pump_until(lambda: frame.get_name() in outcomes)
    if frame.get_name().startswith("Вопрос"):
        pump_until(lambda: focused(frame) is not None and focused(frame).get_role() == Atspi.Role.RADIO_BUTTON)
    pump_until_still(frame_state)


def frame_state():
    """What the window shows that a step changes: its name, and each
    control's role, name, description and states."""
    return [frame.get_name()] + [(d.get_role(), d.get_name(), d.get_description(),
                                  sorted(int(state) for state in states(d).get_states()))
                                 for d in descendants(frame)]


def pump_until_still(state, seconds=60):
    """Handles the bus's events until state() has stayed the same for half a
    second, or fails after a limit that only a stuck program reaches."""
    last = []
    since = time.monotonic()

    def still():
        nonlocal last, since
        now = state()
        if now != last:
            last, since = now, time.monotonic()
        return time.monotonic() - since >= 0.5

    return pump_until(still, seconds)


def on_name_change(event):
    try:
        if event.source.get_role() == Atspi.Role.FRAME:
            names_seen.append(event.source.get_name())
    except GLib.Error:
        pass  # an object that has gone since


def descendants(node):
    for index in range(node.get_child_count()):
        child = node.get_child_at_index(index)
        if child is not None:
            yield child
            yield from descendants(child)


def find(node, role, name=None):
    return [d for d in descendants(node) if d.get_role() == role and (name is None or d.get_name() == name)]


def do(node, action_name):
    for index in range(node.get_n_actions()):
        if node.get_action_name(index) == action_name:
            return node.do_action(index)
    fail(f"{node.get_role_name()} '{node.get_name()}' has no action {action_name}")
    return False


def states(node):
    return node.get_state_set()


def focused(frame):
    hits = [d for d in descendants(frame) if states(d).contains(Atspi.StateType.FOCUSED)]
    return hits[0] if hits else None


def labelled_by(node):
    for relation in node.get_relation_set():
        if relation.get_relation_type() == Atspi.RelationType.LABELLED_BY:
            return [relation.get_target(i) for i in range(relation.get_n_targets())]
    return []


def focus_window():
    """Gives the window the keyboard focus, as a window manager would give it."""
    subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid", str(process.pid), "--name", ".",
                    "windowfocus", "--sync"], check=False, timeout=60)
    pump_until(lambda: focused(frame) is not None)


def role_of(node):
    """node's role, or None when it has left the bus: a box that is closing."""
    try:
        return node.get_role()
    except GLib.Error:
        return None


def about_box():
    """The application's open box, if one is."""
    boxes = [application.get_child_at_index(i) for i in range(application.get_child_count())]
    boxes = [box for box in boxes if box is not None and role_of(box) in (Atspi.Role.ALERT, Atspi.Role.DIALOG)]
    return boxes[0] if boxes else None


listener = Atspi.EventListener.new(on_name_change)
listener.register("object:property-change:accessible-name")
process = subprocess.Popen([program], cwd=folder)


def shown_application():
    desktop = Atspi.get_desktop(0)
    for index in range(desktop.get_child_count()):
        candidate = desktop.get_child_at_index(index)
        if candidate is not None and candidate.get_process_id() == process.pid and candidate.get_child_count() > 0:
            return candidate
    return None


application = None
if pump_until(lambda: shown_application() is not None):
    application = shown_application()
else:
    print("FAIL: the program never showed on the accessibility bus")
    process.kill()
    sys.exit(1)

frame = application.get_child_at_index(0)
focus_window()
if frame.get_role() != Atspi.Role.FRAME:
    fail(f"the window is a {frame.get_role_name()}, not a frame")
if frame.get_name() != title:
    fail(f"the window is named '{frame.get_name()}', not '{title}'")
buttons = sorted(b.get_name() for b in find(frame, Atspi.Role.PUSH_BUTTON))
if buttons != sorted(["Начать тест", "Выход", "Об авторах"]):
    fail(f"the buttons are named {buttons}")

do(find(frame, Atspi.Role.PUSH_BUTTON, "Об авторах")[0], "Press")
if not pump_until(lambda: about_box() is not None):
    fail("the about button opened no box")
else:
    box = about_box()
    if box.get_name() != about_title:
        fail(f"the about box is titled '{box.get_name()}', not '{about_title}'")
    # A long run of the text may break anywhere: at zero-width spaces, which are not read.
    texts = [label.get_name().replace("\u200b", "") for label in find(box, Atspi.Role.LABEL)]
    if credit_line not in texts:
        fail(f"the about box reads {texts}, not '{credit_line}'")
    do(find(box, Atspi.Role.PUSH_BUTTON)[0], "Press")
    if not pump_until(lambda: about_box() is None):
        fail("the about box did not close on its button")
    focus_window()
main = find(frame, Atspi.Role.PUSH_BUTTON, "Начать тест")[0]
introduction = [label.get_name() for label in find(frame, Atspi.Role.LABEL)]
if main.get_description() not in introduction or not main.get_description():
    fail(f"the main button, focused at the start, does not carry the introduction: '{main.get_description()}'")

press_and_wait(main, ["Вопрос   1"])
questions = 0
while frame.get_name().startswith("Вопрос") and questions < 100:
    questions += 1
    caption = f"Вопрос   {questions}"
    if frame.get_name() != caption:
        fail(f"question {questions}: the window is named '{frame.get_name()}'")
    if caption not in names_seen:
        fail(f"question {questions}: no name-change event for '{caption}' (seen {names_seen})")
    answer = focused(frame)
    if answer is None or answer.get_role() != Atspi.Role.RADIO_BUTTON:
        fail(f"question {questions}: the focus is not on an answer")
        break
    group = answer.get_parent()
    shown = find(group, Atspi.Role.RADIO_BUTTON)
    if group.get_name() != caption:
        fail(f"question {questions}: the answers' group is named '{group.get_name()}'")
    labels = labelled_by(group)
    if len(labels) != 1 or labels[0].get_role() != Atspi.Role.LABEL or not labels[0].get_name().strip():
        fail(f"question {questions}: the answers' group is not labelled by the question")
    if answer.get_description() != f"ответ 1 из {len(shown)}":
        fail(f"question {questions}: the first answer is described as '{answer.get_description()}'")
    next_button = find(frame, Atspi.Role.PUSH_BUTTON, "Следующий") + find(frame, Atspi.Role.PUSH_BUTTON, "Дальше")
    if not next_button or states(next_button[0]).contains(Atspi.StateType.SENSITIVE):
        fail(f"question {questions}: the main button can be pressed before an answer is chosen")
        break
    do(shown[-1], "Toggle")
    pump_until(lambda: states(shown[-1]).contains(Atspi.StateType.CHECKED)
               and states(next_button[0]).contains(Atspi.StateType.SENSITIVE))
    if not states(shown[-1]).contains(Atspi.StateType.CHECKED):
        fail(f"question {questions}: toggling the last answer did not choose it")
    if not states(next_button[0]).contains(Atspi.StateType.SENSITIVE):
        fail(f"question {questions}: toggling an answer did not enable the main button")
        break
    press_and_wait(next_button[0], [f"Вопрос   {questions + 1}", "Результат"])

if questions == 0 or frame.get_name() != "Результат":
    fail(f"the test did not end on its results: the window is '{frame.get_name()}' after {questions} questions")
if "Результат" not in names_seen:
    fail("no name-change event for the results")
results = [label.get_name() for label in find(frame, Atspi.Role.LABEL)]
expected = f"из возможных    {questions}"
if not any(text.startswith("Результаты тестирования:") and text.endswith(expected) for text in results):
    fail(f"the results read {results}")
ok = find(frame, Atspi.Role.PUSH_BUTTON, "Ok")
if not ok or ok[0].get_description() not in results:
    fail("the main button on the results does not carry them")
else:
    do(ok[0], "Press")
try:
    process.wait(timeout=60)
except subprocess.TimeoutExpired:
    fail("the program did not end on Ok")
    process.kill()
print(f"{questions} questions taken through AT-SPI alone")
sys.exit(1 if failures else 0)
