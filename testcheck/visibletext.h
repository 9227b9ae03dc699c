#pragma once

#include <QString>
#include <QStringView>

// A text taken from a test file, made safe to print on a terminal line as it
// was read: every control character is shown as a visible sign (C0 controls
// and DEL as their Unicode control pictures, "␀" for NUL; C1 controls as
// "\u0085"), everything else is left exactly as it is. It is for the
// checker's own lines; the error reports of testfile/ quote lines their own way.
QString visibleText(QStringView text);
