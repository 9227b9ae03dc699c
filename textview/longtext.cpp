#include "longtext.h"

#include <QTimerEvent>

#include <algorithm>
#include <utility>

namespace {

// The lines a window can show are broken when the text is set, the rest a
// part of about 2 ms at a time between events (about 17 ms for a text with
// no break opportunity), so that input and paints wait little behind it. A
// paint breaks no more than one such part.
constexpr qsizetype BrokenBetweenEvents = 8'192;
// The widget is told of the lines broken between events at most this often,
// and when the text is broken to its end: each time it takes a new height it
// lays out and paints again, which costs more than a part's breaking.
constexpr qint64 ToldEveryMs = 40;

} // namespace

LongText::LongText(std::function<QRect()> seen, std::function<void()> broken,
                   std::function<void(const QRect&)> repaint, LineTops tops)
    : m_seen(std::move(seen))
    , m_broken(std::move(broken))
    , m_repaint(std::move(repaint))
    , m_lines(tops)
{
}

void LongText::setText(const QString& text, const QFont& font, int width, int firstBottom)
{
    m_awaited = {};
    m_lines.setTextUnbroken(text, font, width);
    m_lines.breakUntil(firstBottom);
    m_sinceTold.start();
    breakLater();
}

void LongText::setTextBroken(const QString& text, const QFont& font, int width)
{
    m_awaited = {};
    m_lines.setText(text, font, width);
    m_breakingTimer.stop();
}

void LongText::clear()
{
    m_awaited = {};
    m_lines.clear();
    m_breakingTimer.stop();
}

void LongText::breakLater()
{
    if (m_lines.complete())
        m_breakingTimer.stop();
    else if (!m_breakingTimer.isActive())
        m_breakingTimer.start(0, this);
}

// After lines were broken: the rest later, the height they give, and the
// part a paint left for them.
void LongText::linesBroken()
{
    breakLater();
    m_broken();
    repaintAwaited();
    if (m_lines.complete() && m_afterLayOut)
        std::exchange(m_afterLayOut, nullptr)();
}

void LongText::afterLayOut(std::function<void()> then)
{
    if (m_lines.complete())
        then();
    else
        m_afterLayOut = std::move(then);
}

void LongText::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_aheadTimer.timerId()) {
        m_aheadTimer.stop();
        layOutAhead();
        return;
    }
    if (event->timerId() != m_breakingTimer.timerId()) {
        QObject::timerEvent(event);
        return;
    }
    m_lines.breakMore(BrokenBetweenEvents);
    if (m_lines.complete() || m_sinceTold.hasExpired(ToldEveryMs)) {
        linesBroken();
        m_sinceTold.start();
    } else {
        repaintAwaited();
    }
}

// The lines of the view and of a view's height above and below it.
void LongText::layOutAhead()
{
    const QRect shown = m_seen();
    if (shown.isEmpty())
        return;
    m_lines.layOutAhead(shown.top() - shown.height(), shown.bottom() + 1 + shown.height());
}

void LongText::breakAll()
{
    if (!m_lines.complete()) {
        m_lines.breakAll();
        linesBroken();
    }
}

void LongText::repaintAwaited()
{
    if (!m_awaited.isEmpty() && (m_lines.complete() || m_lines.height() > m_awaitedFrom))
        m_repaint(std::exchange(m_awaited, {}));
}

// The height the lines give is told of after the paint, by the breaking
// timer, which runs as long as the text is not broken to its end: a resize
// within a paint would lay out again.
void LongText::draw(QPainter& painter, QPoint origin, const QRect& exposed, int height)
{
    if (!m_lines.complete()) {
        const int exposedBottom = exposed.bottom() + 1 - origin.y();
        m_lines.breakUntil(exposedBottom, BrokenBetweenEvents);
        if (m_lines.height() < exposedBottom) {
            const int from = std::max(m_lines.height(), exposed.top() - origin.y());
            m_awaitedFrom = m_awaited.isEmpty() ? from : std::min(m_awaitedFrom, from);
            m_awaited |= exposed;
        }
    }
    m_lines.draw(painter, origin, exposed);
    // Only a widget taller than its view has lines to scroll to.
    if (m_lines.drawsLineByLine() && !m_aheadTimer.isActive() && m_seen().height() < height)
        m_aheadTimer.start(0, this);
}
