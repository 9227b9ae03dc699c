#include "label.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyleOption>
#include <QTimerEvent>

#include <utility>

namespace {

// The lines a window can show are broken when the text is set, the rest a
// part of about 2 ms at a time between events (about 17 ms for a text with
// no break opportunity), so that input and paints wait little behind it.
constexpr qsizetype BrokenBetweenEvents = 8'192;

// The caption with each CR LF as a line feed; a lone CR stays. One pass, as
// a long introduction spends otherwise more on this than on its first lines.
QString withLineFeeds(const QString& caption)
{
    // A long text without one is not copied.
    if (!caption.contains(u'\r'))
        return caption;
    QString shown(caption.size(), Qt::Uninitialized);
    QChar* out = shown.data();
    const QChar* end = caption.constEnd();
    for (const QChar* in = caption.constBegin(); in != end; ++in) {
        if (!(*in == u'\r' && in + 1 != end && in[1] == u'\n'))
            *out++ = *in;
    }
    shown.truncate(out - shown.constData());
    return shown;
}

} // namespace

Label::Label(QWidget* parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setWordWrap(true);
}

void Label::setCaption(const QString& caption)
{
    m_afterLayOut = nullptr;
    setText(withLineFeeds(caption));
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
    m_lines.setTextUnbroken(text(), font(), contentsRect().width());
    m_lines.breakUntil(window()->height());
    breakLater();
}

void Label::breakLater()
{
    if (m_lines.complete())
        m_breakingTimer.stop();
    else if (!m_breakingTimer.isActive())
        m_breakingTimer.start(0, this);
}

// After lines were broken: the rest later, and the height they give.
void Label::linesBroken()
{
    breakLater();
    if (m_autoSize)
        fitHeight();
    if (m_lines.complete() && m_afterLayOut)
        std::exchange(m_afterLayOut, nullptr)();
}

void Label::afterLayOut(std::function<void()> then)
{
    if (m_lines.complete())
        then();
    else
        m_afterLayOut = std::move(then);
}

void Label::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_aheadTimer.timerId()) {
        m_aheadTimer.stop();
        layOutAhead();
        return;
    }
    if (event->timerId() != m_breakingTimer.timerId()) {
        QLabel::timerEvent(event);
        return;
    }
    m_lines.breakMore(BrokenBetweenEvents);
    linesBroken();
}

// The lines of the view and of a view's height above and below it.
void Label::layOutAhead()
{
    const QRect shown = visibleRegion().boundingRect();
    if (shown.isEmpty())
        return;
    const int top = contentsRect().top();
    m_lines.layOutAhead(shown.top() - shown.height() - top,
                        shown.bottom() + 1 + shown.height() - top);
}

void Label::fitHeight()
{
    // An empty label is as tall as one empty line, never less.
    const int emptyHeight = fontMetrics().height();
    resize(width(), std::clamp(m_lines.estimatedHeight(), emptyHeight, QWIDGETSIZE_MAX));
}

int Label::fullHeight()
{
    if (!m_lines.complete()) {
        m_lines.breakAll();
        linesBroken();
    }
    return QLabel::height();
}

// Asking changes nothing: a text not yet broken to its end at this width is
// broken again whole, apart.
int Label::heightForWidth(int width) const
{
    if (width == m_lines.width() && m_lines.complete())
        return m_lines.height();
    TextLines lines(LineTops::AsDrawText);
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
// current colour group, each line where QPainter::drawText would put it. The
// lines it exposes are broken first; the height they give is taken after the
// paint, between events, as a resize within a paint would lay out again.
void Label::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    painter.setPen(QPen(option.palette.brush(foregroundRole()), painter.pen().widthF()));
    const QPoint origin = contentsRect().topLeft();
    const QRect exposed = event->rect();
    const bool complete = m_lines.complete();
    if (!complete) {
        // Seen near its estimated end, the text's real end is needed.
        if (exposed.bottom() + exposed.height() >= QLabel::height())
            m_lines.breakAll();
        else
            m_lines.breakUntil(exposed.bottom() + 1 - origin.y());
    }
    m_lines.draw(painter, origin, exposed);
    // Only a label taller than its view has lines to scroll to.
    if (m_lines.drawsLineByLine() && !m_aheadTimer.isActive() &&
        visibleRegion().boundingRect().height() < QLabel::height())
        m_aheadTimer.start(0, this);
    if (!complete && m_lines.complete())
        m_breakingTimer.start(0, this);
}
