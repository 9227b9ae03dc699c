// The long-text engine on its own: lines broken in parts as the whole text
// would break, never inside a character, and at the text's own width as the
// layout engine breaks them, a long text broken to its end between events
// and the lines a paint exposes before it draws them, a band drawn as the
// whole text draws it, the glyphs it keeps for painting always those of the
// text it holds, and the scroll bar drawn from kept images exactly as its
// style draws it, whatever state it was drawn in before.

#include "longtext.h"
#include "qtlayout.h"
#include "scrollbarstyle.h"
#include "textlines.h"

#include <QApplication>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTimer>

namespace {

constexpr int Width = 505;

QFont engineFont()
{
    QFont font;
    font.setPixelSize(18);
    return font;
}

// What draw paints of a band of a text, from the text's top, in black on
// white.
template <typename Draw>
QImage drawnBand(const QRect& band, Draw draw)
{
    QImage image(band.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    painter.translate(0, -band.top());
    draw(painter);
    return image;
}

QImage drawn(const TextLines& lines, const QRect& band)
{
    return drawnBand(band, [&](QPainter& painter) { lines.draw(painter, QPointF(0, 0), band); });
}

QImage drawn(const TextLines& lines, QSize size)
{
    return drawn(lines, QRect(QPoint(0, 0), size));
}

// As a widget's paint of the band draws it.
QImage drawn(LongText& text, const QRect& band, int height)
{
    return drawnBand(band,
                     [&](QPainter& painter) { text.draw(painter, QPoint(0, 0), band, height); });
}

// Many more lines than are broken when a text is set, or one word of many
// parts, which has no break opportunity.
QString longText(bool oneWord)
{
    if (oneWord)
        return u"ж"_qs.repeated(100'000);
    QString text;
    for (int line = 1; line <= 3'000; ++line)
        text += QStringLiteral("Строка введения номер %1, не длиннее надписи.\n").arg(line);
    return text;
}

// A long text as its widget holds it, which shows none of it and counts
// the times it is told of lines broken, and keeps what it is asked to paint
// again.
struct ShownText {
    int brokenTimes = 0;
    QList<QRect> repaints;
    LongText text{[] { return QRect(); }, [this] { ++brokenTimes; },
                  [this](const QRect& part) { repaints << part; }};
};

// A state the scroll bar can be in.
struct BarState {
    const char* name;
    int value;
    int maximum;
    QStyle::SubControl active;
    bool sunken;
    bool enabled;
};

const BarState BarStates[] = {
    {"at the top", 0, 100'000, QStyle::SC_None, false, true},
    {"in the middle", 50'000, 100'000, QStyle::SC_None, false, true},
    {"at the bottom", 100'000, 100'000, QStyle::SC_None, false, true},
    {"a long slider at the top", 0, 20, QStyle::SC_None, false, true},
    {"a long slider at the bottom", 20, 20, QStyle::SC_None, false, true},
    {"the slider under the pointer", 0, 100, QStyle::SC_ScrollBarSlider, false, true},
    {"the slider pressed", 50, 100, QStyle::SC_ScrollBarSlider, true, true},
    {"the up arrow under the pointer", 0, 100, QStyle::SC_ScrollBarSubLine, false, true},
    {"the up arrow pressed", 0, 100, QStyle::SC_ScrollBarSubLine, true, true},
    {"the down arrow pressed", 100, 100, QStyle::SC_ScrollBarAddLine, true, true},
    {"disabled", 30, 100, QStyle::SC_None, false, false},
};

constexpr int BarHeight = 289;

QStyleOptionSlider barOption(QScrollBar& bar, const BarState& state)
{
    bar.setEnabled(state.enabled);
    QStyleOptionSlider option;
    option.initFrom(&bar);
    option.subControls = QStyle::SC_All;
    option.orientation = Qt::Vertical;
    option.minimum = 0;
    option.maximum = state.maximum;
    option.sliderPosition = option.sliderValue = state.value;
    option.pageStep = BarHeight;
    option.singleStep = 1;
    option.activeSubControls = state.active;
    if (state.sunken)
        option.state |= QStyle::State_Sunken;
    return option;
}

} // namespace

Q_DECLARE_METATYPE(const BarState*)

class TextViewTest : public QObject {
    Q_OBJECT

private slots:
    void longWordsWrapAnywhere_data();
    void longWordsWrapAnywhere();
    void brokenInPartsAsAWhole_data();
    void brokenInPartsAsAWhole();
    void aBrokenTextBreaksNoFurther();
    void shortParagraphsAreTheirLines();
    void aTextAtItsOwnWidthBreaksAsTheLayoutEngine_data();
    void aTextAtItsOwnWidthBreaksAsTheLayoutEngine();
    void aNewFontBreaksWithItsOwnWidths();
    void aLongTextIsBrokenBetweenEvents_data();
    void aLongTextIsBrokenBetweenEvents();
    void aPaintBreaksAPartAtMost_data();
    void aPaintBreaksAPartAtMost();
    void afterLayOutRunsOnceTheTextIsBroken_data();
    void afterLayOutRunsOnceTheTextIsBroken();
    void stackedLinesDrawAsTheLayoutEngine_data();
    void stackedLinesDrawAsTheLayoutEngine();
    void aBandDrawsAsTheWholeText_data();
    void aBandDrawsAsTheWholeText();
    void aNewTextIsDrawnWithItsOwnGlyphs_data();
    void aNewTextIsDrawnWithItsOwnGlyphs();
    void scrollBarDrawsAsItsStyle_data();
    void scrollBarDrawsAsItsStyle();
};

void TextViewTest::longWordsWrapAnywhere_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::newRow("one long word") << u"ж"_qs.repeated(300) << 505;
    QTest::newRow("a long word between short ones")
        << u"начало "_qs + u"x"_qs.repeated(500) + u" конец"_qs << 505;
    QTest::newRow("a long word after a line break")
        << u"a\n"_qs + u"W"_qs.repeated(200) + u"\nb"_qs << 300;
    QTest::newRow("a long word of more than one part") << u"y"_qs.repeated(20'000) << 505;
    QTest::newRow("characters outside the basic plane") << u"\U0001D400"_qs.repeated(3000) << 505;
    // Every part of the paragraph then ends between the halves of a pair.
    QTest::newRow("characters outside the basic plane after one inside it")
        << u"a"_qs + u"\U0001D400"_qs.repeated(3000) << 505;
    QTest::newRow("the same, in a narrow line") << u"a"_qs + u"\U0001D400"_qs.repeated(3000) << 20;
}

// Nothing is lost: the lines hold the text in order, each no wider than the
// width as Qt measures it, and none starts or ends inside a character.
void TextViewTest::longWordsWrapAnywhere()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    const QFont font = engineFont();

    TextLines lines(LineTops::AsDrawText);
    lines.setText(text, font, width);
    QVERIFY(lines.lineCount() > 1);
    QString joined;
    for (qsizetype i = 0; i < lines.lineCount(); ++i) {
        const QString line = lines.line(i).toString();
        QVERIFY2(QFontMetricsF(font).horizontalAdvance(line.trimmed()) <= width + 1,
                 qPrintable(QStringLiteral("line %1 is too wide").arg(i)));
        QVERIFY2(!line.isEmpty() && !line.front().isLowSurrogate() &&
                     !line.back().isHighSurrogate(),
                 qPrintable(QStringLiteral("line %1 is broken inside a character").arg(i)));
        joined += line;
        if (i + 1 < lines.lineCount() && text.at(joined.size()) == u'\n')
            joined += u'\n';
    }
    QCOMPARE(joined, text);
}

void TextViewTest::brokenInPartsAsAWhole_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("step"); // characters broken at a time
    const QString wrapped = u"Строка введения, которая немного длиннее ширины надписи и потому "
                            u"переносится на вторую строку\n"_qs;
    QTest::newRow("many wrapped paragraphs, a little at a time") << wrapped.repeated(300) << 100;
    QTest::newRow("many wrapped paragraphs, a part at a time") << wrapped.repeated(300) << 10'000;
    QTest::newRow("short and wrapped paragraphs mixed")
        << (u"коротко\n\n"_qs + wrapped).repeated(200) << 3'000;
    QTest::newRow("one paragraph of many words")
        << u"слово и ещё одно "_qs.repeated(3'000) << 5'000;
    QTest::newRow("one long word") << u"x"_qs.repeated(30'000) << 1'000;
    QTest::newRow("one long word of Latin letters and digits, kerned")
        << u"AVAWTyToLTxyz0123456789"_qs.repeated(3'000) << 20'000;
    QTest::newRow("one long Cyrillic word") << u"щЩжЁёАя"_qs.repeated(6'000) << 20'000;
    QTest::newRow("one paragraph of many Latin words")
        << u"Words1 and2 more3 "_qs.repeated(3'000) << 20'000;
    QTest::newRow("one long word of Latin and Cyrillic letters, long runs of each")
        << (u"x"_qs.repeated(1'000) + u"ж"_qs.repeated(1'000)).repeated(20) << 20'000;
    QTest::newRow("long words, then a word of the other alphabet, and words")
        << u"x"_qs.repeated(40'000) + u" "_qs + u"я"_qs.repeated(20'000) +
               u"Q слово и ещё "_qs.repeated(500)
        << 7'000;
    QTest::newRow("long words ending paragraphs")
        << (u"y"_qs.repeated(20'000) + u"\n"_qs + u"Ж"_qs.repeated(17'000) + u"\n"_qs).repeated(2)
        << 30'000;
    QTest::newRow("one long word outside the basic plane, after one inside it")
        << u"a"_qs + u"\U0001D400"_qs.repeated(1'500) << 500;
}

// Broken a part at a time, a text has the lines that Qt's layout engine
// gives the whole text at once.
void TextViewTest::brokenInPartsAsAWhole()
{
    QFETCH(QString, text);
    QFETCH(int, step);
    const QFont font = engineFont();

    TextLines lines(LineTops::AsDrawText);
    lines.setTextUnbroken(text, font, Width);
    int parts = 0;
    while (!lines.complete()) {
        lines.breakMore(step);
        ++parts;
    }
    QVERIFY(parts > 1);

    QTextLayout whole(QString(text).replace(u'\n', QChar::LineSeparator), font);
    layOut(whole, Width);
    QCOMPARE(lines.lineCount(), qsizetype(whole.lineCount()));
    for (int i = 0; i < whole.lineCount(); ++i)
        QCOMPARE(lines.line(i).data() - lines.text().constData(),
                 qsizetype(whole.lineAt(i).textStart()));
}

// Breaking asked for once a text is broken to its end, as a breaking timer
// still running may ask, adds no line.
void TextViewTest::aBrokenTextBreaksNoFurther()
{
    TextLines lines(LineTops::AsDrawText);
    lines.setText(u"одна строка\nи ещё одна"_qs, engineFont(), Width);
    QCOMPARE(lines.lineCount(), 2);
    const int height = lines.height();
    lines.breakMore(100);
    QCOMPARE(lines.lineCount(), 2);
    QCOMPARE(lines.height(), height);
}

// Paragraphs that plainly fit are taken whole without the layout engine:
// each line is its paragraph's text, without the line feed that ends it.
void TextViewTest::shortParagraphsAreTheirLines()
{
    const QString text = u"один\nдва\n\nтри"_qs;
    TextLines lines(LineTops::AsDrawText);
    lines.setText(text, engineFont(), Width);
    const QStringList paragraphs = text.split(u'\n');
    QCOMPARE(lines.lineCount(), paragraphs.size());
    for (qsizetype i = 0; i < lines.lineCount(); ++i)
        QCOMPARE(lines.line(i).toString(), paragraphs[i]);
}

// A text set again in a larger font is broken with that font's widths, not
// with those the smaller one left behind.
void TextViewTest::aTextAtItsOwnWidthBreaksAsTheLayoutEngine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("italic");
    // Their last letters reach further right than their advances.
    QTest::newRow("a short word ending in ď") << u"loď"_qs << false;
    QTest::newRow("an italic formula ending in f") << u"y = f"_qs << true;
}

// At every width about its own, a short text has the lines that Qt's layout
// engine gives it, which counts the ink of its last glyph beyond its advance.
void TextViewTest::aTextAtItsOwnWidthBreaksAsTheLayoutEngine()
{
    QFETCH(QString, text);
    QFETCH(bool, italic);
    QFont font = engineFont();
    font.setItalic(italic);
    const int natural = int(QFontMetricsF(font).horizontalAdvance(text));

    for (int width = natural - 2; width <= natural + 12; ++width) {
        TextLines lines(LineTops::AsDrawText);
        lines.setText(text, font, width);
        QTextLayout whole(text, font);
        layOut(whole, width);
        const QString at = QStringLiteral("at width %1").arg(width);
        QVERIFY2(lines.lineCount() == whole.lineCount(), qPrintable(at));
        for (int i = 0; i < whole.lineCount(); ++i)
            QVERIFY2(lines.line(i).data() - lines.text().constData() == whole.lineAt(i).textStart(),
                     qPrintable(at));
    }
}

void TextViewTest::aNewFontBreaksWithItsOwnWidths()
{
    const QString text = u"строка, что мелким шрифтом умещается в ширину, а крупным нет"_qs;
    QFont small = engineFont();
    small.setPixelSize(10);
    QFont large = engineFont();
    large.setPixelSize(40);
    TextLines lines(LineTops::AsDrawText);
    lines.setText(text, small, Width);
    QCOMPARE(lines.lineCount(), 1);
    lines.setText(text, large, Width);
    TextLines fresh(LineTops::AsDrawText);
    fresh.setText(text, large, Width);
    QVERIFY(fresh.lineCount() > 1);
    QCOMPARE(lines.lineCount(), fresh.lineCount());
    QCOMPARE(lines.height(), fresh.height());
}

void TextViewTest::aLongTextIsBrokenBetweenEvents_data()
{
    QTest::addColumn<bool>("oneWord");
    QTest::newRow("many short lines") << false;
    QTest::newRow("one long word") << true;
}

// Set, a long text has its first lines, down to where it was asked; nothing
// asks for the rest, and it is broken all the same, in parts between which
// other events are handled, told of at least when it ends, into the lines of
// the whole text broken at once.
void TextViewTest::aLongTextIsBrokenBetweenEvents()
{
    QFETCH(bool, oneWord);
    const QString text = longText(oneWord);
    constexpr int FirstBottom = 300;

    ShownText shown;
    shown.text.setText(text, engineFont(), Width, FirstBottom);
    QVERIFY(!shown.text.complete());
    QVERIFY(shown.text.lines().height() >= FirstBottom);
    QCOMPARE(shown.brokenTimes, 0);
    int eventsWhileBroken = 0;
    QTimer otherEvents;
    connect(&otherEvents, &QTimer::timeout, [&] { eventsWhileBroken += !shown.text.complete(); });
    otherEvents.start(0);
    QTRY_VERIFY_WITH_TIMEOUT(shown.text.complete(), 60'000);
    QVERIFY2(eventsWhileBroken > 1, "broken in one event");
    QVERIFY(shown.brokenTimes >= 1);

    TextLines whole(LineTops::AsDrawText);
    whole.setText(text, engineFont(), Width);
    QCOMPARE(shown.text.lines().lineCount(), whole.lineCount());
    QCOMPARE(shown.text.lines().height(), whole.height());
}

void TextViewTest::aPaintBreaksAPartAtMost_data()
{
    QTest::addColumn<bool>("oneWord");
    QTest::addColumn<bool>("nearTheEnd"); // of the estimated height
    QTest::newRow("lines far below those broken") << false << false;
    QTest::newRow("lines near the end") << false << true;
    QTest::newRow("a long word far below what is broken") << true << false;
    QTest::newRow("a long word near its end") << true << true;
}

// A paint of lines far below those broken when the text was set, or near
// the estimated end, as a dragged scroll bar's thumb asks at once, breaks no
// more than one part, so that no event waits long behind it: it draws the
// lines broken so far, and none below them. Once the breaking between
// events reaches the band, the widget is asked to paint it again, and it
// is drawn as the whole text broken at once draws it.
void TextViewTest::aPaintBreaksAPartAtMost()
{
    QFETCH(bool, oneWord);
    QFETCH(bool, nearTheEnd);
    const QString text = longText(oneWord);
    TextLines whole(LineTops::AsDrawText);
    whole.setText(text, engineFont(), Width);

    ShownText shown;
    shown.text.setText(text, engineFont(), Width, 300);
    const int height = shown.text.lines().estimatedHeight();
    const QRect band(0, nearTheEnd ? height - 300 : height / 2, Width, 300);
    QVERIFY(shown.text.lines().height() < band.top());
    const QImage expected = drawn(whole, band);
    // Text on the band, unless it lies below the text's real end.
    QCOMPARE(ofOneColour(expected), nearTheEnd && whole.height() <= band.top());
    const QImage blank = drawnBand(band, [](QPainter&) {});
    QCOMPARE(drawn(shown.text, band, height), blank);
    QVERIFY(!shown.text.complete());
    QVERIFY(shown.text.lines().height() < band.top());
    QCOMPARE(shown.brokenTimes, 0);
    QVERIFY(shown.repaints.isEmpty());

    QTRY_COMPARE_WITH_TIMEOUT(shown.repaints, QList<QRect>{band}, 60'000);
    // Near the estimated end, the band may lie below the text's real end.
    QVERIFY(shown.text.lines().height() > band.top() || shown.text.complete());
    QCOMPARE(drawn(shown.text, band, height), expected);
}

void TextViewTest::afterLayOutRunsOnceTheTextIsBroken_data()
{
    QTest::addColumn<bool>("isLong");
    QTest::addColumn<bool>("dropped"); // after it was asked for
    QTest::addColumn<bool>("atOnce");  // rather than between events
    QTest::newRow("a short text: at once") << false << false << true;
    QTest::newRow("a long text: once broken between events") << true << false << false;
    QTest::newRow("a long text, dropped: never") << true << true << false;
}

void TextViewTest::afterLayOutRunsOnceTheTextIsBroken()
{
    QFETCH(bool, isLong);
    QFETCH(bool, dropped);
    QFETCH(bool, atOnce);

    ShownText shown;
    shown.text.setText(isLong ? longText(false) : u"одна строка"_qs, engineFont(), Width, 300);
    int ran = 0;
    bool completeWhenRan = false;
    shown.text.afterLayOut([&] {
        ++ran;
        completeWhenRan = shown.text.complete();
    });
    QCOMPARE(ran, atOnce ? 1 : 0);
    if (dropped)
        shown.text.dropAfterLayOut();
    // It runs, if at all, in the event that breaks the text's last lines.
    QTRY_VERIFY_WITH_TIMEOUT(shown.text.complete(), 60'000);
    QCOMPARE(ran, dropped ? 0 : 1);
    QCOMPARE(completeWhenRan, !dropped);
}

void TextViewTest::stackedLinesDrawAsTheLayoutEngine_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("a short answer") << u"Метиламин"_qs;
    QTest::newRow("a short answer ending in a space") << u"R & D "_qs;
    QTest::newRow("kerning pairs") << u"AVAVAV To Wa Ta Yo LT"_qs;
    QTest::newRow("two short paragraphs") << u"первый\nвторой"_qs;
    QTest::newRow("a wrapped answer")
        << u"Вещество, молекула которого содержит аминогруппу, связанную с двумя "
           u"углеводородными радикалами, и потому относится ко вторичным аминам"_qs;
    QTest::newRow("short and wrapped paragraphs")
        << u"коротко\nВещество, молекула которого содержит аминогруппу, связанную с двумя "
           u"углеводородными радикалами\nи снова коротко"_qs;
}

// Lines taken without the layout engine, plainly fitting, stand and draw
// where the layout engine puts the whole text's lines, stacked, and are as
// wide: an answer's caption looks as Qt lays it out.
void TextViewTest::stackedLinesDrawAsTheLayoutEngine()
{
    QFETCH(QString, text);
    const QFont font = engineFont();
    TextLines lines(LineTops::Stacked);
    lines.setText(text, font, Width);

    QTextLayout whole(QString(text).replace(u'\n', QChar::LineSeparator), font);
    layOut(whole, Width);
    qreal top = 0;
    qreal widest = 0;
    for (int i = 0; i < whole.lineCount(); ++i) {
        QTextLine line = whole.lineAt(i);
        line.setPosition(QPointF(0, top));
        top += line.height();
        widest = std::max(widest, line.naturalTextWidth());
    }
    QCOMPARE(lines.lineCount(), qsizetype(whole.lineCount()));
    QCOMPARE(lines.height(), int(std::ceil(top)));
    QCOMPARE(lines.widestLine(), widest);

    const QSize size(Width, 200);
    QImage expected(size, QImage::Format_ARGB32_Premultiplied);
    expected.fill(Qt::white);
    {
        QPainter painter(&expected);
        painter.setPen(Qt::black);
        whole.draw(&painter, QPointF(0, 0));
    }
    QCOMPARE(drawn(lines, size), expected);
}

void TextViewTest::aBandDrawsAsTheWholeText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("lineByLine");
    QTest::addColumn<bool>("inkOutside"); // beyond the first or the last line
    // Marks stacked under a letter reach below its line, into the next one.
    const QString marked = u"ю\u0326\u0326\u0326 ы\u0323\u0323\u0323 "_qs.repeated(40);
    QTest::newRow("a paragraph with marks below, from one layout") << marked << false << true;
    QTest::newRow("the same after a line that plainly fits, line by line")
        << u"начало\n"_qs + marked << true << true;
    // Marks stacked so deep that they reach past the next line, and marks
    // stacked above a capital that reach into the line above.
    const QString deep =
        u"ю\u0326\u0326\u0326\u0326\u0326\u0326\u0326\u0326\u0326 ы "_qs.repeated(30);
    QTest::newRow("marks below past the next line, from one layout") << deep << false << true;
    QTest::newRow("marks below past the next line, line by line")
        << u"начало\n"_qs + deep << true << true;
    const QString high = u"Й\u0301\u0301\u0301\u0301\u0301\u0301 й "_qs.repeated(30);
    QTest::newRow("marks above into the line above, from one layout") << high << false << true;
    QTest::newRow("marks above into the line above, line by line")
        << high + u"\nконец"_qs << true << true;
    // Lines that plainly fit, with capitals, accents and descenders at their
    // ink's edges.
    QTest::newRow("plain lines, line by line")
        << u"Ёлка, йод, щука; Áfy ЦДЩ|\n"_qs.repeated(12) << true << false;
}

// A paint of a band of a text, however thin and wherever it starts or ends,
// draws there what a paint of the whole text draws, the ink of lines above
// and below the band's reaching into it included.
void TextViewTest::aBandDrawsAsTheWholeText()
{
    QFETCH(QString, text);
    QFETCH(bool, lineByLine);
    QFETCH(bool, inkOutside);
    TextLines lines(LineTops::AsDrawText);
    lines.setText(text, engineFont(), Width);
    QCOMPARE(lines.drawsLineByLine(), lineByLine);
    QVERIFY(lines.lineCount() > 2);
    constexpr int BandHeight = 4;
    constexpr int Margin = 60; // room for the marks of the first and last lines
    const QRect all(0, -Margin, Width, lines.height() + 2 * Margin);
    const QImage whole = drawn(lines, all);
    QCOMPARE(!ofOneColour(whole.copy(0, 0, Width, Margin)) ||
                 !ofOneColour(whole.copy(0, Margin + lines.height(), Width, Margin)),
             inkOutside);

    for (int top = -BandHeight; top < lines.height(); ++top) {
        const QRect band(0, top, Width, BandHeight);
        QVERIFY2(drawn(lines, band) == whole.copy(band.translated(0, Margin)),
                 qPrintable(QStringLiteral("the band at %1").arg(top)));
    }
}

void TextViewTest::aNewTextIsDrawnWithItsOwnGlyphs_data()
{
    QTest::addColumn<bool>("laidOutAhead");
    QTest::newRow("the lines painted") << false;
    QTest::newRow("the lines laid out ahead") << true;
}

// The glyphs kept of one text's lines are never drawn for the next text,
// however alike the two.
void TextViewTest::aNewTextIsDrawnWithItsOwnGlyphs()
{
    QFETCH(bool, laidOutAhead);
    const QString first = u"первая строка\n"_qs.repeated(400);
    const QString second = u"вторая строка\n"_qs.repeated(400);
    const QSize size(Width, 300);

    TextLines lines(LineTops::AsDrawText);
    lines.setText(first, engineFont(), Width);
    QVERIFY(lines.drawsLineByLine());
    if (laidOutAhead)
        lines.layOutAhead(0, size.height());
    else
        drawn(lines, size);
    lines.setText(second, engineFont(), Width);

    TextLines fresh(LineTops::AsDrawText);
    fresh.setText(second, engineFont(), Width);
    const QImage expected = drawn(fresh, size);
    QCOMPARE(drawn(lines, size), expected);
    TextLines firstAlone(LineTops::AsDrawText);
    firstAlone.setText(first, engineFont(), Width);
    QVERIFY(drawn(firstAlone, size) != expected);
}

void TextViewTest::scrollBarDrawsAsItsStyle_data()
{
    QTest::addColumn<const BarState*>("state");
    for (const BarState& state : BarStates)
        QTest::newRow(state.name) << &state;
}

// The kept groove and arrows with the slider over them make the pixels that
// the style draws at once, in every state the bar can be in, whichever
// state, size and colours the bar was drawn in before.
void TextViewTest::scrollBarDrawsAsItsStyle()
{
    QFETCH(const BarState*, state);

    QWidget window;
    QScrollBar bar(Qt::Vertical, &window);
    bar.setGeometry(0, 0, 16, BarHeight);
    bar.setRange(0, state->maximum);
    bar.setPageStep(BarHeight);

    const QStyleOptionSlider option = barOption(bar, *state);
    // Every other state, and every other state's pointer, press and
    // enabling with this one's slider, each in this bar's very colours.
    std::vector<QStyleOptionSlider> earlier;
    for (const BarState& other : BarStates) {
        for (const bool sameSlider : {false, true}) {
            QStyleOptionSlider before = option;
            if (!sameSlider) {
                before.maximum = other.maximum;
                before.sliderPosition = before.sliderValue = other.value;
            }
            before.activeSubControls = other.active;
            before.state.setFlag(QStyle::State_Sunken, other.sunken);
            before.state.setFlag(QStyle::State_Enabled, other.enabled);
            if (other.enabled != state->enabled)
                before.palette.setCurrentColorGroup(other.enabled ? QPalette::Active
                                                                  : QPalette::Disabled);
            earlier.push_back(before);
        }
    }
    QStyleOptionSlider shorter = option;
    shorter.rect.setHeight(200);
    earlier.push_back(shorter);
    QStyleOptionSlider elsewhere = option;
    elsewhere.sliderPosition = elsewhere.sliderValue = state->maximum - state->value;
    earlier.push_back(elsewhere);
    QStyleOptionSlider otherColours = option;
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const auto colourRole = QPalette::ColorRole(role);
        otherColours.palette.setColor(colourRole,
                                      QColor(~otherColours.palette.color(colourRole).rgb()));
    }
    earlier.push_back(otherColours);

    const auto drawnAfter = [&](const QStyleOptionSlider* before) {
        QImage image(bar.size(), QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        if (before) {
            // A bar of its own, which has kept nothing yet.
            QScrollBar fresh(Qt::Vertical, &window);
            ScrollBarStyle::install(fresh);
            fresh.style()->drawComplexControl(QStyle::CC_ScrollBar, before, &painter, &bar);
            image.fill(Qt::white);
            // Twice, as a repaint draws from what the first paint kept.
            for (int i = 0; i < 2; ++i)
                fresh.style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, &bar);
        } else {
            image.fill(Qt::white);
            QApplication::style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &painter,
                                                      &bar);
        }
        return image;
    };
    const QImage direct = drawnAfter(nullptr);
    QVERIFY(direct.pixel(8, 144) != qRgb(255, 255, 255));
    for (const QStyleOptionSlider& before : earlier)
        QCOMPARE(drawnAfter(&before), direct);
}

QTEST_MAIN(TextViewTest)
#include "tst_textview.moc"
