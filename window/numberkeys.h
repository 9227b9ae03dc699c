#pragma once

#include "optionbutton.h"

#include <QObject>

#include <array>

// The keys 1 to 4 pressed anywhere in a window choose the shown answer of
// that number, as a click would, and move the focus to it.
class NumberKeys : public QObject {
public:
    NumberKeys(QWidget& window, const std::array<OptionButton*, 4>& options);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& m_window;
    std::array<OptionButton*, 4> m_options;
};
