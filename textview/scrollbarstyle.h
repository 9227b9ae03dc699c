#pragma once

#include <QPixmap>
#include <QProxyStyle>

class QStyleOptionSlider;

// The application's style for one scroll bar, drawing it as that style does
// but for less. The style fills the groove's gradient pixel by pixel, which
// costs a paint more than a window of text, so the groove is drawn once for
// the bar's size, state and colours, and the whole bar once for each place of
// its slider: a repaint copies the bar, and a scroll draws the slider and the
// arrow buttons over the kept groove.
class ScrollBarStyle : public QProxyStyle {
public:
    // Gives bar a style of this kind, owned by it, unless it has one.
    static void install(QWidget& bar);

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override;

private:
    using QProxyStyle::QProxyStyle;

    // What a kept image was drawn for: the groove depends on the first
    // fields, the whole bar on all of them.
    struct Drawn {
        QSize size;
        qreal pixelRatio = 0;
        QStyle::State state;
        QStyle::SubControls active;
        Qt::Orientation orientation = Qt::Vertical;
        Qt::LayoutDirection direction = Qt::LeftToRight;
        qint64 palette = 0;

        int minimum = 0;
        int maximum = 0;
        int pageStep = 0;
        int sliderPosition = 0;
        bool upsideDown = false;

        bool sameGroove(const Drawn& other) const;
        bool operator==(const Drawn&) const = default;
    };

    void drawBar(const QStyleOptionSlider& bar, const QWidget* widget) const;
    void drawGroove(const QStyleOptionSlider& bar, const QWidget* widget) const;

    mutable Drawn m_groove;
    mutable QPixmap m_grooveImage;
    mutable bool m_grooveOpaque = false;
    mutable Drawn m_bar;
    mutable QPixmap m_barImage;
};
