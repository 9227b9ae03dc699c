#include "formwindow.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

namespace {

constexpr int ScrollMargin = 7;

void applyDesign(QWidget& widget, const ControlDesign& design)
{
    widget.setGeometry(design.geometry);
    if (design.font)
        widget.setFont(designFont(*design.font));
    QPalette palette = widget.palette();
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
{
    setUpFrame(design);
    setUpScrollArea(design);
    createControls(design);
    setUpFocus();
}

void FormWindow::setUpFrame(const Design& design)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(WindowSize);
    QPalette palette = this->palette();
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
}

void FormWindow::createControls(const Design& design)
{
    m_label->setObjectName(QStringLiteral("Label1"));
    applyDesign(*m_label, design.label);
    m_label->setAutoFillBackground(true);
    m_label->setWordWrap(true);

    for (int i = 0; i < int(m_options.size()); ++i) {
        const ControlDesign& optionDesign = design.options[i];
        auto* option = new OptionButton(m_content, optionDesign.geometry.height());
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

void FormWindow::setCaption(const QString& caption)
{
    // Qt hides "[*]" as the modified-document mark; doubled, it shows as written.
    setWindowTitle(QString(caption).replace(QStringLiteral("[*]"), QStringLiteral("[*][*]")));
}

void FormWindow::onClick(QAbstractButton& control, std::function<void()> handler)
{
    connect(&control, &QAbstractButton::clicked, this, std::move(handler));
}

// The main button disables itself on every question, and Qt would then hand
// the focus to the next button in the tab order, the exit button, where a
// second press of Space would end the test. The focus goes to the new
// question's first answer instead, or back to the main button on the results.
void FormWindow::focusAfterMainButton()
{
    const auto shown =
        std::ranges::find_if(m_options, [](OptionButton* o) { return !o->isHidden(); });
    if (shown != m_options.end())
        (*shown)->setFocus(Qt::OtherFocusReason);
    else if (command(1).isEnabled())
        command(1).setFocus(Qt::OtherFocusReason);
    m_scrollArea->verticalScrollBar()->setValue(0);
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
    if (height != m_content->height())
        m_content->resize(m_content->width(), height);
}
