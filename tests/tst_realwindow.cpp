#include "form1.h"

#include <QDir>
#include <QScreen>
#include <QTest>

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
};

namespace {

struct Sample {
    const char* where;
    QPoint point;
    QColor colour;
};

QImage capture(QWidget& window)
{
    QCoreApplication::processEvents();
    QTest::qWait(100);
    return window.screen()->grabWindow(window.winId()).toImage();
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

    QDir::setCurrent(QStringLiteral(EXAMPLES_DIR "/") + example);
    Form1 form(designOf(variant), QStringLiteral("credit"),
               [](const TestError& error) { QFAIL(qPrintable(error.description())); });
    form.Initialize();
    form.window().show();
    QVERIFY(QTest::qWaitForWindowExposed(&form.window()));

    const QColor buttonFace(0xFFFF80);
    const QImage introduction = capture(form.window());
    QCOMPARE(introduction.size(), QSize(551, 352) * form.window().devicePixelRatio());
    save(introduction,
         QStringLiteral("variant-%1-introduction.png").arg(variant == Variant::A ? 'a' : 'b'));
    checkSamples(
        introduction,
        {{"window", {5, 5}, window},
         {"window below the label", {300, 270}, window},
         {"label", {526, labelTop + 1}, control},
         {"main button", mainButton + QPoint(6, 6), buttonFace},
         {"exit button", form.window().command(2).geometry().topLeft() + QPoint(5, 5), buttonFace},
         {"about button", form.window().command(3).geometry().topLeft() + QPoint(5, 5),
          buttonFace}});

    form.window().command(1).click();
    const QImage question = capture(form.window());
    save(question,
         QStringLiteral("variant-%1-question.png").arg(variant == Variant::A ? 'a' : 'b'));
    const QRect option = form.window().option(1).geometry();
    checkSamples(question, {{"window", {5, 5}, window},
                            {"first option", {option.right() - 3, option.center().y()}, control},
                            {"main button", mainButton + QPoint(6, 6), buttonFace}});
}

QTEST_MAIN(RealWindowTest)
#include "tst_realwindow.moc"
