#include "label.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyleOption>

Label::Label(QWidget* parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setWordWrap(true);
}

void Label::setCaption(const QString& caption)
{
    QString shown = caption;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    setText(shown);
    layOut();
    if (m_autoSize)
        fitHeight();
    update();
}

void Label::setAutoSize(bool on)
{
    m_autoSize = on;
    if (on)
        fitHeight();
}

void Label::layOut()
{
    m_lines.setText(text(), font(), contentsRect().width());
}

void Label::fitHeight()
{
    // An empty label is as tall as one empty line, never less.
    const int emptyHeight = fontMetrics().height();
    resize(width(), std::clamp(m_lines.height(), emptyHeight, QWIDGETSIZE_MAX));
}

int Label::heightForWidth(int width) const
{
    if (width == contentsRect().width())
        return m_lines.height();
    TextLines lines({.wholePixelTops = true, .measureWidths = false});
    lines.setText(text(), font(), width);
    return lines.height();
}

// Qt's own label would lay out its whole text to answer these.
QSize Label::sizeHint() const
{
    return size();
}

QSize Label::minimumSizeHint() const
{
    return size();
}

void Label::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    if (contentsRect().width() != m_lines.width())
        layOut();
}

void Label::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        layOut();
        if (m_autoSize)
            fitHeight();
    }
}

// Draws as QLabel draws plain text: in the foreground colour of the label's
// current colour group, each line where QPainter::drawText would put it.
void Label::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    painter.setPen(QPen(option.palette.brush(foregroundRole()), painter.pen().widthF()));
    m_lines.draw(painter, contentsRect().topLeft(), event->rect());
}
