#include "scrollingcontent.h"

#include "lightpalette.h"
#include "scrollbarstyle.h"

#include <QEvent>
#include <QFocusEvent>
#include <QScrollArea>
#include <QScrollBar>

namespace {

constexpr int ScrollMargin = 7;

} // namespace

ScrollingContent::ScrollingContent(QWidget* parent, const QRect& geometry)
    : QObject(parent)
    , m_area(new QScrollArea(parent))
    , m_content(new QWidget)
{
    m_area->setFrameShape(QFrame::NoFrame);
    m_area->setGeometry(geometry);
    m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_area->setFocusPolicy(Qt::NoFocus);
    m_content->resize(m_area->size());
    m_area->setWidget(m_content);
    // The bar is the toolkit's, in the toolkit's colours: the window's own
    // foreground would reach its arrows.
    m_area->verticalScrollBar()->setPalette(lightPalette());
}

void ScrollingContent::cover(QWidget& layer)
{
    m_cover = &layer;
    m_cover->resize(m_content->size());
}

void ScrollingContent::stack(QWidget& top, const std::vector<QWidget*>& below)
{
    m_top = &top;
    m_below = below;
    top.installEventFilter(this);
    for (QWidget* control : m_below)
        control->installEventFilter(this);
}

void ScrollingContent::scrollToTop()
{
    m_area->verticalScrollBar()->setValue(0);
}

// The keyboard's moves bring the focused control into view. The focus given
// by the program, or coming back with the window's activation, leaves the
// view where the program put it: a new question at its top, with whatever
// window manager or none.
bool ScrollingContent::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::FocusIn:
        switch (static_cast<QFocusEvent*>(event)->reason()) {
        case Qt::TabFocusReason:
        case Qt::BacktabFocusReason:
        case Qt::ShortcutFocusReason:
            m_area->ensureWidgetVisible(static_cast<QWidget*>(watched), 0, ScrollMargin);
            break;
        default:
            break;
        }
        break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
        updateExtent();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void ScrollingContent::updateExtent()
{
    // QRect's bottom is the last row inside: top 10 and height 20 give 29, and the 1 makes it the
    // edge, 30.
    int bottom = m_top->geometry().bottom() + 1;
    for (const QWidget* control : m_below) {
        // isHidden() rather than isVisible(), so that controls count before their window is shown.
        if (!control->isHidden())
            bottom = std::max(bottom, control->geometry().bottom() + 1);
    }
    const int visibleHeight = m_area->height();
    // With a visible height of 300, a bottom of 300 keeps 300 and nothing scrolls, while 301 gives
    // 308, the margin included.
    const int extent = bottom <= visibleHeight ? visibleHeight : bottom + ScrollMargin;
    // Most tests never scroll: start-up does not pay for the bar's style.
    if (extent > visibleHeight)
        ScrollBarStyle::install(*m_area->verticalScrollBar());
    if (extent != m_content->height()) {
        m_content->resize(m_content->width(), extent);
        if (m_cover)
            m_cover->resize(m_content->size());
    }
}
