/*
 * Paints a scroll bar in two passes: the groove goes into a pixmap that is redrawn when its key
 * changes, then the other parts are drawn over it directly. Both passes give the base style a copy
 * of the option narrowed to the parts wanted. The pixmap and key hold one groove, so bars sharing
 * a style object would keep replacing each other's.
 */
#include "scrollbarstyle.h"

#include <QApplication>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionSlider>

void ScrollBarStyle::install(QWidget& bar)
{
    if (dynamic_cast<ScrollBarStyle*>(bar.style()))
        return;
    // A proxy style takes ownership of its base, so it gets a fresh style of the same name, not
    // the application's own object. The bar does not take ownership of a style set on it; the
    // parent does that.
    auto* style = new ScrollBarStyle(QStyleFactory::create(QApplication::style()->name()));
    style->setParent(&bar);
    bar.setStyle(style);
}

void ScrollBarStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                        QPainter* painter, const QWidget* widget) const
{
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_ScrollBar || !bar || !(bar->subControls & SC_ScrollBarGroove)) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    const qreal pixelRatio = painter->device()->devicePixelRatioF();
    // The bar's position is left out of the key because the groove is drawn relative to its own
    // corner. The palette's cache key changes when the palette is modified.
    const Groove groove{bar->rect.size(),       pixelRatio,       bar->state,
                        bar->activeSubControls, bar->orientation, bar->direction,
                        bar->palette.cacheKey()};
    QStyleOptionSlider part = *bar;
    if (groove != m_drawn) {
        // Sized in device pixels: a bar of 16 by 400 at ratio 1.5 gets 24 by 600, while painting
        // on it stays in logical units.
        m_groove = QPixmap(bar->rect.size() * pixelRatio);
        m_groove.setDevicePixelRatio(pixelRatio);
        m_groove.fill(Qt::transparent);
        QPainter groovePainter(&m_groove);
        // The option's rectangle keeps its place in the widget, so the painter is shifted to bring
        // its corner to the pixmap's origin.
        groovePainter.translate(-bar->rect.topLeft());
        part.subControls = bar->subControls & SC_ScrollBarGroove;
        QProxyStyle::drawComplexControl(control, &part, &groovePainter, widget);
        m_drawn = groove;
    }
    // Smoothing, which a pixel-for-pixel copy does not need, would take Qt's
    // slow path of blending span by span on its thread pool.
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter->drawPixmap(bar->rect.topLeft(), m_groove);
    painter->restore();
    part.subControls = bar->subControls & ~SC_ScrollBarGroove;
    QProxyStyle::drawComplexControl(control, &part, painter, widget);
}
