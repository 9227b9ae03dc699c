/*
 * Plays a test through in a real window, choosing the best answers, and saves a picture of each
 * screen it meets. walkScreens enters the test's folder and lets a ScreenWalker run. The walker
 * draws the introduction, then for each question presses the main button, waits until the answers
 * are laid out, draws the screen and clicks an answer. A test error, thrown at the start or
 * reported later through the callback, lands in m_error and ends the walk with a picture of its
 * message box. runUntil handles Qt's events meanwhile, so the walk needs a running Qt application.
 */
#include "screenwalk.h"

#include "messages.h"
#include "screennotes.h"
#include "windowedform.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMessageBox>
#include <QPixmap>

#include <optional>

namespace {

using namespace std::chrono_literals;

// The tallest image of a whole scrolling content; a longer one is drawn
// from its top.
constexpr int WholeImageHeight = 3000;

// Runs the event loop until done; false when it is not done within a
// generous limit.
bool runUntil(const std::function<bool()>& done)
{
    // Only a guard against waiting forever: the loop ends as soon as done() holds.
    const QDeadlineTimer deadline(5min);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    }
    // What the last step posted: layouts, the scroll bar's showing.
    for (int i = 0; i < 3; ++i) {
        // Repeated because handling one posted event can post another. done() is not asked again
        // afterwards.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    return true;
}

// Good for one walk: the screens gather in m_walk and m_error is never cleared. The plan is held
// by reference and must outlive the walker.
class ScreenWalker {
public:
    ScreenWalker(Variant look, const QString& imagePrefix, const QDir& pageFolder,
                 const QuestionPlan& plan)
        : m_windowed(look, QString(), [this](const TestError& error) { m_error = error; })
        , m_window(m_windowed.window)
        , m_prefix(imagePrefix)
        , m_folder(pageFolder)
        , m_plan(plan)
    {
    }

    Walk run();

private:
    bool start();
    void drawWindow(Screen::Kind kind, int question, const QStringList& notes, const QString& name);
    void drawError(const TestError& error, int question);
    bool answer(int question);
    bool stacked();
    QString caption() const;

