#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

#include <array>
#include <optional>

enum class Variant { A, B };

struct FontDesign {
    double pointSize; // at 96 dots per inch
    bool bold;
    bool italic;
};

struct ControlDesign {
    QRect geometry; // in the window's client area
    QColor background;
    std::optional<QColor> text;     // none: the toolkit's default colour
    std::optional<FontDesign> font; // none: the toolkit's default font
    QString caption;
};

// The look of the window in one appearance variant, and the few texts that
// follow the variant. Nothing here changes while a program runs.
struct Design {
    QColor windowBackground;
    QColor windowForeground;
    ControlDesign label;
    std::array<ControlDesign, 4> options;
    std::array<ControlDesign, 3> commands;
    QString nextCaption; // the main button's caption on every question
    QString aboutTitle;

    // The top of the highest button: the label and the options must stay above it.
    int buttonsTop() const;
};

inline constexpr QSize WindowSize{551, 352};

const Design& designOf(Variant variant);

// The family of every font the design sets: "MS Sans Serif", or the font
// that Qt's substitution table names for it on a system that lacks it or has
// it only as a bitmap font (Windows: "Microsoft Sans Serif"). The
// first call adds the design family's substitutes to Qt's global table.
const QString& installDesignFamily();

// A font of the design's family at the design's size and style.
QFont designFont(const FontDesign& font);
