/*
 * Selects xcb through the environment; an empty DISPLAY counts as none.
 */
#include "displaychoice.h"

#include <QByteArray>
#include <QtGlobal>

void preferX11()
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
}
