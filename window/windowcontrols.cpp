/*
 * Passes the form's calls on to the widgets of one window, which do the work. Construction finds
 * each widget by its number and keeps a reference to it, so the window has to outlive this object.
 * Click handlers are handed to the window together with the button they belong to. Tops leave as
 * floats of whole pixels and are rounded on the way in.
 */
#include "windowcontrols.h"

#include "messages.h"

// Element n - 1 of an array wraps the widget numbered n, which the lookups by number rely on.
WindowControls::WindowControls(FormWindow& window)
    : m_window(window)
    , m_label(window.label())
    , m_commands{Command(window, 1), Command(window, 2), Command(window, 3)}
    , m_options{Option(window, 1), Option(window, 2), Option(window, 3), Option(window, 4)}
{
}

void WindowControls::setCaption(const QString& caption)
{
    m_window.setCaption(caption);
}

// The leading colons select the free function; the bare name would find this member, which takes
// no parent. The box is modal, so the call returns after it is closed.
void WindowControls::showInformation(const QString& title, const QString& text)
{
    ::showInformation(&m_window, title, text);
}

void WindowControls::close()
{
    m_window.close();
}

void WindowControls::afterQuestionLaidOut(std::function<void()> then)
{
    m_window.afterQuestionLaidOut(std::move(then));
}

WindowControls::Label1::Label1(Label& label)
    : m_label(label)
{
}

void WindowControls::Label1::setCaption(const QString& caption)
{
    m_label.setCaption(caption);
}

void WindowControls::Label1::setWordWrap(bool on)
{
    m_label.setWordWrap(on);
}

void WindowControls::Label1::setAutoSize(bool on)
{
    m_label.setAutoSize(on);
}

float WindowControls::Label1::top() const
{
    return float(m_label.y());
}

// Not const, because asking may first break the rest of a long text into lines, which takes longer
// the more is left.
int WindowControls::Label1::height()
{
    return m_label.fullHeight();
}

WindowControls::Command::Command(FormWindow& window, int number)
    : m_window(window)
    , m_button(window.command(number))
{
}

void WindowControls::Command::setCaption(const QString& caption)
{
    m_button.setCaption(caption);
}

void WindowControls::Command::setEnabled(bool enabled)
{
    m_button.setEnabled(enabled);
}

QString WindowControls::Command::tag() const
{
    return m_button.tag();
}

void WindowControls::Command::setTag(const QString& tag)
{
    m_button.setTag(tag);
}

void WindowControls::Command::onClick(std::function<void()> handler)
{
    m_window.onClick(m_button, std::move(handler));
}

WindowControls::Option::Option(FormWindow& window, int number)
    : m_window(window)
    , m_button(window.option(number))
{
}

// The button may change its height to fit the new caption, so read height() and place what stands
// below it afterwards.
void WindowControls::Option::setCaption(const QString& caption)
{
    m_button.setCaption(caption);
}

QString WindowControls::Option::caption() const
{
    return m_button.caption();
}

// Showing or hiding also enables or disables the button.
void WindowControls::Option::setVisible(bool visible)
{
    m_button.setVisible(visible);
}

// Unchecks this button alone, even when it is the chosen one of its group.
void WindowControls::Option::clearSelection()
{
    m_button.clearSelection();
}

// Positions are whole pixels on screen; the top is computed in floating point
// by the form and rounded here.
void WindowControls::Option::setTop(float top)
{
    // A top of 120.4 becomes 120 and 120.5 becomes 121, so top() may answer with another value
    // than was set. The horizontal place is kept.
    m_button.move(m_button.x(), qRound(top));
}

float WindowControls::Option::top() const
{
    return float(m_button.y());
}

int WindowControls::Option::height() const
{
    return m_button.height();
}

void WindowControls::Option::onClick(std::function<void()> handler)
{
    m_window.onChoose(m_button, std::move(handler));
}
