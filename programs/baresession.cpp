/*
 * Adjusts environment variables that libdbus and Qt read later. The bus address stays set for the
 * rest of the process, while TMPDIR and the message handler are put back by the destructor.
 */
#include "baresession.h"

#include <QString>

#include <sys/stat.h>
#include <unistd.h>

namespace {

QtMessageHandler previousHandler = nullptr;

bool isOwnSocket(const QByteArray& path)
{
    struct stat status {};
    return ::stat(path.constData(), &status) == 0 && S_ISSOCK(status.st_mode) &&
           status.st_uid == ::geteuid();
}

void dropRuntimeNotes(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (!message.startsWith(QLatin1String("QStandardPaths:")))
        previousHandler(type, context, message);
}

} // namespace

void preventSessionBusLaunch()
{
    if (qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"))
        return;
    const QByteArray runtimeFolder = qgetenv("XDG_RUNTIME_DIR");
    if (!runtimeFolder.isEmpty() && isOwnSocket(runtimeFolder + "/bus"))
        return;
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
}

NoRuntimeFolder::NoRuntimeFolder()
    : m_active(!qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"))
{
    if (!m_active)
        return;
    // An optional keeps a TMPDIR that was set but empty apart from one not set.
    if (qEnvironmentVariableIsSet("TMPDIR"))
        m_temporaryFolder = qgetenv("TMPDIR");
    qputenv("TMPDIR", "/dev/null");
    // Only one active object may live at a time: a second would store dropRuntimeNotes as
    // previousHandler, which would then call itself endlessly.
    previousHandler = qInstallMessageHandler(&dropRuntimeNotes);
}

NoRuntimeFolder::~NoRuntimeFolder()
{
    if (!m_active)
        return;
    qInstallMessageHandler(previousHandler);
    if (m_temporaryFolder)
        qputenv("TMPDIR", *m_temporaryFolder);
    else
        qunsetenv("TMPDIR");
}
