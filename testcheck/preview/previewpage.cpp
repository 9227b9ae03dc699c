/*
 * Builds one test's preview page as a single HTML string from the checker's report, the question
 * plan and the screens each look walked. previewPage writes the head and a summary line, a section
 * for findings without a line number, one section for each row of screens, and a last section for
 * findings that no row took. The helpers return finished fragments and escape the text put into
 * them, so fragments are joined without being escaped again. The plan's line numbers decide which
 * row a finding goes to, and a flag for each finding keeps it from appearing in two rows.
 */
#include "previewpage.h"

#include "output.h"
#include "plural.h"
#include "visibletext.h"

#include <QFileInfo>

#include <algorithm>

namespace {

// Written into the page's head, so the page needs no style file beside it. No rule here resizes
// the images: the answer maps' coordinates do not follow a picture that the style makes larger or
// smaller.
const char Style[] = R"(
body { font-family: sans-serif; margin: 1.5em; color: #222; background: #fafafa; }
h1 { font-size: 1.5em; margin-bottom: 0.2em; }
.about { color: #555; margin-top: 0; }
section { border-top: 1px solid #ccc; padding: 0.8em 0; }
h2 { font-size: 1.15em; margin: 0 0 0.5em; }
h2 .lines { font-weight: normal; color: #666; font-size: 0.85em; }
.row { display: flex; flex-wrap: wrap; gap: 1.5em; align-items: flex-start; }
figure { margin: 0; width: 553px; }
figcaption { font-size: 0.85em; color: #555; margin-bottom: 0.2em; }
.titlebar { background: #3b5a8c; color: #fff; font: bold 13px sans-serif; padding: 3px 6px;
            white-space: pre; overflow: hidden; text-overflow: ellipsis; }
figure img { display: block; border: 1px solid #3b5a8c; }
.whole { margin-top: 0.4em; font-size: 0.85em; color: #555; }
.notes { margin: 0.4em 0 0; padding-left: 1.2em; color: #8a4b00; }
.findings { flex: 1 1 18em; min-width: 16em; font-size: 0.95em; }
.findings h3 { font-size: 1em; margin: 0 0 0.3em; }
.findings ul { margin: 0; padding-left: 1.2em; }
.error { color: #b00020; }
.warning { color: #7a5a00; }
.quoted { display: block; font-family: monospace; color: #333; white-space: pre-wrap; }
.none { color: #2e7d32; }
.more { font-weight: bold; }
)";

// Escapes the double quote as well as the angle brackets and the ampersand, so the result fits
// both between tags and inside an attribute. A single quote stays as it is, so attributes must
// keep to double quotes.
QString escaped(const QString& text)
{
    return text.toHtmlEscaped();
}

// Escaping comes last, so that whatever visibleText puts into the text is escaped too.
QString shownText(const QString& text)
{
    return escaped(visibleText(text));
}

// Which screen's row a finding goes to: 0 for the title and the
// introduction, a question's number, or Unplaced after the questions shown.
constexpr int AfterQuestions = -1;

int rowOf(const Finding& finding, const QuestionPlan& plan)
{
    // An introLastLine of 0 means that reading stopped before the introduction ended. No question
    // has lines then, so every finding goes to the first row.
    if (finding.line <= plan.introLastLine || plan.introLastLine == 0)
        return 0;
    for (qsizetype i = plan.questions.size() - 1; i >= 0; --i) {
        if (finding.line >= plan.questions[i].firstLine) {
            // Only the last kept question is checked for its end, since a line after an earlier
            // question is bounded by the start of the next one. A lastLine of 0 is taken as an
            // unknown end, and the finding stays with the question.
            const bool pastLast = i == plan.questions.size() - 1 &&
                                  finding.line > plan.questions[i].lastLine &&
                                  plan.questions[i].lastLine > 0;
            return pastLast ? AfterQuestions : int(i + 1);
        }
    }
    // Reached when no question was kept, or when the line stands between the introduction and the
    // first question.
    return AfterQuestions;
}

// Gives one list item. Whatever is not an error is worded and coloured as a warning.
QString findingItem(const Finding& finding)
{
    const bool error = finding.severity == Finding::Severity::Error;
    QString item = QStringLiteral("<li class=\"") +
                   (error ? QStringLiteral("error") : QStringLiteral("warning")) +
                   QStringLiteral("\">");
    if (finding.line > 0)
        item += QStringLiteral("строка ") + QString::number(finding.line) + QStringLiteral(": ");
    item += (error ? QStringLiteral("ошибка: ") : QStringLiteral("предупреждение: ")) +
            escaped(finding.text);
    if (finding.quoted)
        item += QStringLiteral("<span class=\"quoted\">«") + escaped(*finding.quoted) +
                QStringLiteral("»</span>");
    return item + QStringLiteral("</li>\n");
}

// The pointers are only read during the call. An empty list still gives a block, which says that
// there are no remarks, so a row without findings is not mistaken for one left unchecked.
QString findingsBlock(const QList<const Finding*>& findings)
{
    QString block = QStringLiteral("<aside class=\"findings\"><h3>Проверка</h3>\n");
    if (findings.isEmpty())
        return block + QStringLiteral("<p class=\"none\">Замечаний нет.</p></aside>\n");
    block += QStringLiteral("<ul>\n");
    for (const Finding* finding : findings)
        block += findingItem(*finding);
    return block + QStringLiteral("</ul></aside>\n");
}

// Returns markup, with the line numbers in a span, so it must be neither escaped nor put into an
// attribute. plainHeading gives the wording for attributes.
QString heading(const Screen& screen, const QuestionPlan& plan)
{
    switch (screen.kind) {
    case Screen::Kind::Intro:
        return QStringLiteral("Вступление");
    case Screen::Kind::Question: {
        QString title = QStringLiteral("Вопрос ") + QString::number(screen.question);
        // Questions are numbered from 1 and the list from 0, so question 3 reads element 2. A
        // question the plan did not keep gets a heading without line numbers.
        if (screen.question <= plan.questions.size()) {
            const PlannedQuestion& planned = plan.questions[screen.question - 1];
            title += QStringLiteral(" <span class=\"lines\">(строки ") +
                     QString::number(planned.firstLine) + QStringLiteral("–") +
                     QString::number(planned.lastLine) + QStringLiteral(")</span>");
        }
        return title;
    }
    case Screen::Kind::Results:
        return QStringLiteral("Результат (ученик выбрал лучшие ответы)");
    case Screen::Kind::Error:
        return QStringLiteral("Ошибка: здесь программа остановится");
    }
    return {};
}

// Draws one look's cell of a row: the picture, the map over its answers, its notes and, for a
// scrolling screen, the whole content. The heading must be plain text, because it is escaped here
// for the alt attributes.
QString figure(const LookWalk& look, const Screen& screen, const QString& heading)
{
    QString shown = QStringLiteral("<figure><figcaption>") + escaped(look.name) +
                    QStringLiteral(" (") + escaped(look.programs) +
                    QStringLiteral(")</figcaption>\n");
    // The picture is a widget grab, which leaves out the window's frame, so the title bar is
    // rebuilt in HTML. An error's message box goes without one.
    const bool box = screen.kind == Screen::Kind::Error;
    if (!box)
        shown += QStringLiteral("<div class=\"titlebar\">") + shownText(screen.caption) +
                 QStringLiteral("</div>");
    // Ties the image to its map by the file name without its extension: "a-q003.png" gives
    // "a-q003". The looks' prefixes must differ, or two maps on the page would share a name.
    const QString map = QFileInfo(screen.image).completeBaseName();
    shown += QStringLiteral("<img src=\"") + escaped(screen.image) + QStringLiteral("\" alt=\"") +
             escaped(heading + QStringLiteral(", ") + look.name) + u'"' +
             (screen.answers.isEmpty() ? QString() : QStringLiteral(" usemap=\"#") + map + u'"') +
             QStringLiteral(">\n");
    if (!screen.answers.isEmpty()) {
        // Pointing at an answer tells what it scores.
        shown += QStringLiteral("<map name=\"") + map + QStringLiteral("\">\n");
        for (const ShownAnswer& answer : screen.answers) {
            // Tests whether there is a score, not its value, so an answer worth 0 still shows its
            // points.
            const QString worth =
                QStringLiteral("Ответ ") + QString::number(answer.number) +
                (answer.score
                     ? QStringLiteral(": ") + counted(*answer.score, u"балл", u"балла", u"баллов")
                     : QStringLiteral(": оценка не цифра"));
            // QRect's right() and bottom() name the last pixel inside, hence the added 1: a place
            // starting at 10 and 100 wide has right() 109 and is written as 10 to 110.
            const QRect& place = answer.place;
            // One arg call fills both places of %5, so the alt text and the tooltip stay the same.
            shown += QStringLiteral("<area shape=\"rect\" coords=\"%1,%2,%3,%4\" alt=\"%5\" "
                                    "title=\"%5\" data-answer=\"%6\">\n")
                         .arg(place.left())
                         .arg(place.top())
                         .arg(place.right() + 1)
                         .arg(place.bottom() + 1)
                         .arg(escaped(worth))
                         .arg(answer.number);
        }
        shown += QStringLiteral("</map>\n");
    }
    if (!screen.notes.isEmpty()) {
        shown += QStringLiteral("<ul class=\"notes\">\n");
        for (const QString& note : screen.notes)
            shown += QStringLiteral("<li>") + escaped(note) + QStringLiteral("</li>\n");
        shown += QStringLiteral("</ul>\n");
    }
    // Empty unless the screen scrolls, so a screen that fits gets no second picture.
    if (!screen.wholeImage.isEmpty())
        shown += QStringLiteral("<div class=\"whole\">Целиком, с прокруткой:</div><img src=\"") +
                 escaped(screen.wholeImage) + QStringLiteral("\" alt=\"") +
                 escaped(heading + QStringLiteral(" целиком, ") + look.name) +
                 QStringLiteral("\">\n");
    return shown + QStringLiteral("</figure>\n");
}

// The heading as plain text, without line numbers or markup, for use in alt attributes.
QString plainHeading(const Screen& screen)
{
    switch (screen.kind) {
    case Screen::Kind::Intro:
        return QStringLiteral("Вступление");
    case Screen::Kind::Question:
        return QStringLiteral("Вопрос ") + QString::number(screen.question);
    case Screen::Kind::Results:
        return QStringLiteral("Результат");
    case Screen::Kind::Error:
        return QStringLiteral("Ошибка");
    }
    return {};
}

// Takes the title from the checker's summary. Without one it falls back to the caption of the
// first introduction that a look managed to draw, and then to the file's shown name. The result is
// not escaped yet.
QString testTitle(const CheckReport& report, const QList<LookWalk>& looks)
{
    if (report.summary)
        return report.summary->title;
    for (const LookWalk& look : looks) {
        if (!look.walk.screens.isEmpty() && look.walk.screens.first().kind == Screen::Kind::Intro)
            return look.walk.screens.first().caption;
    }
    return report.shownName;
}

// Returns the inside of a paragraph that previewPage opens and closes. For a walk cut short it
// closes that paragraph itself and opens a second one, so the caller's closing tag ends whichever
// is open.
QString aboutLine(const CheckReport& report, const QuestionPlan& plan, const QList<LookWalk>& looks)
{
    QString about =
        QStringLiteral("Файл: ") + shownText(report.shownName) + QStringLiteral(". Вопросов: ") +
        QString::number(plan.questionCount) +
        (plan.readToEnd ? QString() : QStringLiteral(" (прочитаны до ошибки)")) +
        QStringLiteral(". Проверка: ") +
        counted(report.errorCount, u"ошибка", u"ошибки", u"ошибок") + QStringLiteral(", ") +
        counted(report.warningCount, u"предупреждение", u"предупреждения", u"предупреждений") +
        u'.';
    // The counts cover all findings, while the lists may hold fewer: 120 errors counted, 100
    // listed and no warnings leave 20, and the page then says it shows only the first ones.
    const long long findingsLeft =
        report.errorCount + report.warningCount - report.errors.size() - report.warnings.size();
    if (findingsLeft > 0)
        about += QStringLiteral(" На странице — первые по строкам, как их печатает testcheck.");
    // One look cut short is enough for the message. For a test of 230 questions it says that 30
    // more are not shown.
    const bool cut = std::ranges::any_of(looks, [](const LookWalk& l) { return l.walk.cutShort; });
    if (cut)
        about += QStringLiteral("</p>\n<p class=\"about more\">Показаны первые ") +
                 QString::number(ShownQuestions) + QStringLiteral(" вопросов; в тесте их ещё ") +
                 QString::number(plan.questionCount - ShownQuestions) +
                 QStringLiteral(", они и экран результата здесь не показаны.");
    return about;
}

} // namespace

QString previewPage(const CheckReport& report, const QuestionPlan& plan,
                    const QList<LookWalk>& looks)
{
    const QString title = testTitle(report, looks);
    QString page = QStringLiteral("<!DOCTYPE html>\n<html lang=\"ru\">\n<head>\n<meta "
                                  "charset=\"utf-8\">\n<title>") +
                   shownText(title) +
                   QStringLiteral(" — так тест увидят ученики</title>\n<style>") +
                   QString::fromUtf8(Style) + QStringLiteral("</style>\n</head>\n<body>\n<h1>") +
                   shownText(title) + QStringLiteral("</h1>\n<p class=\"about\">") +
                   aboutLine(report, plan, looks) + QStringLiteral("</p>\n");

    // The blocks below are given pointers to this list's elements, so it must not change until the
    // page is finished. Each flag in placed belongs to the finding at the same index.
    const QList<Finding> findings = findingsOf(report);
    QList<bool> placed(findings.size(), false);
    // Marks what it returns as placed, so a second call for the same row gives nothing, and what
    // is still unmarked after the last row goes to the closing section.
    const auto findingsOfRow = [&](int row) {
        QList<const Finding*> these;
        for (qsizetype i = 0; i < findings.size(); ++i) {
            if (!placed[i] && findings[i].line > 0 && rowOf(findings[i], plan) == row) {
                these << &findings[i];
                placed[i] = true;
            }
        }
        return these;
    };

    QList<const Finding*> aboutFile;
    for (const Finding& finding : findings) {
        if (finding.line == 0)
            aboutFile << &finding;
    }
    if (!aboutFile.isEmpty())
        page += QStringLiteral("<section id=\"file\"><h2>Файл в целом</h2><div class=\"row\">") +
                findingsBlock(aboutFile) + QStringLiteral("</div></section>\n");

    // Looks can have walked different numbers of screens. The longest walk sets the number of
    // rows, and a shorter one is left out of the rows it lacks.
    qsizetype rows = 0;
    for (const LookWalk& look : looks)
        rows = std::max(rows, look.walk.screens.size());
    for (qsizetype row = 0; row < rows; ++row) {
        // Never null after the loop, as at least one look reaches every row below the maximum.
        // With walks of 3 and 5 screens, the last two rows take their heading and findings from
        // the second look.
        const Screen* first = nullptr;
        for (const LookWalk& look : looks) {
            if (row < look.walk.screens.size() && !first)
                first = &look.walk.screens[row];
        }
        const QString shownHeading = plainHeading(*first);
        page += QStringLiteral("<section id=\"screen-") + QString::number(row) +
                QStringLiteral("\"><h2>") + heading(*first, plan) +
                QStringLiteral("</h2>\n<div class=\"row\">\n");
        for (const LookWalk& look : looks) {
            if (row < look.walk.screens.size())
                page += figure(look, look.walk.screens[row], shownHeading);
        }
        QList<const Finding*> these;
        switch (first->kind) {
        case Screen::Kind::Intro:
            these = findingsOfRow(0);
            break;
        case Screen::Kind::Question:
            these = findingsOfRow(first->question);
            break;
        case Screen::Kind::Results:
            these = findingsOfRow(AfterQuestions);
            break;
        case Screen::Kind::Error:
            // An error at a question the plan kept shows that question's findings, and one past
            // the kept questions shows those after them. With 4 questions kept, an error at
            // question 5 takes AfterQuestions; one at question 0, before the window opened, takes
            // the introduction's findings.
            these = findingsOfRow(first->question > plan.questions.size() ? AfterQuestions
                                                                          : first->question);
            break;
        }
        // The message the student gets stands before the checker's findings, which explain the
        // same stop to the author.
        if (first->kind == Screen::Kind::Error)
            page += QStringLiteral("<aside class=\"findings\"><h3>Ученик увидит</h3><p "
                                   "class=\"error\">") +
                    escaped(first->errorText) + QStringLiteral("</p></aside>\n");
        page += findingsBlock(these) + QStringLiteral("</div>\n</section>\n");
    }

    // Left over are findings on lines whose screens were not drawn, such as those past the point
    // where a walk stopped.
    QList<const Finding*> rest;
    for (qsizetype i = 0; i < findings.size(); ++i) {
        if (!placed[i] && findings[i].line > 0)
            rest << &findings[i];
    }
    if (!rest.isEmpty())
        page += QStringLiteral("<section id=\"rest\"><h2>Дальше показанных экранов</h2><div "
                               "class=\"row\">") +
                findingsBlock(rest) + QStringLiteral("</div></section>\n");
    return page + QStringLiteral("</body>\n</html>\n");
}
