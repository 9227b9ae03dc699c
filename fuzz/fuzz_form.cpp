// Drives the real Form1 from the fuzz input, as a student would: start the
// test, choose answers, confirm them, up to the results or a fatal error, and
// checks after every step what the window must show. Built twice: fuzz_form
// works the form's logic alone, in a window without widgets (LightWindow);
// fuzz_window shows the real window on Qt's offscreen platform, one window
// per design put back between inputs, and sends it clicks and keys through
// the window system and its event loop, scrolls, drags the scroll bar's
// thumb, opens and closes the about box, and paints the whole window after
// every step, also while a long text is still being broken (drivers.h). The
// first byte chooses one of two forms of input:
// - raw (odd): a count, that many choice bytes, then the test file itself;
// - compact (even): a few questions with each answer's text and score,
//   repeated and followed by a chosen tail, then the choices. Long tests
//   cross the reader's blocks and reach the total score's overflow, and the
//   outcome of the whole run is predicted exactly.
//   What it expands to is bounded (ExpandedBlocks), so that an input of a
//   few bytes never costs seconds: a question and each of its answers are a
//   block each, and the questions stop where the next would pass the budget.
//   The form's budget holds the 3,641 questions of one answer that the total
//   score's overflow takes; the shown window's is smaller, since a step of
//   the window costs tens of the form's and what the window adds is the same
//   for every question. The question counter's overflow, 32,768 questions,
//   would cost seconds here; tst_formlogic takes the form there. A long text
//   is written out in the raw form, up to libFuzzer's longest input.
// A check that fails aborts, so that libFuzzer keeps the input.

#include "answer.h"
#include "counters.h"
#include "form1.h"
#include "questionreader.h"
#include "testreader.h"
#ifdef FUZZ_SHOWN_WINDOW
#include "drivers.h"
#include "windowedform.h"

#include <QApplication>
#else
#include "lightwindow.h"
#endif

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QVarLengthArray>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

