#pragma once

#include <QString>
#include <QStringView>

// Whether a text shown is the whole of it or only its opening.
enum class TextCut { Whole, Opening };

// A text taken from a test file, or a file's name, made safe to show inside
// a message or on a terminal line exactly as it is. A control character
// would cut the text (a NUL) or break its lines, so each is shown by a
// visible sign: C0 controls and DEL by their pictures ("␀", "␉", "␡"),
// other controls and the line and paragraph separators by their code
// ("[U+0085]"). A text that can change direction is isolated, so that
// nothing outside it turns with it: each isolate it opens is closed before
// its own end, and an end of isolate without its start is shown rather than
// obeyed. An opening ends with "…", inside the isolation.
QString visibleText(QStringView text, TextCut cut = TextCut::Whole);
