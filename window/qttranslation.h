#pragma once

// Makes Qt's own texts (a message box's button, a scroll bar's menu) Russian,
// from the translation that comes with Qt, where it is installed. Call once,
// after the application object is made.
void installQtTranslation();