namespace {

constexpr qsizetype LongestReport = 4000;
#ifdef FUZZ_SHOWN_WINDOW
constexpr int ExpandedBlocks = 1000;
#else
constexpr int ExpandedBlocks = 7500;
#endif

void require(bool holds, const char* what)
{
    if (!holds) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

class Input {
public:
    Input(const uint8_t* data, size_t size)
        : m_data(data)
        , m_size(size)
    {
    }
    uint8_t next() { return m_position < m_size ? m_data[m_position++] : 0; }
    QByteArray rest()
    {
        const auto* begin = reinterpret_cast<const char*>(m_data + m_position);
        return QByteArray(begin, qsizetype(m_size - m_position));
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_position = 0;
};

// What a whole run ends in.
struct Outcome {
    std::optional<TestError::Kind> error; // none: the results, or no answer to choose
    bool stuck = false;                   // a question with no answer that can be chosen
    int totalScore = 0;
    int questions = 0;
    std::vector<int> chosen; // the number of the answer confirmed, question by question
};

struct CompactAnswer {
    QByteArray lines; // the answer's text lines, each with its CR LF
    QByteArray ending;
    bool shown = false;
    int score = -1; // -1: not a digit
};

// A test in compact form, written out as a test file, with the outcome a
// student choosing by the same rule as the driver must reach.
struct CompactTest {
    QByteArray file;
    QByteArray choices;
    Outcome expected;
};

CompactTest compactTest(Input& input)
{
    const int templateCount = 1 + input.next() % 4;
    std::vector<std::vector<CompactAnswer>> templates(templateCount);
    for (int t = 0; t < templateCount; ++t) {
        const uint8_t shape = input.next();
        const int answers = shape % 16 == 15 ? MaxAnswers + 1 : 1 + shape % MaxAnswers;
        for (int i = 1; i <= answers; ++i) {
            const uint8_t kind = input.next();
            CompactAnswer answer;
            const QByteArray text = "a" + QByteArray::number(t) + QByteArray::number(i);
            switch (kind % 4) {
            case 0:
                break;
            case 1:
                answer.lines = text + "\r\n";
                break;
            case 2:
                answer.lines = "\r\n";
                break;
            case 3:
                answer.lines = text + "\r\n" + text + "\r\n";
                break;
            }
            answer.shown = !answer.lines.isEmpty();
            const int scoreKind = (kind >> 2) % 16;
            const char mark = i == answers ? '.' : ',';
            if (scoreKind == 10) {
                answer.ending = QByteArray(1, mark);
            } else if (scoreKind == 11) {
                answer.ending = QByteArray(1, mark) + "x";
            } else {
                answer.score = scoreKind % 10;
                answer.ending = QByteArray(1, mark) + char('0' + answer.score);
            }
            templates[t].push_back(answer);
        }
    }
    // Mostly a short test; now and then as long a one as the budget allows.
    const int repeat = input.next() | (input.next() << 8);
    const int described = repeat >= 0xFF00 ? ExpandedBlocks : repeat % 64;
    int questions = 0;
    for (int blocks = 0; questions < described; ++questions) {
        blocks += 1 + int(templates[size_t(questions % templateCount)].size());
        if (blocks > ExpandedBlocks)
            break;
    }
    const uint8_t tail = input.next() % 3;

    CompactTest test;
    test.choices = input.rest();
    const QByteArray& choices = test.choices;
    std::vector<QByteArray> blocks(templateCount); // each template's answers as lines
    for (int t = 0; t < templateCount; ++t) {
        for (const CompactAnswer& answer : templates[t])
            blocks[t] += answer.lines + answer.ending + "\r\n";
    }
    test.file = "Compact\r\nintro\r\n.\r\n";
    test.file.reserve(test.file.size() + qsizetype(questions) * (blocks.front().size() + 16));
    for (int n = 1; n <= questions; ++n) {
        test.file.append('Q').append(QByteArray::number(n)).append("\r\n.\r\n");
        test.file.append(blocks[(n - 1) % templateCount]);
    }
    test.file += tail == 1 ? "\r\n \r\n" : tail == 2 ? "stray\r\n" : "";

    Outcome& expected = test.expected;
    using Kind = TestError::Kind;
    for (int n = 1; n <= questions; ++n) {
        const auto& answers = templates[(n - 1) % templateCount];
        QVarLengthArray<int, MaxAnswers> shown;
        for (int i = 1; i <= int(answers.size()); ++i) {
            if (i > MaxAnswers) {
                expected.error = Kind::SubscriptOutOfRange;
                return test;
            }
            if (answers[i - 1].score < 0) {
                expected.error = Kind::TypeMismatch;
                return test;
            }
            if (answers[i - 1].shown)
                shown.push_back(i);
        }
        if (shown.empty()) {
            expected.stuck = true;
            return test;
        }
        const uint8_t choice = choices.isEmpty() ? 0 : uint8_t(choices[(n - 1) % choices.size()]);
        const int chosen = shown[choice % shown.size()];
        expected.chosen.push_back(chosen);
        expected.totalScore += answers[chosen - 1].score;
        expected.questions = n;
        if (expected.totalScore > MaxTotalScore) {
            expected.error = Kind::Overflow;
            return test;
        }
    }
    if (questions == 0 || tail == 2)
        expected.error = Kind::InputPastEnd;
    return test;
}

// What the student reads of the window, and how its actions reach it.
#ifdef FUZZ_SHOWN_WINDOW
using Window = FormWindow;
using Driver = EventDriver;

QString captionOf(const FormWindow& window)
{
    return window.windowTitle();
}
bool isEnabled(const QAbstractButton& button)
{
    return button.isEnabled();
}
bool isShown(const OptionButton& option)
{
    return !option.isHidden();
}
bool isChosen(const OptionButton& option)
{
    return option.isChecked();
}
// With each CR LF as a line feed, as the label shows it.
QString labelText(FormWindow& window)
{
    return window.label().text();
}
float labelTop(FormWindow& window)
{
    return float(window.label().y());
}
int labelHeight(FormWindow& window)
{
    return window.label().fullHeight();
}
float topOf(const OptionButton& option)
{
    return float(option.y());
}
bool closed(const FormWindow& window)
{
    return !window.isVisible();
}
#else
using Window = LightWindow;

// The student's actions as the controls' own clicks.
class Driver {
public:
    explicit Driver(LightWindow& window)
        : m_window(window)
    {
    }
    void start() {}
    void press(LightWindow::Command& command) { command.click(); }
    void choose(int number, uint8_t) { m_window.choose(number); }
    bool look(uint8_t) { return false; }

private:
    LightWindow& m_window;
};

QString captionOf(const LightWindow& window)
{
    return window.caption();
}
bool isEnabled(const LightWindow::Command& command)
{
    return command.enabled();
}
bool isShown(const LightWindow::Option& option)
{
    return option.visible();
}
bool isChosen(const LightWindow::Option& option)
{
    return option.chosen();
}
QString labelText(LightWindow& window)
{
    return QString(window.label().caption()).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}
float labelTop(LightWindow& window)
{
    return window.label().top();
}
int labelHeight(LightWindow& window)
{
    return window.label().fullHeight();
}
float topOf(const LightWindow::Option& option)
{
    return option.top();
}
bool closed(const LightWindow& window)
{
    return window.closed();
}
#endif

// A student who answers every question by the choice bytes, checking the
// window after each step.
class Student {
public:
    Student(Window& window, const std::optional<TestError>& error, QByteArray choices,
            qsizetype fileLines)
        : m_window(window)
        , m_driver(window)
        , m_error(error)
        , m_choices(std::move(choices))
        , m_fileLines(fileLines)
    {
    }

    Outcome takeTest()
    {
        Outcome outcome;
        auto& command1 = m_window.command(1);
        require(command1.tag() == u"0" && isEnabled(command1), "the introduction's main button");
        m_driver.start();
        m_driver.look(nextChoice(1));
        m_driver.press(command1);
        while (!m_error && command1.tag() == u"1") {
            ++outcome.questions;
            const QString caption = QStringLiteral("Вопрос  ") + signedNumber(outcome.questions);
            checkQuestion(caption, false);
            QVarLengthArray<int, MaxAnswers> shown;
            for (int number = 1; number <= MaxAnswers; ++number) {
                if (isShown(m_window.option(number)))
                    shown.push_back(number);
            }
            if (shown.empty()) {
                outcome.stuck = true;
                --outcome.questions;
                m_driver.press(m_window.command(2));
                return outcome;
            }
            const uint8_t choice = nextChoice(outcome.questions);
            if (m_driver.look(choice))
                checkQuestion(caption, false);
            if (choice % 8 == 7) {
                m_driver.press(command1); // not yet chosen: nothing happens
                checkQuestion(caption, false);
            }
            if (choice % 8 == 6 && shown.size() > 1) {
                m_driver.choose(shown[(choice + 1) % shown.size()], choice);
                checkQuestion(caption, true);
            }
            const int chosen = shown[choice % shown.size()];
            m_driver.choose(chosen, choice);
            checkQuestion(caption, true);
            outcome.chosen.push_back(chosen);
            m_driver.press(command1);
        }
        if (m_error) {
            outcome.error = m_error->kind();
            return outcome;
        }
        require(command1.tag() == u"2", "the phase after the last question");
        require(isEnabled(command1), "the results' main button");
        require(captionOf(m_window) == u"Результат", "the results' caption");
        const QString text = labelText(m_window);
        static const QRegularExpression results(
            QStringLiteral("^Результаты тестирования: \n  всего баллов:  (\\d+)  из возможных   "
                           " (\\d+)$"));
        const QRegularExpressionMatch match = results.match(text);
        require(match.hasMatch(), "the results' text");
        outcome.totalScore = match.captured(1).toInt();
        require(match.captured(2).toInt() == outcome.questions, "the results' question count");
        m_driver.look(nextChoice(outcome.questions + 1));
        m_driver.press(command1);
        require(closed(m_window), "the window closed after the results");
        return outcome;
    }

private:
    uint8_t nextChoice(int question) const
    {
        return m_choices.isEmpty() ? 0 : uint8_t(m_choices[(question - 1) % m_choices.size()]);
    }

    void checkQuestion(const QString& questionCaption, bool anyChosen)
    {
        require(captionOf(m_window) == questionCaption, "the question's number in the caption");
        require(isEnabled(m_window.command(1)) == anyChosen,
                "the main button enabled exactly when a shown answer is chosen");
        int checked = 0;
        for (int n = 1; n <= MaxAnswers; ++n) {
            const auto& option = m_window.option(n);
            require(isShown(option) != option.caption().isEmpty(),
                    "an answer is shown exactly when it has text");
            if (isChosen(option)) {
                require(isShown(option), "a hidden answer chosen");
                ++checked;
            }
        }
        require(checked == (anyChosen ? 1 : 0), "one answer chosen at most, and only when clicked");
        // Each shown answer stands 7 pixels under the control above it: the
        // label, or the answer before it, shown or not.
        float aboveTop = labelTop(m_window);
        float aboveHeight = float(labelHeight(m_window));
        for (int n = 1; n <= MaxAnswers; ++n) {
            const auto& option = m_window.option(n);
            if (isShown(option))
                require(topOf(option) == aboveHeight + aboveTop + 7, "an answer's place");
            aboveTop = topOf(option);
            aboveHeight = float(option.height());
        }
    }

public:
    // An error's place and report, however it arose.
    void checkError(const TestError& error) const
    {
        const Location& where = error.location();
        // Line 0: an error of the file as a whole, such as its encoding.
        require(where.lineNumber >= 0 && where.lineNumber <= m_fileLines + 1,
                "the error's line inside the file");
        require(where.lineNumber > 0 || !where.line, "a quoted line without its number");
        if (where.line) {
            require(where.lineNumber <= m_fileLines, "a quoted line inside the file");
            require(where.line->size() <= QuotedLength && where.line->size() <= where.lineLength,
                    "a quoted line's excerpt");
        }
        const QString report = error.description();
        require(report.startsWith(error.name() + u'\n'), "the report's name");
        require(report.size() < LongestReport, "a bounded report");
        require(!report.contains(QChar(0)), "a NUL in the report");
    }

private:
    Window& m_window;
    Driver m_driver;
    const std::optional<TestError>& m_error;
    QByteArray m_choices;
    qsizetype m_fileLines;
};

// The total that the confirmed answers score, read from the file again by
// a reader of its own: what the results must show, whatever the form kept.
long long scoreOfChosen(const QString& path, const std::vector<int>& chosen)
{
    TestReader reader;
    reader.open(path);
    reader.readTitle();
    reader.readIntro();
    QuestionReader questions(reader);
    long long total = 0;
    for (const int number : chosen) {
        questions.readText();
        std::array<int, MaxAnswers> scores{};
        while (const std::optional<QuestionAnswer> answer = questions.nextAnswer())
            scores[size_t(answer->number - 1)] = takeAnswer(*answer);
        total += scores[size_t(number - 1)];
    }
    return total;
}

QString testPathInMemory()
{
    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/fuzz-form-XXXXXX"));
    static const bool entered = QDir::setCurrent(folder.path());
    require(entered, "the working folder");
    return QDir(folder.path()).filePath(QStringLiteral("test.txt"));
}

} // namespace

#ifdef FUZZ_SHOWN_WINDOW
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: Qt Test's input devices outlive any static object.
    static auto* app = new QApplication(*argc, *argv);
    Q_UNUSED(app);
    return 0;
}
#endif

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Input input(data, size);
    const bool raw = input.next() % 2 == 1;
    QByteArray file;
    QByteArray choices;
    std::optional<Outcome> expected;
    if (raw) {
        const int count = input.next();
        for (int i = 0; i < count; ++i)
            choices += char(input.next());
        file = input.rest();
    } else {
        CompactTest test = compactTest(input);
        file = std::move(test.file);
        choices = std::move(test.choices);
        expected = test.expected;
    }
    {
        QFile test(testPathInMemory());
        require(test.open(QIODevice::WriteOnly | QIODevice::Truncate), "writing test.txt");
        test.write(file);
    }
    const qsizetype fileLines = file.count('\n') + file.count('\r') + 1;

