/*
 * Checks a FormWindow built from the designs of variants A and B against written-out expectations:
 * where its controls stand, their colours, fonts and captions, the window's own flags and size,
 * the Tab order, the look of its buttons and the language of Qt's own texts. Rows from the data
 * slots carry the expected values into the test slots, which build a fresh window and ask it
 * through findChild, its accessors or a grabbed picture. Colours of faces are read from painted
 * pixels, while text colours come from the palette. The button test compares two pictures instead:
 * the window's button and a plain QPushButton under a style sheet.
 */
#include "design.h"
#include "formwindow.h"
#include "qttranslation.h"

#include <algorithm>
#include <utility>

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

// Lets a Variant be a column of a test table and be fetched from it again.
Q_DECLARE_METATYPE(Variant)

namespace {

// A row's expected font, kept as one value in the calls and split into three columns by addRow.
struct Font {
    int pixelSize; // 0: the toolkit's default font
    bool bold;
    bool italic;
};

const Font Text{18, true, false};
const Font Main{16, true, true};
const Font Exit{18, true, true};
const Font Default{0, false, false};

const QColor Yellow(0xFF, 0xFF, 0x80);
const QColor Green(0xC0, 0xFF, 0xC0);
const QColor LabelText(0x00, 0xC0, 0x00);
const QColor OptionText(0x00, 0x80, 0x00);

// The values must be streamed in the order and with the types of the columns that controls_data
// adds. The name serves twice: in the row's title, as "A Label1", and as the object name by which
// the control is found.
void addRow(const char* name, Variant variant, QRect geometry, QColor background, QColor text,
            Font font, QString caption)
{
    QTest::addRow("%s %s", variant == Variant::A ? "A" : "B", name)
        << variant << QString::fromLatin1(name) << geometry << background << text << font.pixelSize
        << font.bold << font.italic << caption;
}

// The search goes through children at any depth, so a control nested in another widget is found
// too; the result is null when no child has the name.
QWidget* control(FormWindow& window, const QString& name)
{
    return window.findChild<QWidget*>(name);
}

// A pixel of what the widget paints, well inside it and away from any text.
QColor paintedAt(QWidget* widget, QPoint point)
{
    // The point is in the widget's logical coordinates, but the grabbed image is in device pixels:
    // at a ratio of 2, (5, 5) is read at (10, 10).
    return widget->grab().toImage().pixelColor(point * widget->devicePixelRatioF());
}

} // namespace

// QTest pairs a slot with the one of the same name plus "_data" and runs it once per row;
// tabOrderStartsAtTheMainButton has no such partner and runs once.
class DesignTest : public QObject {
    Q_OBJECT

private slots:
    void controls_data();
    void controls();
    void window_data();
    void window();
    void tabOrderStartsAtTheMainButton();
    void buttonsDrawAsTheirStyleSheet_data();
    void buttonsDrawAsTheirStyleSheet();
    void qtTextsAreRussian_data();
    void qtTextsAreRussian();
};

