#include "messages.h"
#include "testfiles.h"
#include "textlines.h"
#include "windowedform.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <memory>

Q_DECLARE_METATYPE(Variant)

// Each look in a real window on an X server: the window is captured from the
// server at the introduction and on the first question, and pixels where the
// design puts each control must have that control's colour. With the
// environment variable SCREENSHOT_DIR set, the captures are saved there.
class RealWindowTest : public QObject {
    Q_OBJECT

private slots:
    void looksAsDesigned_data();
    void looksAsDesigned();
    void showsUtf16Test();
    void readableOnTheSystemTheme_data();
    void readableOnTheSystemTheme();
    void answerOverTheQuestion_data();
    void answerOverTheQuestion();
    void scrollBarInTheStyleColours_data();
    void scrollBarInTheStyleColours();
    void longPathInTheErrorBox();
    void longQuestionBrokenBetweenEvents_data();
    void longQuestionBrokenBetweenEvents();
    void answersSeenWhileAQuestionIsBroken_data();
    void answersSeenWhileAQuestionIsBroken();
    void exitWhileAQuestionIsBroken();
};

namespace {

// Starts a form on the test in folder and shows it in a real window; a
// fatal error fails the test.
std::unique_ptr<WindowedForm> startForm(const QString& folder, Variant variant)
{
    QDir::setCurrent(folder);
    auto form = std::make_unique<WindowedForm>(
        variant, QStringLiteral("credit"),
        [](const TestError& error) { QFAIL(qPrintable(error.description())); });
    form->form.Initialize();
    form->window.show();
    return form;
}

struct Sample {
    const char* where;
    QPoint point;
    QColor colour;
};

// What the last step left to lay out and paint is painted and flushed to
// the X server before the window's pixels are read back on the same
// connection, which the server answers in order.
QImage capture(QWidget& window)
{
    QCoreApplication::processEvents();
    window.repaint();
    return window.screen()->grabWindow(window.winId()).toImage();
}

// A busy X server is slow to map a window, and a busy machine to do what an
// event asks: the limits are generous.
constexpr int ExposedWithin = 60'000;
constexpr int DoneWithin = 60'000;

// A test whose second question is text, with two answers.
QByteArray longQuestionTest(const QByteArray& text)
{
    return "Long\r\nIntroduction\r\n.\r\nShort\r\n.\r\na\r\n,1\r\nb\r\n.0\r\n" + text +
           ".\r\nfirst\r\n,0\r\nsecond\r\n.1\r\n";
}

void checkSamples(const QImage& image, const QList<Sample>& samples)
{
    for (const Sample& sample : samples) {
        const QColor found = image.pixelColor(sample.point);
        QVERIFY2(found == sample.colour, qPrintable(QStringLiteral("%1 at (%2, %3) is %4, not %5")
                                                        .arg(sample.where)
                                                        .arg(sample.point.x())
                                                        .arg(sample.point.y())
                                                        .arg(found.name(), sample.colour.name())));
    }
}

void save(const QImage& image, const QString& name)
{
    const QString folder = qEnvironmentVariable("SCREENSHOT_DIR");
    if (!folder.isEmpty())
        QVERIFY(image.save(QDir(folder).filePath(name)));
}

double luminance(const QColor& colour)
{
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

// The contrast ratio of two colours as the Web Content Accessibility
// Guidelines define it: 1 for equal colours, 21 for black on white.
double contrast(const QColor& a, const QColor& b)
{
    const double first = luminance(a);
    const double second = luminance(b);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

// The highest contrast of any pixel inside area with face.
double strongestContrast(const QImage& image, const QRect& area, const QColor& face)
{
    double strongest = 1;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            strongest = std::max(strongest, contrast(image.pixelColor(x, y), face));
    }
    return strongest;
}

// Whether image holds exactly what widget draws of itself, where the widget
// stands in window.
bool showsWidget(const QImage& image, QWidget& window, QWidget& widget)
{
    const QImage drawn = widget.grab().toImage().convertToFormat(image.format());
    const QPoint at = widget.mapTo(&window, QPoint()) * window.devicePixelRatio();
    return image.copy(QRect(at, drawn.size())) == drawn;
}

// A row for each look.
void addVariants()
{
    QTest::addColumn<Variant>("variant");
    QTest::newRow("A") << Variant::A;
    QTest::newRow("B") << Variant::B;
}

bool darkThemeWanted()
{
    return qEnvironmentVariable("GTK_THEME").contains(QLatin1String("dark"), Qt::CaseInsensitive);
}

} // namespace

void RealWindowTest::looksAsDesigned_data()
{
    QTest::addColumn<Variant>("variant");
    QTest::addColumn<QString>("example");
    QTest::addColumn<QColor>("window");
    QTest::addColumn<QColor>("control");
    QTest::addColumn<int>("labelTop");
    QTest::addColumn<QPoint>("mainButton");
    QTest::newRow("A") << Variant::A << "review" << QColor(0xFFFFC0) << QColor(0xFFFF80) << 0
                       << QPoint(24, 296);
    QTest::newRow("B") << Variant::B << "amines" << QColor(0xC0FFC0) << QColor(0xC0FFC0) << 8
                       << QPoint(16, 304);
}

void RealWindowTest::looksAsDesigned()
{
    QFETCH(Variant, variant);
    QFETCH(QString, example);
    QFETCH(QColor, window);
    QFETCH(QColor, control);
    QFETCH(int, labelTop);
    QFETCH(QPoint, mainButton);

    const auto form = startForm(QStringLiteral(EXAMPLES_DIR "/") + example, variant);
    QVERIFY(QTest::qWaitForWindowExposed(&form->window, ExposedWithin));

    const QColor buttonFace(0xFFFF80);
    const QImage introduction = capture(form->window);
    QCOMPARE(introduction.size(), QSize(551, 352) * form->window.devicePixelRatio());
    save(introduction,
         QStringLiteral("variant-%1-introduction.png").arg(variant == Variant::A ? 'a' : 'b'));
    checkSamples(
        introduction,
        {{"window", {5, 5}, window},
         {"window below the label", {300, 270}, window},
         {"label", {526, labelTop + 1}, control},
         {"main button", mainButton + QPoint(6, 6), buttonFace},
         {"exit button", form->window.command(2).geometry().topLeft() + QPoint(5, 5), buttonFace},
         {"about button", form->window.command(3).geometry().topLeft() + QPoint(5, 5),
          buttonFace}});

    form->window.command(1).click();
    const QImage question = capture(form->window);
    save(question,
         QStringLiteral("variant-%1-question.png").arg(variant == Variant::A ? 'a' : 'b'));
    const QRect option = form->window.option(1).geometry();
    checkSamples(question, {{"window", {5, 5}, window},
                            {"first option", {option.right() - 3, option.center().y()}, control},
                            {"main button", mainButton + QPoint(6, 6), buttonFace}});
}

// A test saved as Windows Notepad's "Unicode" (UTF-16 little-endian with
// its byte order mark): its Cyrillic title names the window, and its answers
// are drawn on their options.
void RealWindowTest::showsUtf16Test()
{
    const QString text = u"Амины\r\nВыберите один ответ.\r\n.\r\nКакой амин первичный?\r\n.\r\n"
                         u"Метиламин\r\n,1\r\nДиметиламин\r\n,0\r\nТриметиламин\r\n.0\r\n"_qs;
    const TestFolder folder(utf16(text, ByteOrder::Little));

    const auto form = startForm(folder.folder(), Variant::B);
    QVERIFY(QTest::qWaitForWindowExposed(&form->window, ExposedWithin));
    QCOMPARE(form->window.windowHandle()->title(), u"Амины"_qs);
    QCOMPARE(form->window.label().text(),
             u"Выберите один ответ.\n"_qs); // the label shows CR LF as a break

    form->window.command(1).click();
    const QImage question = capture(form->window);
    save(question, QStringLiteral("utf16-question.png"));
    QCOMPARE(form->window.label().text(), u"Какой амин первичный? "_qs);
    const QStringList answers = {u"Метиламин "_qs, u"Диметиламин "_qs, u"Триметиламин "_qs};
    for (int number = 1; number <= 3; ++number) {
        OptionButton& option = form->window.option(number);
        QCOMPARE(option.caption(), answers[number - 1]);
        QVERIFY(option.isVisible());
        // The caption is drawn: dark pixels of its letters on the option.
        const QRect area = option.geometry().adjusted(20, 2, -2, -2);
        int dark = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x)
                dark += question.pixelColor(x, y).lightness() < 100 ? 1 : 0;
        }
        QVERIFY2(dark > 30,
                 qPrintable(QStringLiteral("option %1: %2 dark pixels").arg(number).arg(dark)));
    }
    QVERIFY(form->window.option(4).isHidden());
}

