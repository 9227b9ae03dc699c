// The floor of the start-up benchmark: a bare Qt Widgets window of the
// programs' size with the same kinds and number of controls, doing nothing
// else. It shows the texts of the program's first screen.

#include "firstscreen.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

int main(int argc, char* argv[])
{
    const FirstScreen texts = firstScreen(argc, argv);
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(551, 352);
    window.setWindowTitle(texts.title);
    auto* label = new QLabel(texts.introduction, &window);
    label->setGeometry(24, 8, 505, 57);
    label->setWordWrap(true);
    label->resize(label->width(), label->heightForWidth(label->width()));
    for (int i = 0; i < 4; ++i) {
        auto* option = new QRadioButton(&window);
        option->setGeometry(24, 80 + 52 * i, 505, 41);
        option->hide();
    }
    for (int i = 0; i < 3; ++i)
        (new QPushButton(texts.buttons[i], &window))->setGeometry(16 + 180 * i, 304, 137, 41);
    window.show();
    return QApplication::exec();
}
