#include "scrollbarstyle.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionSlider>

#include <algorithm>

namespace {

// An image of the screen's own format, which has no alpha channel, or a
// transparent one with it.
QPixmap newImage(QSize size, qreal pixelRatio, bool opaque)
{
    QPixmap image(size * pixelRatio);
    image.setDevicePixelRatio(pixelRatio);
    if (!opaque)
        image.fill(Qt::transparent);
    return image;
}

bool coversEveryPixel(const QPixmap& image)
{
    const QImage pixels = image.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < pixels.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        if (!std::all_of(row, row + pixels.width(),
                         [](QRgb pixel) { return qAlpha(pixel) == 255; }))
            return false;
    }
    return true;
}

// Smoothing, which a pixel-for-pixel copy does not need, would take Qt's slow
// path of blending span by span on its thread pool.
void copy(QPainter& painter, QPoint to, const QPixmap& image)
{
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawPixmap(to, image);
    painter.restore();
}

} // namespace

void ScrollBarStyle::install(QWidget& bar)
{
    if (dynamic_cast<ScrollBarStyle*>(bar.style()))
        return;
    // QProxyStyle takes ownership of its base style, so it gets a new one of the same name rather
    // than the application's own. QWidget::setStyle takes no ownership, hence the parent.
    auto* style = new ScrollBarStyle(QStyleFactory::create(QApplication::style()->name()));
    style->setParent(&bar);
    bar.setStyle(style);
}

bool ScrollBarStyle::Drawn::sameGroove(const Drawn& other) const
{
    return size == other.size && pixelRatio == other.pixelRatio && state == other.state &&
           active == other.active && orientation == other.orientation &&
           direction == other.direction && palette == other.palette;
}

void ScrollBarStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                        QPainter* painter, const QWidget* widget) const
{
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    // The key does not record which parts were asked for, so a request for only some of them goes
    // past the images.
    if (control != CC_ScrollBar || !bar || bar->subControls != SC_All) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    const Drawn drawn{.size = bar->rect.size(),
                      .pixelRatio = painter->device()->devicePixelRatioF(),
                      .state = bar->state,
                      .active = bar->activeSubControls,
                      .orientation = bar->orientation,
                      .direction = bar->direction,
                      .palette = bar->palette.cacheKey(),
                      .minimum = bar->minimum,
                      .maximum = bar->maximum,
                      .pageStep = bar->pageStep,
                      .sliderPosition = bar->sliderPosition,
                      .upsideDown = bar->upsideDown};
    // The first paint always draws both images, as a default key has a pixel ratio of 0.
    if (!drawn.sameGroove(m_groove)) {
        m_groove = drawn;
        drawGroove(*bar, widget);
    }
    if (drawn != m_bar) {
        m_bar = drawn;
        drawBar(*bar, widget);
    }
    copy(*painter, bar->rect.topLeft(), m_barImage);
}

void ScrollBarStyle::drawGroove(const QStyleOptionSlider& bar, const QWidget* widget) const
{
    m_grooveImage = newImage(bar.rect.size(), m_groove.pixelRatio, false);
    {
        QPainter painter(&m_grooveImage);
        painter.translate(-bar.rect.topLeft());
        QStyleOptionSlider groove = bar;
        groove.subControls = SC_ScrollBarGroove;
        QProxyStyle::drawComplexControl(CC_ScrollBar, &groove, &painter, widget);
    }
    m_grooveOpaque = coversEveryPixel(m_grooveImage);
}

// The groove, then the slider and the arrow buttons over it, as the style
// draws them. Over a groove that covers every pixel, the bar is kept without
// an alpha channel, so that a paint copies its rows instead of blending each
// pixel.
void ScrollBarStyle::drawBar(const QStyleOptionSlider& bar, const QWidget* widget) const
{
    m_barImage = newImage(bar.rect.size(), m_bar.pixelRatio, m_grooveOpaque);
    QPainter painter(&m_barImage);
    copy(painter, QPoint(), m_grooveImage);
    painter.translate(-bar.rect.topLeft());
    QStyleOptionSlider rest = bar;
    rest.subControls = bar.subControls & ~SubControls(SC_ScrollBarGroove);
    QProxyStyle::drawComplexControl(CC_ScrollBar, &rest, &painter, widget);
}