void RealWindowTest::readableOnTheSystemTheme_data()
{
    QTest::addColumn<Variant>("variant");
    QTest::addColumn<QString>("example");
    QTest::addColumn<QColor>("answerFace");
    QTest::newRow("A") << Variant::A << "review" << QColor(0xFFFF80);
    QTest::newRow("B") << Variant::B << "amines" << QColor(0xC0FFC0);
}

// Run on a light desktop and again under a dark system theme: the button
// captions and the radio marks keep a contrast of at least 4.5 : 1 with the
// faces the design fixes.
void RealWindowTest::readableOnTheSystemTheme()
{
    QFETCH(Variant, variant);
    QFETCH(QString, example);
    QFETCH(QColor, answerFace);
    if (darkThemeWanted())
        QVERIFY2(QApplication::palette().color(QPalette::Window).lightness() < 128,
                 "the dark system theme is not in force: the check would prove nothing");

    const auto form = startForm(QStringLiteral(EXAMPLES_DIR "/") + example, variant);
    QVERIFY(QTest::qWaitForWindowExposed(&form->window, ExposedWithin));
    form->window.command(1).click();
    QRadioButton& option = form->window.option(1);
    const QImage unchosen = capture(form->window);
    option.click();
    const QImage chosen = capture(form->window);
    save(chosen, QStringLiteral("variant-%1-%2-theme.png")
                     .arg(variant == Variant::A ? 'a' : 'b')
                     .arg(darkThemeWanted() ? QStringLiteral("dark") : QStringLiteral("light")));

    const QColor buttonFace(0xFFFF80);
    for (int number = 1; number <= 3; ++number) {
        const QRect button = form->window.command(number).geometry().adjusted(3, 3, -3, -3) &
                             form->window.rect().adjusted(0, 0, -3, 0);
        const double seen = strongestContrast(chosen, button, buttonFace);
        QVERIFY2(seen >= 4.5, qPrintable(QStringLiteral("caption of Command%1: contrast %2 : 1")
                                             .arg(number)
                                             .arg(seen, 0, 'f', 2)));
    }

    QStyleOptionButton indicator;
    indicator.initFrom(&option);
    const QRect mark =
        option.style()->subElementRect(QStyle::SE_RadioButtonIndicator, &indicator, &option);
    const QPoint centre = option.mapTo(&form->window, mark.center());
    const double chosenMark = contrast(chosen.pixelColor(centre), unchosen.pixelColor(centre));
    QVERIFY2(chosenMark >= 4.5,
             qPrintable(QStringLiteral("chosen against unchosen radio mark: contrast %1 : 1")
                            .arg(chosenMark, 0, 'f', 2)));
    const double ring = strongestContrast(
        chosen, QRect(option.mapTo(&form->window, mark.topLeft()), mark.size()), answerFace);
    QVERIFY2(
        ring >= 4.5,
        qPrintable(QStringLiteral("radio mark on its face: contrast %1 : 1").arg(ring, 0, 'f', 2)));
}

