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
    switch (event->type()) {
    case QEvent::ContextMenu:
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
        complete();
        break;
    case QEvent::Paint:
        if (watched == &m_window && !m_painted) {
            m_painted = true;
            // Not at once: the X server, the compositor and the desktop need
            // the processor to put the painted window on the screen, and on a
            // busy machine the decoding would hold them back.
            QTimer::singleShot(ShownAfter, this, &AfterFirstPaint::complete);
        }
        break;
    default:
        break;
    }
    return false;
}

void AfterFirstPaint::complete()
{
    qApp->removeEventFilter(this);
    completeStartUp();
}
