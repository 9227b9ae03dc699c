#pragma once

#include <QObject>

class QWidget;

// What the first screen does not show: the window's icon (seven images to
// decode) and Qt's own texts. completeStartUp sets them up once; an object
// of AfterFirstPaint calls it right after the window's first paint, or at
// once when a context menu comes first.
void completeStartUp();

class AfterFirstPaint : public QObject {
public:
    explicit AfterFirstPaint(const QWidget& window);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void complete();

    const QWidget& m_window;
    bool m_painted = false;
};
