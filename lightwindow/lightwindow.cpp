/*
 * Plays both user and toolkit for the form: clicks run the handlers it registered, and message
 * boxes are recorded instead of shown.
 */
#include "lightwindow.h"

LightWindow::Label::Label(const QRect& geometry)
    : m_geometry(geometry)
{
}

int LightWindow::Label::currentHeight() const
{
    if (!m_wordWrap || !m_autoSize)
        return m_geometry.height();
    // An empty caption still counts as one line, 20 high; "a\r\nb" holds one break and gives 40. A
    // lone \n adds no line.
    return int(m_caption.count(QStringLiteral("\r\n")) + 1) * LineHeight;
}

void LightWindow::Command::click()
{
    if (m_enabled && m_onClick)
        m_onClick();
}

LightWindow::Option::Option(const QRect& geometry)
    : m_top(float(geometry.top()))
    , m_height(geometry.height())
{
}

LightWindow::LightWindow(Variant variant)
    : m_label(designOf(variant).label.geometry)
    , m_options{Option(designOf(variant).options[0].geometry),
                Option(designOf(variant).options[1].geometry),
                Option(designOf(variant).options[2].geometry),
                Option(designOf(variant).options[3].geometry)}
{
}

void LightWindow::showInformation(const QString& title, const QString& text)
{
    m_boxes.append({title, text});
}

void LightWindow::choose(int number)
{
    // Numbers run from 1 to 4; any other makes the array's at() throw.
    Option& chosen = option(number);
    if (!chosen.m_visible || chosen.m_chosen)
        return;
    for (Option& other : m_options)
        other.m_chosen = false;
    // Set before the handler runs, so that it already finds this option chosen and may clear it
    // again.
    chosen.m_chosen = true;
    if (chosen.m_onClick)
        chosen.m_onClick();
}
