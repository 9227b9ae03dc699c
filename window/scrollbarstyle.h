#pragma once

#include <QPixmap>
#include <QProxyStyle>

// The application's style for one scroll bar, drawing it as that style does
// but for less: the groove, which changes only with the bar's size, state and
// colours, is drawn once and kept, and a paint draws it as an image and the
// slider and the arrow buttons over it. The style fills the groove's gradient
// pixel by pixel, which costs a paint more than a window of text.
class ScrollBarStyle : public QProxyStyle {
public:
    // Gives bar a style of this kind, owned by it, unless it has one.
    static void install(QWidget& bar);

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override;

private:
    using QProxyStyle::QProxyStyle;

    // What the kept groove was drawn for.
    struct Groove {
        QSize size;
        qreal pixelRatio = 0;
        QStyle::State state;
        QStyle::SubControls active;
        Qt::Orientation orientation = Qt::Vertical;
        Qt::LayoutDirection direction = Qt::LeftToRight;
        qint64 palette = 0;

        bool operator==(const Groove&) const = default;
    };

    mutable Groove m_drawn;
    mutable QPixmap m_groove;
};
