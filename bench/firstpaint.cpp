// Linked into a copy of a program or a floor so that it ends right after
// its window's first paint: a run that ends by itself, so that valgrind can
// count the instructions from start to the first screen. Work that a program
// leaves for after its first paint is not counted.

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace {

class QuitAfterFirstPaint : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow()) {
            // The event loop ends when this paint has been done, before
            // anything the program leaves for after its first paint.
            qApp->removeEventFilter(this);
            QCoreApplication::quit();
        }
        return false;
    }
};

void quitAfterFirstPaint()
{
    qApp->installEventFilter(new QuitAfterFirstPaint);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(quitAfterFirstPaint)
