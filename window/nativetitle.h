#pragma once

class QWidget;

// Names a top-level window with the empty text on X11 and on Wayland, where
// Qt would show the application's name for an empty title. Elsewhere it does
// nothing: the other platforms show an empty title as it is. On Wayland the
// shown window's shell surface is made after its show event: call it again
// once the event loop has turned.
void showEmptyNativeTitle(QWidget& window);
