#pragma once

#include <QObject>

#include <vector>

class QRect;
class QScrollArea;
class QWidget;

// The frameless scrolling area at the window's corner that holds everything
// above the buttons. While the label and the shown answers fit, its content
// is exactly the area and no scroll bar shows; it scrolls only when a long
// text would otherwise run under the buttons, and it brings a control of its
// content into view when the keyboard moves the focus to it. It knows
// nothing of what the controls show.
// The area is Qt's own; this object only steers it.
class ScrollingContent : public QObject {
public:
    ScrollingContent(QWidget* parent, const QRect& geometry);

    QScrollArea& area() { return *m_area; }
    QWidget& content() { return *m_content; }
    // A layer that always covers the whole content.
    void cover(QWidget& layer);
    // The content reaches down to the bottom of top and of every shown one
    // of below, and follows their places, sizes and showing.
    void stack(QWidget& top, const std::vector<QWidget*>& below);
    void scrollToTop();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateExtent();

    QScrollArea* m_area;
    QWidget* m_content;
    QWidget* m_cover = nullptr;
    QWidget* m_top = nullptr;
    std::vector<QWidget*> m_below;
};
