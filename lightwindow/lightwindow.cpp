/*
 * Keeps the form's state in plain members and hands simulated clicks to the stored handlers.
 */
#include "lightwindow.h"

namespace {

// The design's heights of the four options.
constexpr std::array<int, 4> OptionHeights{37, 41, 41, 41};

} // namespace

int LightWindow::Label::height()
{
    if (!m_wordWrap || !m_autoSize)
        return DesignHeight;
    // A caption with one "\r\n" gives (1 + 1) * 20 = 40; an empty one still gives 20.
    return int(m_caption.count(QStringLiteral("\r\n")) + 1) * LineHeight;
}

void LightWindow::Command::click()
{
    if (m_enabled && m_onClick)
        m_onClick();
}

LightWindow::Option::Option(int height)
    : m_height(height)
{
}

LightWindow::LightWindow()
    : m_options{Option(OptionHeights[0]), Option(OptionHeights[1]), Option(OptionHeights[2]),
                Option(OptionHeights[3])}
{
}

void LightWindow::showInformation(const QString& title, const QString& text)
{
    m_boxes.append({title, text});
}

void LightWindow::choose(int number)
{
    Option& chosen = option(number);
    if (!chosen.m_visible || chosen.m_chosen)
        return;
    for (Option& other : m_options)
        other.m_chosen = false;
    // Set before the handler runs, so that the handler finds this option chosen and may clear it
    // again.
    chosen.m_chosen = true;
    if (chosen.m_onClick)
        chosen.m_onClick();
}
