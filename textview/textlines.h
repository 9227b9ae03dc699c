#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QRect>
#include <QString>
#include <QTextOption>

#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <unordered_map>
#include <vector>

class QPainter;
class QTextLayout;

// Where each line of a text starts below the one above it.
enum class LineTops {
    // On whole pixels with the font's leading between, as QPainter::drawText
    // places them (a label's lines).
    AsDrawText,
    // Where the one above ends, as QTextLayout stacks them.
    Stacked,
};

// A plain text broken into lines at a width, once: "\n" breaks a line and a
// word longer than the width wraps anywhere. It keeps the text and where each
// line starts, so that painting lays out only the lines that meet the exposed
// rectangle, however long the text. A long text may be broken from the top a
// part at a time, so that its first lines show before the rest is broken;
// the lines broken so far are final. A paragraph that plainly fits the width
// is taken as one line without the layout engine. It does not select, edit
// or hold rich text, it owns no widget and no timer, and it decides nothing
// of when to break: its user does.
class TextLines {
public:
    explicit TextLines(LineTops tops);
    ~TextLines();

    // Sets the text and breaks all of it into lines.
    void setText(const QString& text, const QFont& font, int width);
    // Sets the text and breaks none of it yet.
    void setTextUnbroken(const QString& text, const QFont& font, int width);
    // Holds no text and no line, as cheaply as a text can be let go of.
    void clear();
    const QString& text() const { return m_text; }
    int width() const { return m_width; }

    // Breaks about this many more characters into lines, at least one line,
    // unless the text is broken to its end.
    void breakMore(qsizetype characters);
    // Breaks lines until they reach down to bottom or the text ends, or
    // about this many more characters are broken.
    void breakUntil(qreal bottom, qsizetype characters = std::numeric_limits<qsizetype>::max());
    void breakAll();
    bool complete() const { return m_next > m_text.size(); }

    // The height of the lines broken so far, in whole pixels (at least one
    // line once any is broken): the whole text's once complete.
    int height() const { return int(std::ceil(m_bottom)); }
    // The whole text's height, estimated from the lines broken so far.
    int estimatedHeight() const;
    // The widest natural width of the lines broken so far; the lines taken
    // without the layout engine are measured when this is first asked.
    qreal widestLine();
    qsizetype lineCount() const { return qsizetype(m_lines.size()); }
    QStringView line(qsizetype index) const;

    // Draws, with the painter's pen, the lines whose ink meets exposed, also
    // ink beyond their own line; origin is where the first line's top left
    // corner goes.
    void draw(QPainter& painter, QPointF origin, const QRect& exposed) const;
    // Shapes, ahead of the paints that will show them, the lines broken so
    // far that meet the band from top to bottom (from the first line's top),
    // and lets go of the glyphs of the lines outside it.
    void layOutAhead(qreal top, qreal bottom);
    // Whether a paint draws from glyphs kept per line, which layOutAhead
    // prepares; otherwise from the one layout of the whole text.
    bool drawsLineByLine() const { return !m_whole; }

private:
    // How far from a line's top its glyphs' ink reaches, up and down.
    struct Ink {
        float top = std::numeric_limits<float>::infinity();
        float bottom = -std::numeric_limits<float>::infinity();
    };
    struct Shaped {
        QList<QGlyphRun> glyphs;
        Ink ink;
    };
    struct Line {
        qsizetype start;
        int length;
        float naturalWidth;
        qreal top;
    };

    void forgetLines();
    void breakPart();
    void addLine(qsizetype start, int length, qreal lineHeight, qreal naturalWidth);
    bool plainlyFits(qsizetype start, qsizetype end);
    bool breakExactly(qsizetype start, qsizetype end, bool endsParagraph,
                      QTextOption::WrapMode wrap = QTextOption::WrapAtWordBoundaryOrAnywhere);
    qsizetype unbreakableRunEnd(qsizetype start, qsizetype end) const;
    qsizetype paragraphEnd(qsizetype from) const;
    QString shownPart(qsizetype start, qsizetype length) const;
    const Shaped& lineGlyphs(qsizetype index) const;
    std::unique_ptr<QTextLayout> lineLayout(qsizetype index) const;
    Ink inkOf(const QList<QGlyphRun>& glyphs, qreal lineTop) const;
    const Ink& wholeLineInk(qsizetype index) const;
    std::pair<qsizetype, qsizetype> linesMeeting(qreal top, qreal bottom) const;
    void drawLine(QPainter& painter, QPointF origin, qsizetype index, qreal top,
                  qreal bottom) const;

    LineTops m_tops;
    QString m_text;
    QFont m_font;
    int m_width = 0;
    Qt::LayoutDirection m_direction = Qt::LeftToRight;
    qreal m_leading = 0;
    qreal m_fontHeight = 0;
    qreal m_tabStop = 0;

    std::vector<Line> m_lines;
    // Where the text not yet broken starts, and whether that is inside a
    // paragraph (one that did not plainly fit), and where that one ends.
    qsizetype m_next = 0;
    bool m_insideParagraph = false;
    qsizetype m_paragraphEnd = 0;
    qreal m_bottom = 0;

    // Advances of the characters the font draws itself, found as they are met.
    static constexpr char16_t MeasuredBelow = 0x500;
    std::array<float, MeasuredBelow> m_advances{};

    // A text broken in one part of the engine keeps that layout, and its
    // lines are painted from it without being shaped again.
    std::unique_ptr<QTextLayout> m_whole;
    mutable std::vector<Ink> m_wholeInk; // measured at its first paint
    // Otherwise the glyphs of the lines painted last, or laid out ahead, so
    // that a repaint or a scroll to them shapes nothing.
    mutable std::unordered_map<qsizetype, Shaped> m_painted;
    // The furthest the ink of any line shaped so far reaches above its top
    // and below it: a band is widened by these to find the lines whose ink
    // may meet it.
    mutable qreal m_reachAbove = 0;
    mutable qreal m_reachBelow = 0;
};
