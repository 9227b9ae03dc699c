#include "formwindow.h"
#include "qtlayout.h"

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

// Many more lines than are broken when the text is set.
QString longIntroduction()
{
    QString text;
    for (int line = 1; line <= 3'000; ++line)
        text += QStringLiteral("Строка введения номер %1, не длиннее надписи.\r\n").arg(line);
    return text;
}

} // namespace

class LabelTest : public QObject {
    Q_OBJECT

private slots:
    void drawsAsQLabel_data();
    void drawsAsQLabel();
    void longTextHasItsWholeHeightWhenRead();
    void longTextIsBrokenBetweenEvents();
    void longTextIsPaintedBeyondWhatIsBroken();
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

// Nothing asks for the rest of a long text, and no paint shows it: it is
// broken between events all the same, and the label takes its whole height.
void LabelTest::longTextIsBrokenBetweenEvents()
{
    FormWindow window(designOf(Variant::B));
    Label& label = window.label();
    label.setAutoSize(true);
    const QString text = longIntroduction();
    label.setCaption(text);
    QLabel reference;
    reference.setTextFormat(Qt::PlainText);
    reference.setWordWrap(true);
    reference.setFont(label.font());
    reference.setText(label.text());
    const int wholeHeight = reference.heightForWidth(label.width());
    QVERIFY(label.height() != wholeHeight);
    QTRY_COMPARE_WITH_TIMEOUT(label.height(), wholeHeight, 30'000);
}

// A paint of lines far below those broken when the text was set, as a
// dragged scroll bar's thumb asks at once, draws none of them, so that it
// breaks no more than a part; once they are broken between events, they are
// drawn as in the label broken whole.
void LabelTest::longTextIsPaintedBeyondWhatIsBroken()
{
    FormWindow window(designOf(Variant::B));
    Label& label = window.label();
    label.setAutoSize(true);
    label.setCaption(longIntroduction());
    FormWindow brokenWindow(designOf(Variant::B));
    Label& broken = brokenWindow.label();
    broken.setAutoSize(true);
    broken.setCaption(longIntroduction());
    broken.fullHeight();

    const QRect far(0, 20'000, label.width(), 300);
    QVERIFY(label.height() > far.bottom());
    const auto painted = [&far](Label& shown) {
        QImage image(far.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        shown.render(&image, QPoint(), QRegion(far));
        return image;
    };
    const QImage expected = painted(broken);
    // Text on the label's face.
    QVERIFY(!ofOneColour(expected));
    QVERIFY(ofOneColour(painted(label)));
    QVERIFY(!label.laidOut());
    QTRY_VERIFY_WITH_TIMEOUT(label.laidOut(), 30'000);
    QCOMPARE(painted(label), expected);
}

QTEST_MAIN(LabelTest)
#include "tst_label.moc"
