#include "label.h"

Label::Label(QWidget* parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void Label::setCaption(const QString& caption)
{
    QString shown = caption;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    setText(shown);
    if (m_autoSize)
        fitHeight();
}

void Label::setAutoSize(bool on)
{
    m_autoSize = on;
    if (on)
        fitHeight();
}

void Label::fitHeight()
{
    const int needed = heightForWidth(width());
    // An empty label is as tall as one empty line, never less.
    const int emptyHeight = fontMetrics().height() + 2 * margin();
    resize(width(), std::clamp(needed, emptyHeight, QWIDGETSIZE_MAX));
}