    std::optional<TestError> error;
    auto recordError = [&error](const TestError& fatal) { error.emplace(fatal); };
#ifdef FUZZ_SHOWN_WINDOW
    const Variant variant = raw ? Variant::A : Variant::B;
    ReusedWindow reused(variant);
    FormWindow& window = reused.window();
    Form1 form(variantTexts(designOf(variant), QStringLiteral("credits")), window, recordError);
#else
    LightWindow window(Variant::B);
    Form1 form({QStringLiteral("Дальше"), QStringLiteral("Авторы"), QStringLiteral("credits")},
               window, recordError);
#endif
    Outcome outcome;
    try {
        form.Initialize();
    } catch (const TestError& startUp) {
        error.emplace(startUp);
    }
    Student student(window, error, choices, fileLines);
    if (error)
        outcome.error = error->kind();
    else
        outcome = student.takeTest();
    if (error)
        student.checkError(*error);

    // A compact test's answers and total are predicted; a raw one's total is
    // checked against the file read again.
    if (!outcome.error && !outcome.stuck && !expected) {
        long long scored = -1;
        try {
            scored = scoreOfChosen(testPathInMemory(), outcome.chosen);
        } catch (const TestError&) {
            require(false, "the questions answered read again");
        }
        require(outcome.totalScore == scored,
                "the results' total, the scores of the answers confirmed");
    }

    if (expected) {
        require(outcome.error == expected->error, "the predicted error");
        require(outcome.stuck == expected->stuck, "the predicted dead end");
        if (!outcome.error && !outcome.stuck)
            require(outcome.totalScore == expected->totalScore &&
                        outcome.questions == expected->questions &&
                        outcome.chosen == expected->chosen,
                    "the predicted results");
    }
    return 0;
}
