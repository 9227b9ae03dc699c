#include "formwindow.h"

#include "scrollbarstyle.h"
#include "x11title.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

namespace {

constexpr int ScrollMargin = 7;

// The toolkit's own light colours (Qt's Fusion palette), for the active and
// inactive window and for disabled controls. The design fixes faces and
// texts on a light look: a dark system palette must not reach a caption or a
// radio mark drawn on those faces, so every control starts from these.
const QPalette& lightPalette()
{
    static const QPalette palette = [] {
        struct RoleColours {
            QPalette::ColorRole role;
            QRgb normal;
            QRgb disabled;
        };
        static const RoleColours colours[] = {
            {QPalette::WindowText, 0xff000000, 0xffbebebe},
            {QPalette::Button, 0xffefefef, 0xffefefef},
            {QPalette::Light, 0xffffffff, 0xffffffff},
            {QPalette::Midlight, 0xffcacaca, 0xffcacaca},
            {QPalette::Dark, 0xff9f9f9f, 0xffbebebe},
            {QPalette::Mid, 0xffb8b8b8, 0xffb8b8b8},
            {QPalette::Text, 0xff000000, 0xffbebebe},
            {QPalette::BrightText, 0xffffffff, 0xffffffff},
            {QPalette::ButtonText, 0xff000000, 0xffbebebe},
            {QPalette::Base, 0xffffffff, 0xffefefef},
            {QPalette::Window, 0xffefefef, 0xffefefef},
            {QPalette::Shadow, 0xff767676, 0xffb1b1b1},
            {QPalette::Highlight, 0xff308cc6, 0xff919191},
            {QPalette::HighlightedText, 0xffffffff, 0xffffffff},
            {QPalette::Link, 0xff0000ff, 0xff0000ff},
            {QPalette::LinkVisited, 0xffff00ff, 0xffff00ff},
            {QPalette::AlternateBase, 0xfff7f7f7, 0xfff7f7f7},
            {QPalette::NoRole, 0xff000000, 0xff000000},
            {QPalette::ToolTipBase, 0xffffffdc, 0xffffffdc},
            {QPalette::ToolTipText, 0xff000000, 0xff000000},
            {QPalette::PlaceholderText, 0x80000000, 0x80000000},
        };
        QPalette light;
        for (const RoleColours& entry : colours) {
            const QColor normal = QColor::fromRgba(entry.normal);
            light.setColor(QPalette::Active, entry.role, normal);
            light.setColor(QPalette::Inactive, entry.role, normal);
            light.setColor(QPalette::Disabled, entry.role, QColor::fromRgba(entry.disabled));
        }
        return light;
    }();
    return palette;
}

// Each control starts from the light palette itself, whatever the desktop's,
// and takes its design's colours over it.
void applyDesign(QWidget& widget, const ControlDesign& design)
{
    widget.setGeometry(design.geometry);
    if (design.font)
        widget.setFont(designFont(*design.font));
    QPalette palette = lightPalette();
    palette.setColor(widget.backgroundRole(), design.background);
    if (design.text)
        palette.setColor(QPalette::WindowText, *design.text);
    widget.setPalette(palette);
}

} // namespace

FormWindow::FormWindow(const Design& design)
    : m_scrollArea(new QScrollArea(this))
    , m_content(new QWidget)
    , m_label(new Label(m_content))
    , m_answers(new AnswerGroup(m_content, m_label))
{
    setUpFrame(design);
    setUpScrollArea(design);
    createControls(design);
    setUpFocus();
    setUpAccessibility();
}

void FormWindow::setUpFrame(const Design& design)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(WindowSize);
    QPalette palette = lightPalette();
    palette.setColor(QPalette::Window, design.windowBackground);
    palette.setColor(QPalette::WindowText, design.windowForeground);
    setPalette(palette);
    setAutoFillBackground(true);
}

void FormWindow::setUpScrollArea(const Design& design)
{
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setGeometry(0, 0, WindowSize.width(), design.buttonsTop());
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setFocusPolicy(Qt::NoFocus);
    m_content->resize(m_scrollArea->size());
    m_scrollArea->setWidget(m_content);
    // The answers' group covers the content but lies under the label, so that
    // it never takes the label's input.
    m_answers->resize(m_content->size());
    m_answers->lower();
}

void FormWindow::createControls(const Design& design)
{
    m_label->setObjectName(QStringLiteral("Label1"));
    applyDesign(*m_label, design.label);
    m_label->setAutoFillBackground(true);
    m_label->setWordWrap(true);

    for (int i = 0; i < int(m_options.size()); ++i) {
        const ControlDesign& optionDesign = design.options[i];
        auto* option = new OptionButton(m_answers, optionDesign.geometry.height());
        option->setObjectName(QStringLiteral("Option%1").arg(i + 1));
        applyDesign(*option, optionDesign);
        option->setAutoFillBackground(true);
        option->setCaption(optionDesign.caption);
        m_options[i] = option;
    }

    for (int i = 0; i < int(m_commands.size()); ++i) {
        const ControlDesign& commandDesign = design.commands[i];
        auto* command = new CommandButton(this);
        command->setObjectName(QStringLiteral("Command%1").arg(i + 1));
        applyDesign(*command, commandDesign);
        command->setCaption(commandDesign.caption);
        m_commands[i] = command;
    }

    // The scrolling extent follows the label and the shown options.
    m_label->installEventFilter(this);
    for (OptionButton* option : m_options)
        option->installEventFilter(this);
}