void RealWindowTest::answerOverTheQuestion_data()
{
    addVariants();
}

// A first answer without text is never shown, so the second answer of a long
// question stands where it stood under a short one: over the question's
// text. It is drawn over the text, and a click there chooses it.
void RealWindowTest::answerOverTheQuestion()
{
    QFETCH(Variant, variant);
    const QByteArray longText = QByteArray("A long question ").repeated(40);
    const TestFolder folder("Over\r\nIntroduction\r\n.\r\nShort\r\n.\r\na\r\n,1\r\nb\r\n.0\r\n" +
                            longText + "\r\n.\r\n,0\r\nover the text\r\n.1\r\n");
    const auto form = startForm(folder.folder(), variant);
    QVERIFY(QTest::qWaitForWindowExposed(&form->window, ExposedWithin));
    FormWindow& window = form->window;
    window.command(1).click();
    window.option(1).click();
    window.command(1).click();
    OptionButton& answer = window.option(2);
    QVERIFY(answer.isVisible());
    QVERIFY2(answer.geometry().intersects(window.label().geometry()),
             "the answer does not stand over the text: the case proves nothing");

    QVERIFY(showsWidget(capture(window), window, answer));
    const QPoint centre = answer.mapTo(&window, answer.rect().center());
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, centre);
    QTRY_VERIFY_WITH_TIMEOUT(answer.isChecked(), DoneWithin);
    QVERIFY(window.command(1).isEnabled());
}

