#pragma once

// The texts of the program's first screen, which both floors of the
// start-up benchmark show, so that they lay out and draw the same glyphs:
//   bench_floor TITLE INTRODUCTION MAIN-BUTTON EXIT-BUTTON ABOUT-BUTTON

#include <QString>

#include <array>
#include <cstdio>
#include <cstdlib>

struct FirstScreen {
    QString title;
    QString introduction;
    std::array<QString, 3> buttons;
};

inline FirstScreen firstScreen(int argc, char* argv[])
{
    if (argc != 6) {
        std::fprintf(stderr, "usage: %s TITLE INTRODUCTION MAIN-BUTTON EXIT-BUTTON ABOUT-BUTTON\n",
                     argv[0]);
        std::exit(2);
    }
    return {QString::fromUtf8(argv[1]),
            QString::fromUtf8(argv[2]),
            {QString::fromUtf8(argv[3]), QString::fromUtf8(argv[4]), QString::fromUtf8(argv[5])}};
}
