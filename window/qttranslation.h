#pragma once

// Makes Qt's own texts (a message box's button, a scroll bar's menu) Russian,
// from the translation that comes with Qt, where it is installed. Call it
// after the application object is made and before Qt's first own text is
// shown; later calls do nothing.
void installQtTranslation();
