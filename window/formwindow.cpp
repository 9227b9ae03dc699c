#include "formwindow.h"

#include "lightpalette.h"
#include "messages.h"
#include "nativetitle.h"
#include "numberkeys.h"
#include "scrollingcontent.h"

#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>

#include <utility>

FormWindow::FormWindow(const Design& design)
    : m_scrolling(new ScrollingContent(this, QRect(0, 0, WindowSize.width(), design.buttonsTop())))
    , m_label(new Label(&m_scrolling->content()))
    , m_answers(new AnswerGroup(&m_scrolling->content(), m_label))
{
    setUpFrame(design);
    // The answers' group covers the content above the label, so that an
    // answer stacked over the label's text is drawn over it and takes its
    // clicks; the group draws nothing, and a click beside the answers passes
    // on to the content.
    m_scrolling->cover(*m_answers);
    m_answers->raise();
    createControls(design);
    setUpFocus();
    setUpAccessibility();
}

// The window's and the controls' object names are the design's fixed names
// (Form1, Label1, Option1 to Option4, Command1 to Command3), by which the
// tests find the controls.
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
    m_commands[0]->setAfterClick([this] {
        if (!m_clickGoesOn)
            focusAfterMainButton();
    });

    m_scrolling->stack(*m_label, std::vector<QWidget*>(m_options.begin(), m_options.end()));
    new NumberKeys(*this, m_options);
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
}

void FormWindow::setUpAccessibility()
{
    installAccessibleInterfaces();
    // The exit button's caption in one design is a single letter.
    command(2).setAccessibleName(QStringLiteral("Выход"));
}

void FormWindow::setCaption(const QString& caption)
{
    // Qt hides "[*]" as the modified-document mark; doubled, it shows as
    // written. A NUL would end the caption on X11, so it shows as its sign.
    showTitle(QString(caption)
                  .replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"))
                  .replace(QChar(u'\0'), QChar(u'\u2400')));
    announceNameChange(*this);
    announceNameChange(*m_answers);
}

void FormWindow::showTitle(const QString& title)
{
    setWindowTitle(title);
    if (title.isEmpty())
        showEmptyNativeTitle(*this);
}

void FormWindow::showInformation(const QString& title, const QString& text)
{
    ::showInformation(this, title, text);
}

void FormWindow::describeForScreenReaders()
{
    describeAnswers(command(1), *m_label, m_options);
}

void FormWindow::showEvent(QShowEvent* event)
{
    // The platform's window, made just now, took Qt's stand-in for an empty
    // title; on Wayland its shell surface takes it after this event.
    if (windowTitle().isEmpty()) {
        showEmptyNativeTitle(*this);
        QTimer::singleShot(0, this, [this] {
            if (windowTitle().isEmpty())
                showEmptyNativeTitle(*this);
        });
    }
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
    m_scrolling->scrollToTop();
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

void FormWindow::clickDone()
{
    if (std::exchange(m_clickGoesOn, false))
        focusAfterMainButton();
}

void FormWindow::whileQuestionLaysOut(std::function<void()> restack)
{
    for (OptionButton* option : m_options)
        option->followHeight(restack);
    m_label->followHeight(std::move(restack));
}

void FormWindow::centerOnScreen()
{
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}
