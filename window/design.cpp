#include "design.h"

#include <QFontDatabase>

#include <algorithm>

namespace {

const QString DesignFamily = QStringLiteral("MS Sans Serif");

constexpr FontDesign Text{13.5, true, false};
constexpr FontDesign MainButton{12, true, true};
constexpr FontDesign ExitButton{13.5, true, true};
constexpr FontDesign AboutButtonB{9.75, true, false};

const QColor LabelText(0x00, 0xC0, 0x00);
const QColor OptionText(0x00, 0x80, 0x00);
const QColor ButtonFace(0xFF, 0xFF, 0x80);
const QColor Red(0xFF, 0x00, 0x00);

Design variantA()
{
    const QColor yellow(0xFF, 0xFF, 0x80);
    return {
        Variant::A,
        QColor(0xFF, 0xFF, 0xC0),
        Red,
        {{24, 0, 505, 57}, yellow, LabelText, Text, {}},
        {{
            {{24, 64, 505, 37}, yellow, OptionText, Text, QStringLiteral("Option1")},
            {{24, 104, 505, 41}, yellow, OptionText, Text, QStringLiteral("Option2")},
            {{24, 152, 505, 41}, yellow, OptionText, Text, QStringLiteral("Option3")},
            {{24, 200, 513, 41}, yellow, OptionText, Text, QStringLiteral("Option4")},
        }},
        {{
            {{24, 296, 137, 41}, ButtonFace, {}, MainButton, QStringLiteral("Следующий")},
            {{424, 296, 113, 41}, ButtonFace, {}, ExitButton, QStringLiteral("Выход")},
            {{256, 288, 57, 57}, ButtonFace, {}, {}, QStringLiteral("Об авторах")},
        }},
        QStringLiteral("Следующий"),
        QStringLiteral("Автор"),
    };
}

Design variantB()
{
    const QColor green(0xC0, 0xFF, 0xC0);
    return {
        Variant::B,
        green,
        Red,
        {{24, 8, 505, 57}, green, LabelText, Text, {}},
        {{
            {{24, 80, 505, 37}, green, OptionText, Text, QStringLiteral("Option1")},
            {{24, 128, 505, 41}, green, OptionText, Text, QStringLiteral("Option2")},
            {{24, 184, 505, 41}, green, OptionText, Text, QStringLiteral("Option3")},
            {{24, 240, 513, 41}, green, OptionText, Text, QStringLiteral("Option4")},
        }},
        {{
            {{16, 304, 137, 41}, ButtonFace, {}, MainButton, QStringLiteral("Дальше")},
            // Reaches 2 pixels past the window's right edge, which cuts it off.
            {{520, 304, 33, 41}, ButtonFace, {}, ExitButton, QStringLiteral("Х")},
            {{408, 304, 105, 41}, ButtonFace, {}, AboutButtonB, QStringLiteral("Об авторах")},
        }},
        QStringLiteral("Дальше"),
        QStringLiteral("Авторы"),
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

// Where the system lacks "MS Sans Serif", the first of its substitutes that
// the system has stands in for it. Naming a family the system has spares the
// toolkit a search for fallbacks on every font, which costs start-up time.
const QString& designFamily()
{
    static const QString family = [] {
        QFont::insertSubstitutions(
            DesignFamily, {QStringLiteral("Microsoft Sans Serif"), QStringLiteral("DejaVu Sans"),
                           QStringLiteral("Liberation Sans"), QStringLiteral("Noto Sans"),
                           QStringLiteral("FreeSans"), QStringLiteral("Arial")});
        if (QFontDatabase::hasFamily(DesignFamily))
            return DesignFamily;
        const QStringList substitutes = QFont::substitutes(DesignFamily);
        const auto available = std::ranges::find_if(substitutes, &QFontDatabase::hasFamily);
        return available != substitutes.end() ? *available : DesignFamily;
    }();
    return family;
}

QFont designFont(const FontDesign& design)
{
    QFont font(designFamily());
    font.setStyleHint(QFont::SansSerif);
    // Points are meant at 96 dots per inch; Qt scales pixels on denser screens.
    font.setPixelSize(qRound(design.pointSize * 96.0 / 72.0));
    font.setBold(design.bold);
    font.setItalic(design.italic);
    return font;
}
