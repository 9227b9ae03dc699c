#include "formwindow.h"
#include "qtlayout.h"
#include "textlines.h"

#include <QLabel>
#include <QTest>
#include <QTextLayout>

Q_DECLARE_METATYPE(Variant)

namespace {

// What Qt's own word-wrapping label draws of text in the look of label.
QImage drawnByQLabel(const QString& text, const QLabel& label)
{
    QLabel reference;
    reference.setTextFormat(Qt::PlainText);
    reference.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    reference.setWordWrap(true);
    reference.setFont(label.font());
    reference.setPalette(label.palette());
    reference.setAutoFillBackground(true);
    reference.setText(text);
    // An empty label is as tall as one empty line.
    reference.resize(label.width(), std::max(reference.heightForWidth(label.width()),
                                             reference.fontMetrics().height()));
    return reference.grab().toImage();
}

} // namespace

class LabelTest : public QObject {
    Q_OBJECT

private slots:
    void drawsAsQLabel_data();
    void drawsAsQLabel();
    void longWordsWrapAnywhere_data();
    void longWordsWrapAnywhere();
    void brokenInPartsAsAWhole_data();
    void brokenInPartsAsAWhole();
    void longTextHasItsWholeHeightWhenRead();
    void aBrokenTextBreaksNoFurther();
};

void LabelTest::drawsAsQLabel_data()
{
    QTest::addColumn<Variant>("variant");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("shown"); // as QLabel is given it

    const QString question = QStringLiteral(
        "Какое из приведённых ниже веществ относится к первичным аминам, а какое ко вторичным, "
        "если судить по числу углеводородных радикалов у атома азота? ");
    QTest::newRow("one short line") << Variant::A << u"Введение"_qs << u"Введение"_qs;
    QTest::newRow("a wrapped question") << Variant::B << question << question;
    QTest::newRow("lines ended by CR LF, a blank one among them")
        << Variant::B << u"Первая строка\r\n\r\nТретья строка\r\n"_qs
        << u"Первая строка\n\nТретья строка\n"_qs;
    QTest::newRow("a wrapped line between short ones")
        << Variant::A << u"Начало\r\n"_qs + question + u"\r\nконец\r\n\r\n"_qs
        << u"Начало\n"_qs + question + u"\nконец\n\n"_qs;
    QTest::newRow("two blank lines at the end") << Variant::A << u"x\r\n\r\n"_qs << u"x\n\n"_qs;
    QTest::newRow("the results")
        << Variant::B << u"Результаты тестирования: \r\n  всего баллов:  2  из возможных   3"_qs
        << u"Результаты тестирования: \n  всего баллов:  2  из возможных   3"_qs;
    QTest::newRow("markup, ampersands and runs of spaces")
        << Variant::A << u"<b>x</b> &amp; a && b    c   "_qs << u"<b>x</b> &amp; a && b    c   "_qs;
    QTest::newRow("kerning pairs near the edge")
        << Variant::B << u"AVAVAV To Wa Ta Yo LT AV AV AV AV AV AV AV AV AV AV AV AV AV AV AV"_qs
        << u"AVAVAV To Wa Ta Yo LT AV AV AV AV AV AV AV AV AV AV AV AV AV AV AV"_qs;
    QTest::newRow("a tab") << Variant::B << u"a\tb"_qs << u"a\tb"_qs;
    QTest::newRow("a lone CR") << Variant::B << u"a\rb"_qs << u"a\rb"_qs;
    QTest::newRow("a NUL and a letter of another script")
        << Variant::A << QStringLiteral("a%1b ∑ 中文 ok").arg(QChar(0))
        << QStringLiteral("a%1b ∑ 中文 ok").arg(QChar(0));
    QTest::newRow("many short lines, filling the window")
        << Variant::B << u"строка\r\n"_qs.repeated(12) << u"строка\n"_qs.repeated(12);
    QTest::newRow("an empty text") << Variant::A << QString() << QString();
    // Longer than the part broken at once, so drawn line by line.
    const QString paragraphs = (question + u"\r\n"_qs).repeated(60);
    QTest::newRow("a long text, drawn line by line")
        << Variant::B << paragraphs << QString(paragraphs).replace(u"\r\n"_qs, u"\n"_qs);
}

void LabelTest::drawsAsQLabel()
{
    QFETCH(Variant, variant);
    QFETCH(QString, caption);
    QFETCH(QString, shown);

    FormWindow window(designOf(variant));
    Label& label = window.label();
    label.setCaption(caption);
    label.setAutoSize(true);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QCOMPARE(label.text(), shown);
    const QImage reference = drawnByQLabel(shown, label);
    QCOMPARE(label.height(), reference.height());
    QCOMPARE(label.grab().toImage().copy(reference.rect()), reference);
}

void LabelTest::longWordsWrapAnywhere_data()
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
}

// Nothing is lost: the lines hold the text in order, each no wider than the
// width as Qt measures it.
void LabelTest::longWordsWrapAnywhere()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    FormWindow window(designOf(Variant::B));
    const QFont font = window.label().font();

    TextLines lines({.wholePixelTops = true, .measureWidths = false});
    lines.setText(text, font, width);
    QVERIFY(lines.lineCount() > 1);
    QString joined;
    for (qsizetype i = 0; i < lines.lineCount(); ++i) {
        const QString line = lines.line(i).toString();
        QVERIFY2(QFontMetricsF(font).horizontalAdvance(line.trimmed()) <= width + 1,
                 qPrintable(QStringLiteral("line %1 is too wide").arg(i)));
        joined += line;
        if (i + 1 < lines.lineCount() && text.at(joined.size()) == u'\n')
            joined += u'\n';
    }
    QCOMPARE(joined, text);
}

void LabelTest::brokenInPartsAsAWhole_data()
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
}

// Broken a part at a time, a text has the lines that Qt's layout engine
// gives the whole text at once.
void LabelTest::brokenInPartsAsAWhole()
{
    QFETCH(QString, text);
    QFETCH(int, step);
    FormWindow window(designOf(Variant::B));
    const QFont font = window.label().font();
    constexpr int Width = 505;

    TextLines lines({.wholePixelTops = true, .measureWidths = false});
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
void LabelTest::aBrokenTextBreaksNoFurther()
{
    FormWindow window(designOf(Variant::B));
    TextLines lines({.wholePixelTops = true, .measureWidths = false});
    lines.setText(u"одна строка\nи ещё одна"_qs, window.label().font(), 505);
    QCOMPARE(lines.lineCount(), 2);
    const int height = lines.height();
    lines.breakMore(100);
    QCOMPARE(lines.lineCount(), 2);
    QCOMPARE(lines.height(), height);
}

// A text longer than is broken when it is set: the height the answers are
// stacked under is the whole text's, as Qt's label gives it.
void LabelTest::longTextHasItsWholeHeightWhenRead()
{
    FormWindow window(designOf(Variant::B));
    Label& label = window.label();
    label.setAutoSize(true);
    const QString text =
        u"Вопрос, который переносится на следующую строку надписи, раз за разом. "_qs.repeated(
            2'000);
    label.setCaption(text);
    QLabel reference;
    reference.setTextFormat(Qt::PlainText);
    reference.setWordWrap(true);
    reference.setFont(label.font());
    reference.setText(text);
    QCOMPARE(label.fullHeight(), reference.heightForWidth(label.width()));
}

QTEST_MAIN(LabelTest)
#include "tst_label.moc"
