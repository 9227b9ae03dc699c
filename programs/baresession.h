#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <optional>

// What a program does so that it writes nothing and leaves nothing running on
// a bare X session: no session bus, no runtime folder. Unix only; elsewhere
// neither is made.

// Without a session bus libdbus would start one through dbus-launch, which
// writes under the home folder and leaves a daemon running after the program
// has ended. An address libdbus cannot parse makes it give up instead. The bus
// libdbus finds by itself, a user bus in the runtime folder, is kept.
void preventSessionBusLaunch();

// Without XDG_RUNTIME_DIR, Qt creates a runtime folder in the temporary folder
// while the application starts, although the program never uses one. While
// an object of this class lives, the temporary folder is one that cannot hold
// folders, so that the attempt fails, and Qt's notes about it are not shown.
// Make one just before the application object and end it just after.
class NoRuntimeFolder {
public:
    NoRuntimeFolder();
    ~NoRuntimeFolder();

    NoRuntimeFolder(const NoRuntimeFolder&) = delete;
    NoRuntimeFolder& operator=(const NoRuntimeFolder&) = delete;

private:
    bool m_active;
    std::optional<QByteArray> m_temporaryFolder; // none: TMPDIR was not set
};
