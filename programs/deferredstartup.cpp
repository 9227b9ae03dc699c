/*
 * Puts off costly set-up through an event filter on the whole application, which removes itself
 * when the work is done.
 */
#include "deferredstartup.h"

#include "programicon.h"
#include "qttranslation.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

void completeStartUp()
{
    static const bool completed = [] {
        installQtTranslation();
        QApplication::setWindowIcon(programIcon());
        return true;
    }();
    Q_UNUSED(completed);
}

AfterFirstPaint::AfterFirstPaint(const QWidget& window)
    : m_window(window)
{
    qApp->installEventFilter(this);
}

bool AfterFirstPaint::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ContextMenu) {
        complete();
    } else if (event->type() == QEvent::Paint && watched == &m_window && !m_painted) {
        m_painted = true;
        // The filter runs before the window handles its paint event, so a zero timer leaves the
        // work until control returns to the event loop.
        QTimer::singleShot(0, this, &AfterFirstPaint::complete);
    }
    return false;
}

void AfterFirstPaint::complete()
{
    qApp->removeEventFilter(this);
    completeStartUp();
}
