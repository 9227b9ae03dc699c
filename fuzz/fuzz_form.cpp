// Drives the real Form1 on Qt's offscreen platform from the fuzz input, as a
// student would: start the test, choose answers, confirm them, up to the
// results or a fatal error, and checks after every step what the window must
// show. Built twice: fuzz_form works the controls directly on a window never
// shown; fuzz_window shows the window and sends it clicks and keys through
// the window system and its event loop, scrolls, opens and closes the about
// box, and paints the whole window into an image after every step
// (drivers.h). The first byte chooses one of two forms of input:
// - raw (odd): a count, that many choice bytes, then the test file itself;
// - compact (even): a few questions with each answer's text and score,
//   repeated up to 32,894 times and followed by a chosen tail, then the
//   choices. Long tests cross the reader's blocks and reach both counters'
//   overflows, and the outcome of the whole run is predicted exactly.
// A check that fails aborts, so that libFuzzer keeps the input.

#include "answer.h"
#include "counters.h"
#include "drivers.h"
#include "form1.h"
#include "questionreader.h"
#include "testreader.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

namespace {

constexpr qsizetype LongestReport = 4000;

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
    // Mostly a short test; now and then one just past the question counter's
    // range, long enough for the total score's overflow too.
    const int repeat = input.next() | (input.next() << 8);
    const int questions = repeat >= 0xFF00 ? MaxQuestions - 0x80 + (repeat & 0xFF) : repeat % 64;
    const uint8_t tail = input.next() % 3;

    CompactTest test;
    test.choices = input.rest();
    const QByteArray& choices = test.choices;
    test.file = "Compact\r\nintro\r\n.\r\n";
    for (int n = 1; n <= questions; ++n) {
        const auto& answers = templates[(n - 1) % templateCount];
        test.file += "Q" + QByteArray::number(n) + "\r\n.\r\n";
        for (const CompactAnswer& answer : answers)
            test.file += answer.lines + answer.ending + "\r\n";
    }
    test.file += tail == 1 ? "\r\n \r\n" : tail == 2 ? "stray\r\n" : "";

    Outcome& expected = test.expected;
    using Kind = TestError::Kind;
    for (int n = 1; n <= questions; ++n) {
        if (n > MaxQuestions) {
            expected.error = Kind::Overflow;
            return test;
        }
        const auto& answers = templates[(n - 1) % templateCount];
        std::vector<int> shown;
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
        expected.totalScore += answers[shown[choice % shown.size()] - 1].score;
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

#ifdef FUZZ_SHOWN_WINDOW
using Driver = EventDriver;
#else
using Driver = DirectDriver;
#endif

// A student who answers every question by the choice bytes, checking the
// window after each step.
class Student {
public:
    Student(FormWindow& window, const std::optional<TestError>& error, QByteArray choices,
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
        CommandButton& command1 = m_window.command(1);
        require(command1.tag() == u"0" && command1.isEnabled(), "the introduction's main button");
        m_driver.start();
        m_driver.look(nextChoice(1));
        m_driver.press(command1);
        while (!m_error && command1.tag() == u"1") {
            ++outcome.questions;
            checkQuestion(outcome.questions, false);
            std::vector<int> shown;
            for (int number = 1; number <= MaxAnswers; ++number) {
                if (!m_window.option(number).isHidden())
                    shown.push_back(number);
            }
            if (shown.empty()) {
                outcome.stuck = true;
                --outcome.questions;
                m_driver.press(m_window.command(2));
                return outcome;
            }
            const uint8_t choice = nextChoice(outcome.questions);
            m_driver.look(choice);
            checkQuestion(outcome.questions, false);
            if (choice % 8 == 7) {
                m_driver.press(command1); // not yet chosen: nothing happens
                checkQuestion(outcome.questions, false);
            }
            if (choice % 8 == 6 && shown.size() > 1) {
                m_driver.choose(shown[(choice + 1) % shown.size()], choice);
                checkQuestion(outcome.questions, true);
            }
            const int chosen = shown[choice % shown.size()];
            m_driver.choose(chosen, choice);
            checkQuestion(outcome.questions, true);
            outcome.chosen.push_back(chosen);
            m_driver.press(command1);
        }
        if (m_error) {
            outcome.error = m_error->kind();
            return outcome;
        }
        require(command1.tag() == u"2", "the phase after the last question");
        require(command1.isEnabled(), "the results' main button");
        require(m_window.windowTitle() == u"Результат", "the results' caption");
        const QString text = m_window.findChild<QLabel*>(QStringLiteral("Label1"))->text();
        static const QRegularExpression results(
            QStringLiteral("^Результаты тестирования: \n  всего баллов:  (\\d+)  из возможных   "
                           " (\\d+)$"));
        const QRegularExpressionMatch match = results.match(text);
        require(match.hasMatch(), "the results' text");
        outcome.totalScore = match.captured(1).toInt();
        require(match.captured(2).toInt() == outcome.questions, "the results' question count");
        m_driver.look(nextChoice(outcome.questions + 1));
        m_driver.press(command1);
        return outcome;
    }

private:
    uint8_t nextChoice(int question) const
    {
        return m_choices.isEmpty() ? 0 : uint8_t(m_choices[(question - 1) % m_choices.size()]);
    }

    void checkQuestion(int number, bool chosen)
    {
        require(m_window.windowTitle() == QStringLiteral("Вопрос  ") + signedNumber(number),
                "the question's number in the caption");
        require(m_window.command(1).isEnabled() == chosen,
                "the main button enabled exactly when a shown answer is chosen");
        int checked = 0;
        for (int n = 1; n <= MaxAnswers; ++n) {
            const OptionButton& option = m_window.option(n);
            require(option.isHidden() == option.caption().isEmpty(),
                    "an answer is shown exactly when it has text");
            if (option.isChecked()) {
                require(!option.isHidden(), "a hidden answer chosen");
                ++checked;
            }
        }
        require(checked == (chosen ? 1 : 0), "one answer chosen at most, and only when clicked");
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
    FormWindow& m_window;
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
    // A folder in memory where there is one, to keep the disk out of the loop.
    static QTemporaryDir folder(QDir(QStringLiteral("/dev/shm")).exists()
                                    ? QStringLiteral("/dev/shm/fuzz-form-XXXXXX")
                                    : QDir::tempPath() + QStringLiteral("/fuzz-form-XXXXXX"));
    static const bool entered = QDir::setCurrent(folder.path());
    require(entered, "the working folder");
    return QDir(folder.path()).filePath(QStringLiteral("test.txt"));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: Qt Test's input devices outlive any static object.
    static auto* app = new QApplication(*argc, *argv);
    Q_UNUSED(app);
    return 0;
}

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
    Form1 form(designOf(raw ? Variant::A : Variant::B), QStringLiteral("credits"),
               [&error](const TestError& fatal) { error.emplace(fatal); });
    Outcome outcome;
    try {
        form.Initialize();
    } catch (const TestError& startUp) {
        error.emplace(startUp);
    }
    Student student(form.window(), error, choices, fileLines);
    if (error)
        outcome.error = error->kind();
    else
        outcome = student.takeTest();
    if (error)
        student.checkError(*error);

    // What the event loop would have done by now: layouts, and objects
    // deleted later.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    if (!outcome.error && !outcome.stuck) {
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
                        outcome.questions == expected->questions,
                    "the predicted results");
    }
    return 0;
}
