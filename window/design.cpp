#include "design.h"

#include <QFontDatabase>

#include <algorithm>

namespace {

const QString DesignFamily = QStringLiteral("MS Sans Serif");

constexpr FontDesign Text{.pointSize = 13.5, .bold = true, .italic = false};
constexpr FontDesign MainButton{.pointSize = 12, .bold = true, .italic = true};
constexpr FontDesign ExitButton{.pointSize = 13.5, .bold = true, .italic = true};
constexpr FontDesign AboutButtonB{.pointSize = 9.75, .bold = true, .italic = false};

const QColor PaleYellow(0xFF, 0xFF, 0xC0);
const QColor Yellow(0xFF, 0xFF, 0x80);
const QColor PaleGreen(0xC0, 0xFF, 0xC0);
const QColor Green(0x00, 0xC0, 0x00);
const QColor DarkGreen(0x00, 0x80, 0x00);
const QColor Red(0xFF, 0x00, 0x00);

// The label and the options write in shades of green on the face of their
// variant; every button has the yellow face and the toolkit's text colour.
ControlDesign label(QRect geometry, const QColor& face)
{
    return {.geometry = geometry, .background = face, .text = Green, .font = Text, .caption = {}};
}

ControlDesign option(QRect geometry, const QColor& face, int number)
{
    return {.geometry = geometry,
            .background = face,
            .text = DarkGreen,
            .font = Text,
            .caption = QStringLiteral("Option%1").arg(number)};
}

ControlDesign button(QRect geometry, std::optional<FontDesign> font, QString caption)
{
    return {.geometry = geometry,
            .background = Yellow,
            .text = {},
            .font = font,
            .caption = std::move(caption)};
}

Design variantA()
{
    return {
        .windowBackground = PaleYellow,
        .windowForeground = Red,
        .label = label({24, 0, 505, 57}, Yellow),
        .options = {option({24, 64, 505, 37}, Yellow, 1), option({24, 104, 505, 41}, Yellow, 2),
                    option({24, 152, 505, 41}, Yellow, 3), option({24, 200, 513, 41}, Yellow, 4)},
        .commands = {button({24, 296, 137, 41}, MainButton, QStringLiteral("Следующий")),
                     button({424, 296, 113, 41}, ExitButton, QStringLiteral("Выход")),
                     button({256, 288, 57, 57}, {}, QStringLiteral("Об авторах"))},
        .nextCaption = QStringLiteral("Следующий"),
        .aboutTitle = QStringLiteral("Автор"),
    };
}

Design variantB()
{
    return {
        .windowBackground = PaleGreen,
        .windowForeground = Red,
        .label = label({24, 8, 505, 57}, PaleGreen),
        .options = {option({24, 80, 505, 37}, PaleGreen, 1),
                    option({24, 128, 505, 41}, PaleGreen, 2),
                    option({24, 184, 505, 41}, PaleGreen, 3),
                    option({24, 240, 513, 41}, PaleGreen, 4)},
        // The exit button reaches 2 pixels past the window's right edge, which
        // cuts it off.
        .commands = {button({16, 304, 137, 41}, MainButton, QStringLiteral("Дальше")),
                     button({520, 304, 33, 41}, ExitButton, QStringLiteral("Х")),
                     button({408, 304, 105, 41}, AboutButtonB, QStringLiteral("Об авторах"))},
        .nextCaption = QStringLiteral("Дальше"),
        .aboutTitle = QStringLiteral("Авторы"),
    };
}

} // namespace

int Design::buttonsTop() const
{
    return std::ranges::min(commands, {}, [](const ControlDesign& c) { return c.geometry.top(); })
        .geometry.top();
}

const Design& designOf(Variant variant)
{
    static const Design a = variantA();
    static const Design b = variantB();
    return variant == Variant::A ? a : b;
}

// Where the system lacks "MS Sans Serif" as a scalable face, the first of its
// substitutes that the system has stands in for it. Windows has it only as a
// bitmap font, whose glyphs end with Latin-1: Qt would draw every Cyrillic
// letter of a line in a fallback font and its digits and Latin letters in the
// bitmap one. Its TrueType successor, "Microsoft Sans Serif", is the first
// substitute. Naming a family the system has spares the toolkit a search for
// fallbacks on every font. The families are looked up by name in the list of
// installed ones: QFontDatabase::hasFamily would first resolve each name as an
// alias through fontconfig, a costly match at start-up.
const QString& installDesignFamily()
{
    static const QString family = [] {
        QFont::insertSubstitutions(
            DesignFamily, {QStringLiteral("Microsoft Sans Serif"), QStringLiteral("DejaVu Sans"),
                           QStringLiteral("Liberation Sans"), QStringLiteral("Noto Sans"),
                           QStringLiteral("FreeSans"), QStringLiteral("Arial")});
        const QStringList installed = QFontDatabase::families();
        const auto isInstalled = [&](const QString& name) {
            return installed.contains(name, Qt::CaseInsensitive);
        };
        if (isInstalled(DesignFamily) && QFontDatabase::isSmoothlyScalable(DesignFamily))
            return DesignFamily;
        const QStringList substitutes = QFont::substitutes(DesignFamily);
        const auto available = std::ranges::find_if(substitutes, isInstalled);
        return available != substitutes.end() ? *available : DesignFamily;
    }();
    return family;
}

QFont designFont(const FontDesign& design)
{
    QFont font(installDesignFamily());
    font.setStyleHint(QFont::SansSerif);
    // Points are meant at 96 dots per inch; Qt scales pixels on denser screens.
    font.setPixelSize(qRound(design.pointSize * 96.0 / 72.0));
    font.setBold(design.bold);
    font.setItalic(design.italic);
    return font;
}