void RealWindowTest::scrollBarInTheStyleColours_data()
{
    addVariants();
}

// A question too long for the window scrolls; its bar is drawn as the
// toolkit draws it, none of it in the window's own foreground colour.
void RealWindowTest::scrollBarInTheStyleColours()
{
    QFETCH(Variant, variant);
    const TestFolder folder("Scroll\r\nIntroduction\r\n.\r\n" +
                            QByteArray("A long question\r\n").repeated(100) +
                            ".\r\na\r\n,1\r\nb\r\n.0\r\n");
    const auto form = startForm(folder.folder(), variant);
    QVERIFY(QTest::qWaitForWindowExposed(&form->window, ExposedWithin));
    FormWindow& window = form->window;
    window.command(1).click();
    QScrollBar* bar = window.findChild<QScrollArea*>()->verticalScrollBar();
    QTRY_VERIFY_WITH_TIMEOUT(bar->isVisible(), DoneWithin);

    const QImage image = capture(window);
    save(image, QStringLiteral("scroll-bar-%1.png").arg(variant == Variant::A ? 'a' : 'b'));
    QVERIFY(showsWidget(image, window, *bar));
    const QImage barImage = bar->grab().toImage();
    const QColor foreground = designOf(variant).windowForeground;
    int darkest = 255;
    for (int y = 0; y < barImage.height(); ++y) {
        for (int x = 0; x < barImage.width(); ++x) {
            const QColor found = barImage.pixelColor(x, y);
            QVERIFY2(found != foreground,
                     qPrintable(QStringLiteral("the bar has the window's foreground at (%1, %2)")
                                    .arg(x)
                                    .arg(y)));
            darkest = std::min(darkest, found.lightness());
        }
    }
    // The style's arrows are dark on its light buttons.
    QVERIFY2(
        darkest < 100,
        qPrintable(QStringLiteral("the darkest pixel of the bar has lightness %1").arg(darkest)));
}

