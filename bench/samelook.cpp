// The "same look" floor of the start-up benchmark: the bare window of
// bench_floor given the design's fonts, colours and flat button faces in the
// plainest Qt way (a font per control, palettes, flat auto-filled buttons),
// so that the distance from it to the program is what the program's own code
// adds, and the distance from it to the bare floor is what the look costs.
// It shows the texts of the program's first screen.

#include "firstscreen.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

namespace {

QFont font(int pixelSize, bool italic)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    font.setBold(true);
    font.setItalic(italic);
    return font;
}

void colour(QWidget& widget, QPalette::ColorRole role, const QColor& colour)
{
    QPalette palette = widget.palette();
    palette.setColor(role, colour);
    widget.setPalette(palette);
    widget.setAutoFillBackground(true);
}

} // namespace

int main(int argc, char* argv[])
{
    const FirstScreen texts = firstScreen(argc, argv);
    QApplication app(argc, argv);
    const QColor green(0xC0, 0xFF, 0xC0);
    QWidget window;
    window.setFixedSize(551, 352);
    window.setWindowTitle(texts.title);
    colour(window, QPalette::Window, green);
    auto* label = new QLabel(texts.introduction, &window);
    label->setGeometry(24, 8, 505, 57);
    label->setWordWrap(true);
    label->setFont(font(18, false));
    colour(*label, QPalette::WindowText, QColor(0x00, 0xC0, 0x00));
    label->resize(label->width(), label->heightForWidth(label->width()));
    for (int i = 0; i < 4; ++i) {
        auto* option = new QRadioButton(&window);
        option->setGeometry(24, 80 + 52 * i, 505, 41);
        option->setFont(font(18, false));
        colour(*option, QPalette::WindowText, QColor(0x00, 0x80, 0x00));
        option->hide();
    }
    const std::pair<int, bool> buttonFonts[] = {{16, true}, {18, true}, {13, false}};
    for (int i = 0; i < 3; ++i) {
        auto* button = new QPushButton(texts.buttons[i], &window);
        button->setGeometry(16 + 180 * i, 304, 137, 41);
        button->setFont(font(buttonFonts[i].first, buttonFonts[i].second));
        button->setFlat(true);
        colour(*button, QPalette::Button, QColor(0xFF, 0xFF, 0x80));
    }
    window.show();
    return QApplication::exec();
}
