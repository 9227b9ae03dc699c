#pragma once

#include <QLabel>

// Label1: shows plain text only, with CR LF as a line break. With auto-size
// on it keeps its width and takes the height its wrapped text needs as soon
// as its caption is set.
class Label : public QLabel {
public:
    explicit Label(QWidget* parent);

    void setCaption(const QString& caption);
    void setAutoSize(bool on);
    float top() const { return float(y()); }

private:
    void fitHeight();

    bool m_autoSize = false;
};
