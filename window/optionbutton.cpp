#include "optionbutton.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace {

constexpr int VerticalPadding = 2;
// A caption up to this long is broken within the click that sets it, a few
// milliseconds at most; a longer one from its first lines down between
// events, so that no click waits behind a caption of any length.
constexpr qsizetype BrokenAtOnceUpTo = 8'192;

} // namespace

OptionButton::OptionButton(QWidget* parent, int designHeight)
    : QRadioButton(parent)
    , m_designHeight(designHeight)
    , m_text([this] { return visibleRegion().boundingRect().translated(-captionOrigin()); },
             [this] { linesBroken(); }, [this](const QRect& part) { update(part); },
             LineTops::Stacked)
{
}

void OptionButton::setCaption(const QString& caption)
{
    m_text.dropAfterLayOut();
    m_restack = nullptr;
    m_caption = caption;
    // The button's own text is what screen readers announce; "&&" keeps an
    // ampersand from becoming a mnemonic.
    setText(QString(caption).replace(u'&', QStringLiteral("&&")));
    layOutCaption();
    fitHeight();
    update();
}

void OptionButton::fitHeight()
{
    const int needed = m_caption.isEmpty() ? 0 : m_captionHeight + 2 * VerticalPadding;
    resize(width(), std::clamp(needed, m_designHeight, QWIDGETSIZE_MAX));
}

void OptionButton::followHeight(std::function<void()> restack)
{
    if (laidOut())
        return;
    m_restack = std::move(restack);
    m_text.afterLayOut([this] { m_restack = nullptr; });
}

// After lines were broken between events: the height they give, and what
// stands under it.
void OptionButton::linesBroken()
{
    measureCaption();
    fitHeight();
    if (m_restack)
        m_restack();
}

void OptionButton::changeEvent(QEvent* event)
{
    QRadioButton::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        layOutCaption();
}

// An empty caption draws nothing and needs no height; the form empties every
// answer's caption between questions.
void OptionButton::layOutCaption()
{
    if (m_caption.isEmpty()) {
        m_text.clear();
        m_captionHeight = 0;
        m_captionWidth = 0;
        return;
    }
    const int width = std::max(captionRect().width(), 1);
    if (brokenBetweenEvents())
        m_text.setText(m_caption, font(), width, window()->height());
    else
        m_text.setTextBroken(m_caption, font(), width);
    measureCaption();
}

bool OptionButton::brokenBetweenEvents() const
{
    return m_caption.size() > BrokenAtOnceUpTo;
}

void OptionButton::measureCaption()
{
    m_captionHeight = laidOut() ? m_text.lines().height() : m_text.lines().estimatedHeight();
    m_captionWidth = m_text.widestLine();
}

void OptionButton::clearSelection()
{
    const bool exclusive = autoExclusive();
    setAutoExclusive(false);
    setChecked(false);
    setAutoExclusive(exclusive);
}

void OptionButton::setVisible(bool visible)
{
    QRadioButton::setVisible(visible);
    setEnabled(visible);
}

// Positions are whole pixels on screen; the form computes the top in
// floating point.
void OptionButton::setTop(float top)
{
    move(x(), qRound(top));
}

void OptionButton::onClick(std::function<void()> handler)
{
    connect(this, &QAbstractButton::toggled, this,
            [this, handler = std::move(handler)](bool checked) {
                if (checked && !isHidden())
                    handler();
            });
}

QSize OptionButton::sizeHint() const
{
    return size();
}

QRect OptionButton::captionRect() const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    return style()->subElementRect(QStyle::SE_RadioButtonContents, &option, this);
}

QPoint OptionButton::captionOrigin() const
{
    const QRect textRect = captionRect();
    return {textRect.left(), textRect.top() + (textRect.height() - m_captionHeight) / 2};
}

bool OptionButton::hitButton(const QPoint& position) const
{
    return rect().contains(position);
}

void OptionButton::paintEvent(QPaintEvent* event)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text.clear();
    option.rect = style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, this);
    painter.drawPrimitive(QStyle::PE_IndicatorRadioButton, option);

    const QPoint origin = captionOrigin();
    painter.setPen(palette().color(QPalette::WindowText));
    if (brokenBetweenEvents())
        m_text.draw(painter, origin, event->rect(), height());
    else
        m_text.lines().draw(painter, origin, event->rect());
    if (hasFocus() && !m_caption.isEmpty())
        paintFocusFrame(painter, QRectF(origin, QSizeF(m_captionWidth, m_captionHeight)));
}

// The keyboard focus is a dotted frame around the caption in the caption's
// colour. The style's focus mark fills the caption's box with a tint, which
// can be taken for a chosen answer.
void OptionButton::paintFocusFrame(QPainter& painter, const QRectF& caption)
{
    painter.save();
    painter.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(caption.toAlignedRect().adjusted(-2, -1, 1, 0));
    painter.restore();
}
