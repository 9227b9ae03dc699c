#pragma once

#include "textlines.h"

#include <QLabel>

// Label1: shows plain text only, with CR LF as a line break, wrapped at its
// width; a word longer than the width wraps anywhere. With auto-size on it
// keeps its width and takes the height its wrapped text needs as soon as its
// caption is set. The text is broken into lines once, when it is set, and a
// paint draws only the lines it exposes, so a text of any length scrolls and
// repaints as fast as a short one. It stays a QLabel for what it is to
// others: its text, and what screen readers read of it.
class Label : public QLabel {
public:
    explicit Label(QWidget* parent);

    void setCaption(const QString& caption);
    void setAutoSize(bool on);
    float top() const { return float(y()); }

    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void layOut();
    void fitHeight();

    bool m_autoSize = false;
    TextLines m_lines{{.wholePixelTops = true, .measureWidths = false}};
};
