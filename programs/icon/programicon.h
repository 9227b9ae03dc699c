#pragma once

#include <QIcon>

// The programs' window icon, in every size the build renders from the one
// drawing in programs/icon.
QIcon programIcon();
