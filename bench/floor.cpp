// The floor of the start-up benchmark: a bare Qt Widgets window of the
// programs' size with the same kinds and number of controls, doing nothing
// else.

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(551, 352);
    window.setWindowTitle(QStringLiteral("Floor"));
    auto* label = new QLabel(QStringLiteral("Introduction"), &window);
    label->setGeometry(24, 8, 505, 57);
    label->setWordWrap(true);
    for (int i = 0; i < 4; ++i) {
        auto* option = new QRadioButton(&window);
        option->setGeometry(24, 80 + 52 * i, 505, 41);
        option->hide();
    }
    for (int i = 0; i < 3; ++i)
        (new QPushButton(QStringLiteral("Button"), &window))
            ->setGeometry(16 + 180 * i, 304, 137, 41);
    window.show();
    return QApplication::exec();
}
