/*
 * Keeps the caption as written in m_caption and derives the button's text from it, wrapped and
 * escaped, again after a new caption, a resize or a font change. A text set directly with setText
 * would therefore last only until the next of these. Painting fills the border and face itself,
 * then has the style draw that derived text.
 */
#include "commandbutton.h"

#include <QEvent>
#include <QStringList>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace {

constexpr int HorizontalPadding = 6;
constexpr int PressedDarkness = 115;
const QColor BorderColour(0x70, 0x70, 0x70);
const QColor FocusBorderColour(0x40, 0x40, 0x40);
constexpr int BorderWidth = 1;
constexpr int FocusBorderWidth = 2;

} // namespace

CommandButton::CommandButton(QWidget* parent)
    : QPushButton(parent)
{
    setAutoDefault(false);
}

void CommandButton::setCaption(const QString& caption)
{
    m_caption = caption;
    // The shown text may be broken into lines; what is read aloud is the
    // caption as written.
    setAccessibleName(caption);
    showCaption();
}

void CommandButton::onClick(std::function<void()> handler)
{
    // Each call adds a connection, so earlier handlers keep running and m_afterClick follows each
    // one. It is read from the button after the handler returns, so a handler must not delete the
    // button.
    connect(this, &QAbstractButton::clicked, this, [this, handler = std::move(handler)] {
        handler();
        if (m_afterClick)
            m_afterClick();
    });
}

// The style would shade the face with a gradient; only the caption and the
// focus mark are left to it.
void CommandButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QColor face = palette().color(QPalette::Button);
    const int border = hasFocus() ? FocusBorderWidth : BorderWidth;
    // The border is what remains of this full fill once the inside is painted over it.
    painter.fillRect(rect(), hasFocus() ? FocusBorderColour : BorderColour);
    const QRect inside = rect().adjusted(border, border, -border, -border);
    painter.fillRect(inside, isDown() ? face.darker(PressedDarkness) : face);
    option.rect = inside;
    painter.drawControl(QStyle::CE_PushButtonLabel, option);
    // The style marks keyboard focus inside the border as well.
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = inside;
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

void CommandButton::resizeEvent(QResizeEvent* event)
{
    QPushButton::resizeEvent(event);
    showCaption();
}

void CommandButton::changeEvent(QEvent* event)
{
    QPushButton::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        showCaption();
}

void CommandButton::showCaption()
{
    // A button 57 pixels wide leaves 57 - 12 = 45 for a line.
    const int room = width() - 2 * HorizontalPadding;
    QStringList lines;
    if (fontMetrics().horizontalAdvance(m_caption) <= room) {
        lines.append(m_caption);
    } else {
        for (const QString& word : m_caption.split(u' ')) {
            // A word wider than the room is not split; it gets a line of its own.
            if (!lines.isEmpty() &&
                fontMetrics().horizontalAdvance(lines.back() + u' ' + word) <= room)
                lines.back() += u' ' + word;
            else
                lines.append(word);
        }
    }
    // Doubled only after measuring, since "A && B" is drawn as "A & B".
    setText(lines.join(u'\n').replace(u'&', QStringLiteral("&&")));
}