void FormWindow::setUpFocus()
{
    // Label1 stands between Option4 and Command3 in the design's order, but a
    // label takes no focus, so it is no stop.
    const std::array<QWidget*, 7> tabOrder{m_commands[0], m_commands[1], m_options[0], m_options[1],
                                           m_options[2],  m_options[3],  m_commands[2]};
    for (size_t i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
    command(1).setFocus();

    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && m_content->isAncestorOf(now))
            m_scrollArea->ensureWidgetVisible(now, 0, ScrollMargin);
    });
}

void FormWindow::setUpAccessibility()
{
    installAccessibleInterfaces();
    // The exit button's caption in one design is a single letter.
    command(2).setAccessibleName(QStringLiteral("Выход"));
}

void FormWindow::setCaption(const QString& caption)
{
    // Qt hides "[*]" as the modified-document mark; doubled, it shows as written.
    showTitle(QString(caption).replace(QStringLiteral("[*]"), QStringLiteral("[*][*]")));
    announceNameChange(*this);
    announceNameChange(*m_answers);
}

void FormWindow::showTitle(const QString& title)
{
    setWindowTitle(title);
    if (title.isEmpty())
        showEmptyNativeTitle(*this);
}

void FormWindow::onClick(QAbstractButton& control, std::function<void()> handler)
{
    connect(&control, &QAbstractButton::clicked, this, std::move(handler));
}

void FormWindow::onChoose(OptionButton& option, std::function<void()> handler)
{
    connect(&option, &QAbstractButton::toggled, this,
            [&option, handler = std::move(handler)](bool checked) {
                if (checked && !option.isHidden())
                    handler();
            });
}

// Screen readers read what they find when the focus arrives. The main button
// carries the text of the label whenever no answer is shown (the
// introduction, the results), and every shown answer its position among them.
void FormWindow::describeForScreenReaders()
{
    const auto shown =
        std::ranges::count_if(m_options, [](OptionButton* o) { return !o->isHidden(); });
    command(1).setAccessibleDescription(shown == 0 ? accessibleText(*m_label) : QString());
    int position = 0;
    for (OptionButton* option : m_options) {
        if (option->isHidden())
            option->setAccessibleDescription(QString());
        else
            option->setAccessibleDescription(
                QStringLiteral("ответ %1 из %2").arg(++position).arg(shown));
    }
}

void FormWindow::showEvent(QShowEvent* event)
{
    // The platform's window, made just now, took Qt's stand-in for an empty
    // title.
    if (windowTitle().isEmpty())
        showEmptyNativeTitle(*this);
    describeForScreenReaders();
    QWidget::showEvent(event);
}

// Qt hands the focus on to the next control when the focused one is
// disabled; the main button disables itself on every question, and the
// focus is placed when it has done its work (focusAfterMainButton).
bool FormWindow::focusNextPrevChild(bool next)
{
    if (QWidget* focused = focusWidget(); focused && !focused->isEnabled()) {
        setFocus(Qt::OtherFocusReason);
        return true;
    }
    return QWidget::focusNextPrevChild(next);
}

// The main button disables itself on every question, and Qt would then hand
// the focus to the next button in the tab order, the exit button, where a
// second press of Space would end the test. The focus goes to the new
// question's first answer instead, or back to the main button on the results.
void FormWindow::focusAfterMainButton()
{
    describeForScreenReaders();
    const auto shown =
        std::ranges::find_if(m_options, [](OptionButton* o) { return !o->isHidden(); });
    if (shown != m_options.end())
        (*shown)->setFocus(Qt::OtherFocusReason);
    else if (command(1).isEnabled())
        focusOnNews(command(1));
    m_scrollArea->verticalScrollBar()->setValue(0);
}

// The main button may have had the focus all along; it now carries the
// results, which a screen reader reads only when the focus arrives.
void FormWindow::focusOnNews(QWidget& control)
{
    if (control.hasFocus())
        setFocus(Qt::OtherFocusReason);
    renewAccessibleIdentity(control);
    control.setFocus(Qt::OtherFocusReason);
}

void FormWindow::centerOnScreen()
{
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

// The keys 1 to 4 choose the shown answer of that number, as a click would.
void FormWindow::keyPressEvent(QKeyEvent* event)
{
    const int number = event->key() - Qt::Key_0;
    if (event->modifiers() == Qt::NoModifier && number >= 1 && number <= 4 &&
        !event->isAutoRepeat()) {
        OptionButton& chosen = option(number);
        if (!chosen.isHidden()) {
            chosen.setFocus(Qt::ShortcutFocusReason);
            chosen.click();
        }
        return;
    }
    QWidget::keyPressEvent(event);
}

bool FormWindow::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
        updateScrollExtent();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// While the label and the shown options fit above the buttons, the content
// is exactly the scrolling area and no scroll bar shows.
void FormWindow::updateScrollExtent()
{
    int bottom = m_label->geometry().bottom() + 1;
    for (const OptionButton* option : m_options) {
        if (!option->isHidden())
            bottom = std::max(bottom, option->geometry().bottom() + 1);
    }
    const int visibleHeight = m_scrollArea->height();
    const int height = bottom <= visibleHeight ? visibleHeight : bottom + ScrollMargin;
    // Most tests never scroll: start-up does not pay for the bar's style.
    if (height > visibleHeight)
        ScrollBarStyle::install(*m_scrollArea->verticalScrollBar());
    if (height != m_content->height()) {
        m_content->resize(m_content->width(), height);
        m_answers->resize(m_content->size());
    }
}
