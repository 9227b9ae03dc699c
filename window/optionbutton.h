#pragma once

#include <QRadioButton>

// An answer option. Unlike a plain radio button its caption wraps at word
// boundaries within its width, and it grows taller than its design height
// when the wrapped caption needs it. A click anywhere on it selects it.
class OptionButton : public QRadioButton {
public:
    OptionButton(QWidget* parent, int designHeight);

    void setCaption(const QString& caption);
    const QString& caption() const { return m_caption; }
    void clearSelection();
    void setTop(float top);
    float top() const { return float(y()); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& position) const override;

private:
    QRect captionRect() const;
    int heightFor(int width) const;

    QString m_caption;
    int m_designHeight;
};
