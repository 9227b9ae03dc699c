#pragma once

#include "design.h"

#include <QPalette>

class QWidget;

// The toolkit's own light colours (Qt's Fusion palette), for the active and
// inactive window and for disabled controls. The design fixes faces and
// texts on a light look: a dark system palette must not reach a caption or a
// radio mark drawn on those faces, so every control starts from these.
const QPalette& lightPalette();

// Places widget where its design says, in the design's font, and colours it
// from the light palette with the design's colours over it.
void applyDesign(QWidget& widget, const ControlDesign& design);
