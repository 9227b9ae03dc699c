#include "optionbutton.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace {

constexpr int TextFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap;
constexpr int VerticalPadding = 2;

} // namespace

OptionButton::OptionButton(QWidget* parent, int designHeight)
    : QRadioButton(parent)
    , m_designHeight(designHeight)
{
}

void OptionButton::setCaption(const QString& caption)
{
    m_caption = caption;
    // The button's own text is what screen readers announce; "&&" keeps an
    // ampersand from becoming a mnemonic.
    setText(QString(caption).replace(u'&', QStringLiteral("&&")));
    resize(width(), heightFor(width()));
    update();
}

void OptionButton::clearSelection()
{
    const bool exclusive = autoExclusive();
    setAutoExclusive(false);
    setChecked(false);
    setAutoExclusive(exclusive);
}

// Positions are whole pixels on screen; the top is computed in floating point
// by the caller and rounded here.
void OptionButton::setTop(float top)
{
    move(x(), qRound(top));
}

QSize OptionButton::sizeHint() const
{
    return {width(), heightFor(width())};
}

int OptionButton::heightFor(int width) const
{
    if (m_caption.isEmpty())
        return m_designHeight;
    QStyleOptionButton option;
    initStyleOption(&option);
    option.rect.setWidth(width);
    const int textWidth = style()->subElementRect(QStyle::SE_RadioButtonContents, &option, this).width();
    const QRect needed = fontMetrics().boundingRect(QRect(0, 0, std::max(textWidth, 1), QWIDGETSIZE_MAX),
                                                    TextFlags, m_caption);
    return std::clamp(needed.height() + 2 * VerticalPadding, m_designHeight, QWIDGETSIZE_MAX);
}

QRect OptionButton::captionRect() const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    return style()->subElementRect(QStyle::SE_RadioButtonContents, &option, this);
}

bool OptionButton::hitButton(const QPoint& position) const
{
    return rect().contains(position);
}

void OptionButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text.clear();
    option.rect = style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, this);
    painter.drawPrimitive(QStyle::PE_IndicatorRadioButton, option);

    const QRect textRect = captionRect();
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(textRect, TextFlags, m_caption);
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.state |= QStyle::State_KeyboardFocusChange;
        focus.backgroundColor = palette().color(backgroundRole());
        focus.rect = fontMetrics().boundingRect(textRect, TextFlags, m_caption).adjusted(-1, 0, 1, 0);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}
