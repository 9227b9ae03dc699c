/*
 * Filters the events of a window and turns a plain digit key into focus and a click on the option
 * at that place. The object is the window's child, so it does not outlive the window it refers to.
 */
#include "numberkeys.h"

#include <QKeyEvent>

NumberKeys::NumberKeys(QWidget& window, const std::array<OptionButton*, 4>& options)
    : QObject(&window)
    , m_window(window)
    , m_options(options)
{
    window.installEventFilter(this);
}

// Sees a key the window gets, that is one that no control took before it.
bool NumberKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &m_window || event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // Key 1 gives 1 and takes element 0; key 0 gives 0 and passes on to the window, as does a
    // digit from the keypad, which carries a modifier.
    const int number = key->key() - Qt::Key_0;
    if (key->modifiers() != Qt::NoModifier || number < 1 || number > int(m_options.size()) ||
        key->isAutoRepeat())
        return false;
    OptionButton& chosen = *m_options[size_t(number - 1)];
    if (!chosen.isHidden()) {
        chosen.setFocus(Qt::ShortcutFocusReason);
        chosen.click();
    }
    // The digit of a hidden option is consumed too, though nothing is chosen.
    return true;
}