// A test missing in a folder of 4,000 characters: the box fits the screen
// and shows its whole explanation, each of its lines within the box's text,
// and the path whole or, where the screen is too small for it (as an
// 800 x 600 one), by its two ends around an ellipsis.
void RealWindowTest::longPathInTheErrorBox()
{
    QString path;
    for (int segment = 0; segment < 16; ++segment)
        path += u'/' + QString(250, QChar(u'a' + segment));
    path += QStringLiteral("/test.txt");
    const TestError error = TestError::fileNotFound(path);

    QImage image;
    QRect frame;
    QString shown;
    QRect textArea;
    int textHeight = 0;
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        QVERIFY(box);
        QVERIFY(QTest::qWaitForWindowExposed(box, ExposedWithin));
        auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        QVERIFY(label);
        image = capture(*box);
        frame = box->frameGeometry();
        shown = label->text();
        textArea = label->contentsRect();
        textHeight = label->heightForWidth(textArea.width());
        box->close();
    });
    const QString nativePath = QDir::toNativeSeparators(path);
    showError(error.name(), error.description(), nativePath);
    save(image, QStringLiteral("long-path-box.png"));
    QVERIFY2(QGuiApplication::primaryScreen()->availableGeometry().contains(frame),
             qPrintable(QStringLiteral("the box stands at %1, %2, %3 x %4")
                            .arg(frame.x())
                            .arg(frame.y())
                            .arg(frame.width())
                            .arg(frame.height())));
    shown.remove(QChar(0x200B));
    QVERIFY2(shown.endsWith(error.explanation()), qPrintable(shown));
    const QString fileLine = shown.split(u'\n').filter(QStringLiteral("Файл: ")).value(0);
    const QString shownPath = fileLine.sliced(std::min(fileLine.size(), qsizetype(6)));
    if (shownPath != nativePath) {
        const QStringList ends = shownPath.split(u'\u2026');
        QVERIFY2(ends.size() == 2 && !ends[0].isEmpty() && !ends[1].isEmpty() &&
                     nativePath.startsWith(ends[0]) && nativePath.endsWith(ends[1]),
                 qPrintable(shownPath));
    }
    QVERIFY2(textHeight <= textArea.height(),
             qPrintable(QStringLiteral("the text needs %1 pixels, the box shows %2")
                            .arg(textHeight)
                            .arg(textArea.height())));
}