    // Must stay declared before m_window, which refers to the window inside it.
    WindowedForm m_windowed;
    FormWindow& m_window;
    std::optional<TestError> m_error;
    QString m_prefix;
    QDir m_folder;
    const QuestionPlan& m_plan;
    Walk m_walk;
};

// False has two meanings, which run() tells apart by m_error: set when the test could not be
// opened, empty when the window was not active and laid out in time.
bool ScreenWalker::start()
{
    try {
        m_windowed.form.Initialize();
    } catch (const TestError& error) {
        m_error = error;
        return false;
    }
    m_window.centerOnScreen();
    m_window.show();
    m_window.activateWindow();
    return runUntil([this] { return m_window.isActiveWindow() && m_window.label().laidOut(); });
}

// Adds screens in the order a student meets them. Each way out leaves its mark in the walk: a
// results or error screen, cutShort, unfinished, or a last question with no answer to choose.
Walk ScreenWalker::run()
{
    if (!start()) {
        if (m_error)
            drawError(*m_error, 0);
        else
            m_walk.unfinished = true;
        return m_walk;
    }
    drawWindow(Screen::Kind::Intro, 0, introNotes(m_window), QStringLiteral("intro"));
    CommandButton& main = m_window.command(1);
    for (int question = 1;; ++question) {
        if (question > ShownQuestions) {
            m_walk.cutShort = true;
            return m_walk;
        }
        main.click();
        // An error ends the waiting too, since no stacked answers will follow it.
        const bool stacked = runUntil([this] { return m_error || this->stacked(); });
        if (m_error) {
            drawError(*m_error, question);
            return m_walk;
        }
        if (!stacked) {
            m_walk.unfinished = true;
            return m_walk;
        }
        if (caption() == u"Результат") {
            // The loop has already moved on by one: after 12 answered questions it stands at 13,
            // and 12 is recorded.
            drawWindow(Screen::Kind::Results, question - 1, {}, QStringLiteral("results"));
            return m_walk;
        }
        const PlannedQuestion* planned =
            question <= m_plan.questions.size() ? &m_plan.questions[question - 1] : nullptr;
        // Must come before the answers are added, because it appends the screen they go to. The
        // number is padded to three digits, so question 7 is saved under "q007".
        drawWindow(Screen::Kind::Question, question, questionNotes(m_window, planned),
                   QStringLiteral("q%1").arg(question, 3, 10, QChar(u'0')));
        for (const auto& [number, place] : answersInSight(m_window)) {
            const bool known = planned && number <= planned->answers.size();
            m_walk.screens.last().answers.append(
                {number, place, known ? planned->answers[number - 1].score : std::nullopt});
        }
        if (!answer(question))
            return m_walk;
    }
}

// A question's answers are stacked under its text once the text is broken
// to its end: then every answer with a caption is shown.
bool ScreenWalker::stacked()
{
    if (!m_window.label().laidOut())
        return false;
    bool captioned = false;
    for (int number = 1; number <= MaxAnswers; ++number) {
        const OptionButton& option = m_window.option(number);
        if (!option.caption().isEmpty()) {
            captioned = true;
            if (!option.isHidden())
                return true;
        }
    }
    // With no captioned answer there is nothing to wait for, and the screen counts as ready.
    return !captioned;
}

// The caption as the form set it: the window is told each "[*]" doubled.
QString ScreenWalker::caption() const
{
    return m_window.windowTitle().replace(QStringLiteral("[*][*]"), QStringLiteral("[*]"));
}

// Chooses the question's best shown answer, as a student aiming for the best
// total would; with no answer shown the test cannot go on.
bool ScreenWalker::answer(int question)
{
    // The plan's choice is used only if the window really shows that answer. Otherwise the first
    // shown one is clicked, so the walk can go on even when no answer has a score.
    std::optional<int> chosen = m_plan.bestChoice(question);
    if (!chosen || m_window.option(*chosen).isHidden()) {
        chosen.reset();
        for (int number = 1; number <= MaxAnswers && !chosen; ++number) {
            if (!m_window.option(number).isHidden())
                chosen = number;
        }
    }
    if (!chosen)
        return false;
    m_window.option(*chosen).click();
    return true;
}

void ScreenWalker::drawWindow(Screen::Kind kind, int question, const QStringList& notes,
                              const QString& name)
{
    Screen screen;
    screen.kind = kind;
    screen.question = question;
    screen.notes = notes;
    screen.caption = caption();
    screen.image = m_prefix + u'-' + name + QStringLiteral(".png");
    m_window.grab().save(m_folder.filePath(screen.image));
    QWidget& content = *m_window.label().parentWidget();
    if (scrolls(m_window)) {
        screen.wholeImage = m_prefix + u'-' + name + QStringLiteral("-whole.png");
        // Grabbing the content itself also pictures what is scrolled out of view. Content 4200
        // high gives an image of its first 3000 and a note about the cut.
        content.grab(QRect(0, 0, content.width(), std::min(content.height(), WholeImageHeight)))
            .save(m_folder.filePath(screen.wholeImage));
        if (content.height() > WholeImageHeight)
            screen.notes << wholeImageCutNote(WholeImageHeight);
    }
    m_walk.screens << screen;
}

// An error ends the walk, so its image needs no number in its name. The box is shown without
// exec(), which would wait for someone to press a button.
void ScreenWalker::drawError(const TestError& error, int question)
{
    Screen screen;
    screen.kind = Screen::Kind::Error;
    screen.question = question;
    screen.caption = error.name();
    screen.image = m_prefix + QStringLiteral("-error.png");
    screen.errorText = error.description();
    screen.errorLine = error.location().lineNumber;
    const std::unique_ptr<QMessageBox> box = errorBox(error.name(), error.description());
    box->show();
    runUntil([&box] { return box->isVisible(); });
    box->grab().save(m_folder.filePath(screen.image));
    box->hide();
    m_walk.screens << screen;
}

} // namespace

// The current folder belongs to the whole process, so two walks must not run at once. It is
// changed before the walker is made, and a relative pageFolder would then be looked up inside
// testFolder, so it has to be absolute.
Walk walkScreens(const QString& testFolder, Variant look, const QString& imagePrefix,
                 const QDir& pageFolder, const QuestionPlan& plan)
{
    const QString before = QDir::currentPath();
    QDir::setCurrent(testFolder);
    Walk walk = ScreenWalker(look, imagePrefix, pageFolder, plan).run();
    QDir::setCurrent(before);
    return walk;
}
