#include "label.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyleOption>
#include <QThreadPool>
#include <QTimer>

namespace {

// From this length on, a text let go of is given back on another thread.
constexpr qsizetype ReleasedElsewhereFrom = qsizetype(1) << 24;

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

// Lets go of a very long text on another thread once the event loop runs
// again, when the window's other holders of it (what screen readers are told
// of the main button) have let go of it too: giving the pages of a gigabyte
// back to the system takes a fifth of a second.
void releaseElsewhere(QString text)
{
    if (text.size() < ReleasedElsewhereFrom)
        return;
    QTimer::singleShot(0, [text = std::move(text)]() mutable {
        QThreadPool::globalInstance()->start(
            std::function<void()>([last = std::move(text)]() mutable { last = QString(); }));
    });
}

} // namespace

Label::Label(QWidget* parent)
    : QLabel(parent)
    , m_text([this] { return seenOfText(); }, [this] { linesBroken(); },
             [this](const QRect& part) { update(part); })
{
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setWordWrap(true);
}

void Label::setCaption(const QString& caption)
{
    m_text.dropAfterLayOut();
    m_restack = nullptr;
    releaseElsewhere(text());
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
    m_text.setText(text(), font(), contentsRect().width(), window()->height());
}

void Label::followHeight(std::function<void()> restack)
{
    restack();
    if (laidOut())
        return;
    m_restack = std::move(restack);
    m_text.afterLayOut([this] { m_restack = nullptr; });
}

// After lines were broken: the height they give, and what stands under it.
void Label::linesBroken()
{
    if (m_autoSize)
        fitHeight();
    if (m_restack)
        m_restack();
}

QRect Label::seenOfText() const
{
    return visibleRegion().boundingRect().translated(0, -contentsRect().top());
}

void Label::fitHeight()
{
    // An empty label is as tall as one empty line, never less.
    const int emptyHeight = fontMetrics().height();
    resize(width(), std::clamp(m_text.lines().estimatedHeight(), emptyHeight, QWIDGETSIZE_MAX));
}

int Label::fullHeight()
{
    m_text.breakAll();
    return QLabel::height();
}

// Asking changes nothing: a text not yet broken to its end at this width is
// broken again whole, apart.
int Label::heightForWidth(int width) const
{
    const TextLines& shown = m_text.lines();
    if (width == shown.width() && shown.complete())
        return shown.height();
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
    if (contentsRect().width() != m_text.lines().width())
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
    m_text.draw(painter, contentsRect().topLeft(), event->rect(), QLabel::height());
}
