#include "formfixture.h"
#include "qtlayout.h"

#include <QTextLayout>

// Broken or hostile test files, each taken as far as it goes: the outcome is
// the window's title and the start of its introduction, and how the test
// ended, or the error with its kind and line.
static QString outcome(const QByteArray& bytes)
{
    FormFixture form(bytes);
    if (form.error())
        return errorOutcome(*form.error());
    form.show();
    QString seen = form.window().windowTitle() + u'|' + form.label()->text().left(12) + u'|';
    QTest::mouseClick(form.command(1), Qt::LeftButton);
    form.waitForLayOut();
    form.playToTheEnd([](FormFixture&) { return 1; });
    return seen + (form.error() ? errorOutcome(*form.error()) : u"results"_qs);
}

static QString error(TestError::Kind kind, int line)
{
    return errorOutcome(kind, line);
}

class HostileFilesTest : public QObject {
    Q_OBJECT

private slots:
    void outcomes_data();
    void outcomes();
    void longTextsScrollToTheirLastLine_data();
    void longTextsScrollToTheirLastLine();
};

void HostileFilesTest::outcomes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");
    const QByteArray question = "q\r\n.\r\na\r\n.1\r\n";
    using Kind = TestError::Kind;

    QTest::newRow("empty file") << QByteArray() << error(Kind::InputPastEnd, 1);
    QTest::newRow("title only") << QByteArray("Title") << error(Kind::InputPastEnd, 2);
    QTest::newRow("only a byte order mark")
        << QByteArray("\xEF\xBB\xBF") << error(Kind::InputPastEnd, 1);
    QTest::newRow("only Ctrl-Z") << QByteArray("\x1A") << error(Kind::InputPastEnd, 1);
    QTest::newRow("UTF-16 byte order mark")
        << QByteArray("\xFF\xFET\0\r\0\n\0", 8) << error(Kind::InputPastEnd, 2);
    QTest::newRow("lone CR bytes") << QByteArray(1000, '\r') << error(Kind::InputPastEnd, 2);
    QTest::newRow("a lone CR inside a CR LF file stays text")
        << QByteArray("T\r\n.\nq\r.\n.1") << "T||" + error(Kind::InputPastEnd, 3);
    QTest::newRow("mixed line endings")
        << QByteArray("T\r\nintro\n.\r\nq\n.\r\na\n.1\r\n") << "T|intro\n|results";

    QTest::newRow("NUL bytes inside lines")
        << QByteArray("T\0t\r\nin\0tro\r\n.\r\nq\0\r\n.\r\na\0\r\n.1", 29)
        << QStringLiteral("T%1t|in%2tro\n|results").arg(QChar(0x2400), QChar(0));
    QTest::newRow("unassigned Windows-1251 byte")
        << "T\x98\r\n\xC0\x98\r\n.\r\n" + question << "T\uFFFD|А\uFFFD\n|results";
    QTest::newRow("broken UTF-8 in a UTF-8 file")
        << "\xD0\x94\r\n\xD0\r\n.\r\n" + question << "Д|\uFFFD\n|results";
    QTest::newRow("a single line of 10 MB")
        << "T\r\n" + QByteArray(10'000'000, 'x') + "\r\n.\r\n" + question
        << "T|xxxxxxxxxxxx|results";
    QTest::newRow("an introduction of 100,000 lines")
        << "T\r\n" + QByteArray("line\r\n").repeated(100'000) + ".\r\n" + question
        << "T|line\nline\nli|results";
    QTest::newRow("100,000 blank lines after the last question")
        << "T\r\n.\r\n" + question + QByteArray("\r\n").repeated(100'000) << "T||results";
}

void HostileFilesTest::outcomes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    QCOMPARE(outcome(bytes), expected);
}

// The last line with text of a text, or of a run of one letter repeated count times,
// as Qt's own layout breaks it at the label's width. A run wraps anywhere,
// so all its lines but the last are as long as the first.
static QString lastLine(const QLabel& label, int count)
{
    const QString text = count > 0 ? QString(1000, u'x') : label.text();
    QTextLayout layout(QString(text).replace(u'\n', QChar::LineSeparator), label.font());
    layOut(layout, label.width());
    if (count > 0) {
        const int perLine = layout.lineAt(0).textLength();
        return QString(count % perLine == 0 ? perLine : count % perLine, u'x');
    }
    // A text that ends with a line break ends with an empty line.
    const QTextLine last = layout.lineAt(layout.lineCount() - (text.endsWith(u'\n') ? 2 : 1));
    return text.mid(last.textStart(), last.textLength());
}

void HostileFilesTest::longTextsScrollToTheirLastLine_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("question"); // else the introduction is shown
    QTest::addColumn<int>("run");       // the text is a run of this many x
    const QByteArray question = "q\r\n.\r\na\r\n.1\r\n";

    QTest::newRow("a single line of 10 MB")
        << "T\r\n" + QByteArray(10'000'000, 'x') + "\r\n.\r\n" + question << false << 10'000'000;
    QTest::newRow("an introduction of 100,000 lines")
        << "T\r\n" + QByteArray("line\r\n").repeated(99'999) + "last line\r\n.\r\n" + question
        << false << 0;
    QTest::newRow("a question of 1 MB")
        << "T\r\n.\r\n" + QByteArray("word ").repeated(200'000) + "end\r\n.\r\na\r\n.1\r\n"
        << true << 0;
}

// Scrolled to its end at once, before its lines there are broken, the window
// shows the text's last line once the breaking between events has reached
// it: the view stays at the end as the text's height becomes known, and the
// line is drawn exactly as Qt's own label draws it.
void HostileFilesTest::longTextsScrollToTheirLastLine()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, question);
    QFETCH(int, run);
    FormFixture form(bytes);
    QVERIFY(!form.error());
    if (question)
        form.begin();
    else
        form.show();
    const QLabel& label = *form.label();
    const QString expected = lastLine(label, run);
    QVERIFY(!expected.trimmed().isEmpty());

    form.scrollBar()->setValue(form.scrollBar()->maximum());
    form.waitForLayOut();
    QCoreApplication::processEvents();
    const int lineHeight = qCeil(QFontMetricsF(label.font()).height());
    // After a text that ends with a line break comes one empty line.
    const int emptyLines = label.text().endsWith(u'\n') ? 1 : 0;
    const QPoint lastLineTop =
        label.mapTo(&form.window(), QPoint(0, label.height() - (1 + emptyLines) * lineHeight));
    QVERIFY(lastLineTop.y() >= 0);
    QVERIFY(lastLineTop.y() + lineHeight <= designOf(Variant::A).buttonsTop());
    const QImage shown =
        form.window().grab().toImage().copy(QRect(lastLineTop, QSize(label.width(), lineHeight)));

    QLabel reference;
    reference.setTextFormat(Qt::PlainText);
    reference.setFont(label.font());
    reference.setPalette(label.palette());
    reference.setAutoFillBackground(true);
    reference.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    reference.setText(expected);
    reference.resize(label.width(), lineHeight);
    QCOMPARE(shown, reference.grab().toImage());
}

QTEST_MAIN(HostileFilesTest)
#include "tst_hostile.moc"