void DesignTest::controls_data()
{
    QTest::addColumn<Variant>("variant");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QColor>("text"); // invalid: the toolkit's default
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<QString>("caption");

    // A default-constructed QColor is invalid, which controls() takes as the sign to compare with
    // the application's own button text colour.
    const QColor none;
    addRow("Label1", Variant::A, {24, 0, 505, 57}, Yellow, LabelText, Text, "");
    addRow("Option1", Variant::A, {24, 64, 505, 37}, Yellow, OptionText, Text, "Option1");
    addRow("Option2", Variant::A, {24, 104, 505, 41}, Yellow, OptionText, Text, "Option2");
    addRow("Option3", Variant::A, {24, 152, 505, 41}, Yellow, OptionText, Text, "Option3");
    addRow("Option4", Variant::A, {24, 200, 513, 41}, Yellow, OptionText, Text, "Option4");
    addRow("Command1", Variant::A, {24, 296, 137, 41}, Yellow, none, Main, "Следующий");
    addRow("Command2", Variant::A, {424, 296, 113, 41}, Yellow, none, Exit, "Выход");
    addRow("Command3", Variant::A, {256, 288, 57, 57}, Yellow, none, Default, "Об авторах");

    addRow("Label1", Variant::B, {24, 8, 505, 57}, Green, LabelText, Text, "");
    addRow("Option1", Variant::B, {24, 80, 505, 37}, Green, OptionText, Text, "Option1");
    addRow("Option2", Variant::B, {24, 128, 505, 41}, Green, OptionText, Text, "Option2");
    addRow("Option3", Variant::B, {24, 184, 505, 41}, Green, OptionText, Text, "Option3");
    addRow("Option4", Variant::B, {24, 240, 513, 41}, Green, OptionText, Text, "Option4");
    addRow("Command1", Variant::B, {16, 304, 137, 41}, Yellow, none, Main, "Дальше");
    // The caption is the Cyrillic letter U+0425, not the Latin X that looks the same; the two
    // would not compare equal.
    addRow("Command2", Variant::B, {520, 304, 33, 41}, Yellow, none, Exit, "\u0425");
    addRow("Command3", Variant::B, {408, 304, 105, 41}, Yellow, none, {13, true, false},
           "Об авторах");
}

void DesignTest::controls()
{
    QFETCH(Variant, variant);
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QColor, background);
    QFETCH(QColor, text);
    QFETCH(int, pixelSize);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFETCH(QString, caption);

    FormWindow window(designOf(variant));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QWidget* widget = control(window, name);
    QVERIFY(widget);

    // The position is mapped to the window, because a widget's own pos() counts from its direct
    // parent, which need not be the window.
    QCOMPARE(QRect(widget->mapTo(&window, QPoint(0, 0)), widget->size()), geometry);

    // The face is the colour itself: no gradient, no shading.
    QCOMPARE(paintedAt(widget, {widget->width() - 4, widget->height() / 2}), background);
    // Two points are read, near the right edge and near the bottom: for a label of 505 by 57 they
    // are (501, 28) and (252, 53). Four pixels in is clear of a border 2 pixels wide, such as a
    // focused button may have.
    QCOMPARE(paintedAt(widget, {widget->width() / 2, widget->height() - 4}), background);
    if (text.isValid())
        QCOMPARE(widget->palette().color(QPalette::WindowText), text);
    else
        QCOMPARE(widget->palette().color(QPalette::ButtonText),
                 QApplication::palette(widget).color(QPalette::ButtonText));

    const QFont font = widget->font();
    // With the default font the whole font is compared, and the row's bold and italic are not
    // looked at.
    if (pixelSize == 0) {
        QCOMPARE(font, QApplication::font(widget));
    } else {
        QCOMPARE(font.pixelSize(), pixelSize);
        QCOMPARE(font.bold(), bold);
        QCOMPARE(font.italic(), italic);
        QCOMPARE(font.family(), installDesignFamily());
        // The family is either the design's own or one registered as its substitute, so the test
        // passes on a system without MS Sans Serif.
        QVERIFY(font.family() == u"MS Sans Serif" ||
                QFont::substitutes(u"MS Sans Serif"_qs).contains(font.family()));
        // A substitute must also have Cyrillic letters, or the Russian captions would be drawn
        // from some other font.
        QVERIFY2(QFontMetrics(font).inFont(u'Ж'), qPrintable(QFontInfo(font).family()));
    }

    // The last character of the name is the control's number: "Option3" gives 3.
    if (qobject_cast<QRadioButton*>(widget))
        QCOMPARE(window.option(name.back().digitValue()).caption(), caption);
    else if (qobject_cast<QPushButton*>(widget))
        QCOMPARE(window.command(name.back().digitValue()).caption(), caption);
    else
        QCOMPARE(qobject_cast<QLabel*>(widget)->text(), caption);
}