void RealWindowTest::longQuestionBrokenBetweenEvents_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("20,000 lines") << QByteArray("a line of a long question\r\n").repeated(20'000);
    QTest::newRow("a 300 kB line") << QByteArray(300'000, 'x') + "\r\n";
}

// The click that brings a long question returns before its text is broken:
// events are handled meanwhile, the exit button among them. The answers show
// at once, stacked under the text as tall as it is known to be, below the
// view, the first one focused and the scroll bar shown; once the text is
// broken they stand under the whole text and the bar reaches just below them.
void RealWindowTest::longQuestionBrokenBetweenEvents()
{
    QFETCH(QByteArray, text);
    const TestFolder folder(longQuestionTest(text));
    const auto form = startForm(folder.folder(), Variant::A);
    QVERIFY(QTest::qWaitForWindowExposed(&form->window, ExposedWithin));
    FormWindow& window = form->window;
    Label& label = window.label();
    QScrollArea* area = window.findChild<QScrollArea*>();
    QScrollBar* bar = area->verticalScrollBar();
    window.command(1).click();
    window.option(1).click();
    window.command(1).click();

    QVERIFY(!label.laidOut());
    QVERIFY(window.option(1).isVisible() && window.option(2).isVisible());
    QCOMPARE(window.option(1).y(), label.y() + label.height() + 7);
    QCOMPARE(window.option(2).y(), window.option(1).geometry().bottom() + 1 + 7);
    QVERIFY(window.option(1).mapTo(area->viewport(), QPoint()).y() >= area->viewport()->height());
    QCOMPARE(window.focusWidget(), &window.option(1));
    // One pass of the event loop at a time, so that the check comes as soon
    // as an event was handled, however fast the text is broken.
    bool handled = false;
    QTimer::singleShot(0, [&handled] { handled = true; });
    while (!handled)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QVERIFY2(!label.laidOut(), "no event was handled while the text was broken");
    QVERIFY(bar->isVisible());

    QTRY_VERIFY_WITH_TIMEOUT(label.laidOut(), 2 * DoneWithin);
    TextLines whole(LineTops::AsDrawText);
    whole.setText(label.text(), label.font(), label.contentsRect().width());
    QCOMPARE(label.height(), whole.height());
    QCOMPARE(window.option(1).y(), label.y() + whole.height() + 7);
    QCOMPARE(window.option(2).y(), window.option(1).geometry().bottom() + 1 + 7);
    QVERIFY(window.option(2).isVisible());
    QCOMPARE(area->widget()->height(), window.option(2).geometry().bottom() + 1 + 7);
    QCOMPARE(bar->maximum(), area->widget()->height() - area->viewport()->height());
    QCOMPARE(window.focusWidget(), &window.option(1));

    // It opens at its top, also when the window is made active only now, as
    // a click on it does on a server without a window manager; the keyboard
    // moving to an answer brings that answer into view.
    window.activateWindow();
    QTRY_VERIFY_WITH_TIMEOUT(window.isActiveWindow(), DoneWithin);
    QCoreApplication::processEvents();
    QCOMPARE(bar->value(), 0);
    QTest::keyClick(&window.option(1), Qt::Key_Down);
    QCOMPARE(window.focusWidget(), &window.option(2));
    QWidget* viewport = area->viewport();
    const QRect answer(window.option(2).mapTo(viewport, QPoint()), window.option(2).size());
    QVERIFY2(
        viewport->rect().contains(answer),
        qPrintable(
            QStringLiteral("answer at %1, view %2 high").arg(answer.y()).arg(viewport->height())));
}

void RealWindowTest::answersSeenWhileAQuestionIsBroken_data()
{
    longQuestionBrokenBetweenEvents_data();
}

// The answers, shown at once at the foot of a long question still being
// broken, stay where they are seen as the breaking corrects the text's
// height: a view scrolled to them stays at the end, and once the text is
// broken they stand there under the whole text.
void RealWindowTest::answersSeenWhileAQuestionIsBroken()
{
    QFETCH(QByteArray, text);
    const TestFolder folder(longQuestionTest(text));
    const auto form = startForm(folder.folder(), Variant::B);
    QVERIFY(QTest::qWaitForWindowExposed(&form->window, ExposedWithin));
    FormWindow& window = form->window;
    QScrollArea* area = window.findChild<QScrollArea*>();
    QScrollBar* bar = area->verticalScrollBar();
    window.command(1).click();
    window.option(1).click();
    window.command(1).click();
    QVERIFY(!window.label().laidOut());
    bar->setValue(bar->maximum());
    const auto answerInView = [&] {
        return QRect(window.option(2).mapTo(area->viewport(), QPoint()), window.option(2).size());
    };
    const QRect seen = answerInView();
    QVERIFY(area->viewport()->rect().contains(seen));

    QTRY_VERIFY_WITH_TIMEOUT(window.label().laidOut(), 2 * DoneWithin);
    QCOMPARE(window.option(1).y(), window.label().y() + window.label().height() + 7);
    QCOMPARE(bar->value(), bar->maximum());
    QCOMPARE(answerInView(), seen);
}

void RealWindowTest::exitWhileAQuestionIsBroken()
{
    const TestFolder folder("Long\r\nIntroduction\r\n.\r\n" +
                            QByteArray("a line of a long question\r\n").repeated(20'000) +
                            ".\r\nfirst\r\n.1\r\n");
    const auto form = startForm(folder.folder(), Variant::B);
    QVERIFY(QTest::qWaitForWindowExposed(&form->window, ExposedWithin));
    FormWindow& window = form->window;
    window.command(1).click();
    QVERIFY(!window.label().laidOut());
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {},
                      window.command(2).geometry().center());
    QTRY_VERIFY_WITH_TIMEOUT(!window.isVisible(), DoneWithin);
    QVERIFY(!window.label().laidOut());
}

QTEST_MAIN(RealWindowTest)
#include "tst_realwindow.moc"
