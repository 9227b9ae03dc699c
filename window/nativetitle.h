#pragma once

class QWidget;

// Names a top-level window with the empty text on X11, where Qt would show
// the application's name for an empty title. Elsewhere it does nothing: the
// other platforms show an empty title as it is.
void showEmptyNativeTitle(QWidget& window);