void DesignTest::window_data()
{
    QTest::addColumn<Variant>("variant");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QString>("nextCaption");
    QTest::addColumn<QString>("aboutTitle");
    QTest::newRow("A") << Variant::A << QColor(0xFF, 0xFF, 0xC0) << "Следующий"
                       << "Автор";
    QTest::newRow("B") << Variant::B << QColor(0xC0, 0xFF, 0xC0) << "Дальше"
                       << "Авторы";
}

void DesignTest::window()
{
    QFETCH(Variant, variant);
    QFETCH(QColor, background);
    QFETCH(QString, nextCaption);
    QFETCH(QString, aboutTitle);

    FormWindow window(designOf(variant));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.size(), QSize(551, 352));
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    QCOMPARE(window.minimumSize(), window.maximumSize());
    const Qt::WindowFlags flags = window.windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(flags & Qt::WindowSystemMenuHint);
    QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QCOMPARE(window.windowType(), Qt::Window);
    QCOMPARE(paintedAt(&window, {5, 5}), background);
    // This point is bare window in both variants: the widest answer ends at x = 24 + 513 = 537,
    // and the highest button starts at y = 288.
    QCOMPARE(paintedAt(&window, {545, 270}), background);
    QCOMPARE(window.palette().color(QPalette::WindowText), QColor(0xFF, 0, 0));
    QCOMPARE(designOf(variant).nextCaption, nextCaption);
    QCOMPARE(designOf(variant).aboutTitle, aboutTitle);
    // A default button would be pressed by Enter even while another control has the focus.
    for (int number = 1; number <= 3; ++number) {
        QVERIFY(!window.command(number).isDefault());
        QVERIFY(!window.command(number).autoDefault());
    }
}

void DesignTest::tabOrderStartsAtTheMainButton()
{
    FormWindow window(designOf(Variant::B));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.focusWidget(), &window.command(1));

    // The label takes no focus, so it is no stop of its own.
    QStringList order;
    QWidget* widget = &window.command(1);
    // The focus chain is a ring that also holds widgets Tab does not stop at, so those are passed
    // over. The walk ends on coming back to Command1, or at 20 stops, which then fails the
    // comparison.
    do {
        if (widget->focusPolicy() & Qt::TabFocus)
            order << widget->objectName();
        widget = widget->nextInFocusChain();
    } while (widget != &window.command(1) && order.size() < 20);
    QCOMPARE(order, (QStringList{"Command1", "Command2", "Option1", "Option2", "Option3", "Option4",
                                 "Command3"}));
}

// The two focused states differ in how the focus came, since a style may draw its focus mark for
// the keyboard alone.
enum class ButtonState { Normal, Focused, FocusedByMouse, Pressed, Disabled };
Q_DECLARE_METATYPE(ButtonState)

void DesignTest::buttonsDrawAsTheirStyleSheet_data()
{
    QTest::addColumn<Variant>("variant");
    QTest::addColumn<int>("number");
    QTest::addColumn<ButtonState>("state");
    const std::pair<ButtonState, const char*> states[] = {
        {ButtonState::Normal, "normal"},
        {ButtonState::Focused, "focused"},
        {ButtonState::FocusedByMouse, "clicked into focus"},
        {ButtonState::Pressed, "pressed"},
        {ButtonState::Disabled, "disabled"}};
    // Two variants, three buttons and five states make 30 rows.
    for (Variant variant : {Variant::A, Variant::B}) {
        for (int number = 1; number <= 3; ++number) {
            for (const auto& [state, name] : states) {
                QTest::addRow("%s Command%d %s", variant == Variant::A ? "A" : "B", number, name)
                    << variant << number << state;
            }
        }
    }
}

