#include "commandbutton.h"

#include <QEvent>
#include <QStringList>

namespace {

constexpr int HorizontalPadding = 6;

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
    const int room = width() - 2 * HorizontalPadding;
    QStringList lines;
    if (fontMetrics().horizontalAdvance(m_caption) <= room) {
        lines.append(m_caption);
    } else {
        for (const QString& word : m_caption.split(u' ')) {
            if (!lines.isEmpty() &&
                fontMetrics().horizontalAdvance(lines.back() + u' ' + word) <= room)
                lines.back() += u' ' + word;
            else
                lines.append(word);
        }
    }
    setText(lines.join(u'\n').replace(u'&', QStringLiteral("&&")));
}