// The flat face, its border and the caption are the very pixels that a
// push button draws under the style sheet that gives the same look.
void DesignTest::buttonsDrawAsTheirStyleSheet()
{
    QFETCH(Variant, variant);
    QFETCH(int, number);
    QFETCH(ButtonState, state);

    FormWindow window(designOf(variant));
    CommandButton& button = window.command(number);
    QWidget host;
    // The reference inherits the same palette as the real button, and takes over its geometry,
    // font and text below, so that a difference in the pictures can come from the drawing alone.
    host.setPalette(window.palette());
    auto* reference = new QPushButton(&host);
    reference->setGeometry(button.geometry());
    reference->setFont(button.font());
    reference->setPalette(button.palette());
    reference->setText(button.text());
    // Buttons are numbered from 1, the design's commands from 0.
    const QColor face = designOf(variant).commands[number - 1].background;
    reference->setStyleSheet(
        QStringLiteral("QPushButton { background-color: %1; border: 1px solid #707070; }"
                       "QPushButton:focus { border: 2px solid #404040; }"
                       "QPushButton:pressed { background-color: %2; }")
            .arg(face.name(), face.darker(115).name()));

    // Each in its own active window, so that the focused one has the focus.
    const auto grabbed = [state](QAbstractButton& shown) {
        // A failure is told by a null image, because QVERIFY returns no value and so cannot be
        // used in a lambda that returns one.
        QWidget* top = shown.window();
        top->show();
        QApplication::setActiveWindow(top);
        if (!QTest::qWaitForWindowActive(top, 60'000))
            return QImage();
        switch (state) {
        case ButtonState::Normal:
            // Showing a window may give a button the focus, which would change its border, so the
            // unfocused states drop it first.
            shown.clearFocus();
            break;
        case ButtonState::Focused:
            // This attribute of the top window tells the style that the focus was moved by the
            // keyboard.
            top->setAttribute(Qt::WA_KeyboardFocusChange);
            shown.setFocus(Qt::TabFocusReason);
            break;
        case ButtonState::FocusedByMouse:
            shown.setFocus(Qt::MouseFocusReason);
            break;
        case ButtonState::Pressed:
            shown.clearFocus();
            // Sets the pressed look without a mouse event, which would also bring focus and a
            // click.
            shown.setDown(true);
            break;
        case ButtonState::Disabled:
            shown.clearFocus();
            shown.setEnabled(false);
            break;
        }
        // A state that did not take hold gives no picture, rather than two alike pictures of the
        // wrong state.
        if (shown.hasFocus() !=
            (state == ButtonState::Focused || state == ButtonState::FocusedByMouse))
            return QImage();
        return shown.grab().toImage();
    };
    // The real button is pictured before the reference's window becomes active and takes the focus
    // away. A null picture of the reference needs no check of its own, as it differs from this
    // one.
    const QImage drawn = grabbed(button);
    QVERIFY(!drawn.isNull());
    QCOMPARE(drawn, grabbed(*reference));
}

void DesignTest::qtTextsAreRussian_data()
{
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("text");
    // "OK" is "OK" in Russian too; a box's other standard buttons are not.
    QTest::newRow("a message box's button: close") << u"QPlatformTheme"_qs << u"Close"_qs;
    QTest::newRow("the scroll bar's menu: scroll here") << u"QScrollBar"_qs << u"Scroll here"_qs;
    QTest::newRow("the scroll bar's menu: bottom") << u"QScrollBar"_qs << u"Bottom"_qs;
}

// The toolkit's own words, in an otherwise Russian window, are Russian too.
void DesignTest::qtTextsAreRussian()
{
    QFETCH(QString, context);
    QFETCH(QString, text);
    // The test runs once per row, but the static initialiser installs the translation just the
    // first time.
    static const bool installed = [] {
        installQtTranslation();
        return true;
    }();
    QVERIFY(installed);
    // Without a translation, translate() gives back the English source text, which has no Cyrillic
    // letter and so fails the check below.
    const QString shown =
        QCoreApplication::translate(context.toLatin1().constData(), text.toLatin1().constData());
    QVERIFY2(
        std::ranges::any_of(shown, [](QChar c) { return c.script() == QChar::Script_Cyrillic; }),
        qPrintable(shown));
}

// Creates the QApplication that widgets need before any test slot runs.
QTEST_MAIN(DesignTest)
#include "tst_design.moc"
