#include "textlines.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>

#include <cmath>

namespace {

// The text is broken a part at a time, so that the layout engine never holds
// the glyphs of many more than this many characters.
constexpr qsizetype PartLength = 4096;
// A long paragraph is laid out in shorter parts: for each line, Qt's layout
// engine measures a run without a break opportunity to its end within the
// text it is given, which in a long run costs the part's length a line. Where
// its lines break between words that cost is not met, and a longer part
// spares the engine's work of each part.
constexpr qsizetype UnbrokenPartLength = 512;
constexpr qsizetype WordsPartLength = 2048;
// A run of letters of one alphabet or of Latin letters and digits, between
// which the engine finds no break opportunity, is laid out in a part of up to
// this many characters broken anywhere: its lines are those the whole text
// has, and the engine's cost per line does not grow with the part.
constexpr qsizetype UnbreakablePartLength = 16'384;
// A paragraph longer than this is always broken exactly.
constexpr qsizetype PlainLength = 200;
// Kerning and shaping may widen a text a little beyond the sum of its
// characters' advances; a paragraph this much narrower than the width fits.
constexpr qreal PlainSlack = 1.05;
constexpr qreal PlainMargin = 4;
constexpr std::size_t PaintedKept = 256;

constexpr float Unknown = 0;
constexpr float NotPlain = -1;
// The natural width of a line taken without the layout engine.
constexpr float Unmeasured = -1;

bool latinOrDigit(char16_t c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool cyrillicLetter(char16_t c)
{
    return (c >= u'А' && c <= u'я') || c == u'Ё' || c == u'ё';
}

// The character that QPainter::drawText shows as a space.
bool drawnAsSpace(QChar c)
{
    return c == u'\r';
}

QTextOption lineOption(qreal tabStop, Qt::LayoutDirection direction, QTextOption::WrapMode wrap)
{
    QTextOption option;
    option.setTabStopDistance(tabStop);
    option.setTextDirection(direction);
    option.setAlignment(Qt::AlignLeft);
    option.setWrapMode(wrap);
    return option;
}

} // namespace

TextLines::TextLines(LineTops tops)
    : m_tops(tops)
{
}

TextLines::~TextLines() = default;

void TextLines::setText(const QString& text, const QFont& font, int width)
{
    setTextUnbroken(text, font, width);
    breakAll();
}

void TextLines::setTextUnbroken(const QString& text, const QFont& font, int width)
{
    if (font != m_font)
        m_advances.fill(Unknown);
    m_text = text;
    m_font = font;
    m_width = std::max(width, 0);
    forgetLines();
    const QFontMetricsF metrics(m_font);
    m_leading = m_tops == LineTops::AsDrawText ? metrics.leading() : 0;
    m_fontHeight = metrics.ascent() + metrics.descent();
    // Tabs stop every eight widths of an "x", as in QLabel.
    m_tabStop = qRound(metrics.horizontalAdvance(u'x') * 8);
    m_direction = m_text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
}

void TextLines::clear()
{
    m_text.clear();
    forgetLines();
    m_next = 1; // nothing is left to break
}

void TextLines::forgetLines()
{
    m_whole.reset();
    m_wholeInk.clear();
    m_painted.clear();
    m_reachAbove = 0;
    m_reachBelow = 0;
    m_lines.clear();
    m_next = 0;
    m_insideParagraph = false;
    m_bottom = 0;
}

void TextLines::breakMore(qsizetype characters)
{
    const qsizetype until = m_next + characters;
    while (!complete()) {
        breakPart();
        if (m_next >= until)
            break;
    }
}

void TextLines::breakUntil(qreal bottom, qsizetype characters)
{
    const qsizetype from = m_next;
    while (!complete() && m_bottom < bottom && m_next - from < characters)
        breakPart();
}

void TextLines::breakAll()
{
    while (!complete())
        breakPart();
}

// Rather too tall than too short: when the rest is broken the label shrinks,
// and a view scrolled to its estimated end stays at its end.
int TextLines::estimatedHeight() const
{
    if (complete() || m_lines.empty())
        return std::max(height(), int(std::ceil(m_fontHeight)));
    const qreal linesPerCharacter = qreal(m_lines.size()) / qreal(m_next);
    const qreal linesLeft = std::ceil(linesPerCharacter * qreal(m_text.size() - m_next) * 1.02) + 1;
    const qreal lineSpacing = m_bottom / qreal(m_lines.size()) + m_leading;
    return int(std::ceil(m_bottom + linesLeft * lineSpacing));
}

qsizetype TextLines::paragraphEnd(qsizetype from) const
{
    const qsizetype end = m_text.indexOf(u'\n', from);
    return end < 0 ? m_text.size() : end;
}

// Breaks the next part of the text: the paragraphs that plainly fit, each a
// line of its own, then a run of the others, broken together by the layout
// engine as one text of at most PartLength characters where paragraphs allow.
// A paragraph's line break ends the lines before it whatever follows, so
// parts that end with a paragraph break as the whole text would.
void TextLines::breakPart()
{
    const qsizetype size = m_text.size();
    const qsizetype partStart = m_next;
    while (!m_insideParagraph) {
        const qsizetype end = paragraphEnd(m_next);
        if (!plainlyFits(m_next, end))
            break;
        addLine(m_next, int(end - m_next), m_fontHeight, Unmeasured);
        m_next = end + 1;
        if (complete() || m_next - partStart >= PartLength)
            return;
    }

    const qsizetype start = m_next;
    qsizetype end = m_insideParagraph ? m_paragraphEnd : paragraphEnd(start);
    m_paragraphEnd = end;
    // A long paragraph is broken a part at a time; a part that ends inside
    // it may have broken its last line short, so that line is broken again
    // at the start of the next part.
    const qsizetype runEnd = unbreakableRunEnd(start, std::min(end, start + UnbreakablePartLength));
    if (runEnd - start > UnbrokenPartLength &&
        breakExactly(start, runEnd, runEnd == end, QTextOption::WrapAnywhere))
        return;
    const bool betweenWords = m_insideParagraph && m_text.at(start - 1).isSpace();
    for (qsizetype length = betweenWords ? WordsPartLength : UnbrokenPartLength;
         end - start > length; length *= 2) {
        qsizetype cut = start + length;
        if (m_text.at(cut).isLowSurrogate())
            ++cut;
        if (breakExactly(start, cut, false))
            return;
    }
    while (end < size) {
        const qsizetype nextEnd = paragraphEnd(end + 1);
        if (nextEnd - start > PartLength || plainlyFits(end + 1, nextEnd))
            break;
        end = nextEnd;
    }
    breakExactly(start, end, true);
}

// Breaks the text from start to end with the layout engine and keeps its
// lines, all of them when end ends a paragraph, else all but the last; false
// when it kept none.
bool TextLines::breakExactly(qsizetype start, qsizetype end, bool endsParagraph,
                             QTextOption::WrapMode wrap)
{
    auto layout = std::make_unique<QTextLayout>(shownPart(start, end - start), m_font);
    layout->setTextOption(lineOption(m_tabStop, m_direction, wrap));
    layout->beginLayout();
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine())
        line.setLineWidth(m_width);
    layout->endLayout();

    const int kept = endsParagraph ? layout->lineCount() : layout->lineCount() - 1;
    if (kept == 0)
        return false;
    const bool whole = m_lines.empty() && start == 0 && end == m_text.size();
    for (int i = 0; i < kept; ++i) {
        const QTextLine line = layout->lineAt(i);
        int length = line.textLength();
        if (length > 0 && m_text.at(start + line.textStart() + length - 1) == u'\n')
            --length;
        addLine(start + line.textStart(), length, line.height(), line.naturalTextWidth());
    }
    m_insideParagraph = !endsParagraph;
    m_next = endsParagraph ? end + 1 : start + layout->lineAt(kept).textStart();
    if (whole)
        m_whole = std::move(layout);
    return true;
}

void TextLines::addLine(qsizetype start, int length, qreal lineHeight, qreal naturalWidth)
{
    qreal top = m_bottom;
    if (m_tops == LineTops::AsDrawText)
        top = std::ceil(m_lines.empty() ? 0 : top + m_leading);
    m_lines.push_back({start, length, float(naturalWidth), top});
    m_bottom = top + lineHeight;
}

qreal TextLines::widestLine()
{
    qreal widest = 0;
    for (size_t index = 0; index < m_lines.size(); ++index) {
        Line& line = m_lines[index];
        if (line.naturalWidth == Unmeasured)
            line.naturalWidth = float(lineLayout(qsizetype(index))->lineAt(0).naturalTextWidth());
        widest = std::max(widest, qreal(line.naturalWidth));
    }
    return widest;
}

// Where the run from start of characters between which no line may break
// ends, before end at most: Latin letters and digits, or Cyrillic letters.
qsizetype TextLines::unbreakableRunEnd(qsizetype start, qsizetype end) const
{
    const auto runOf = [&](bool (*within)(char16_t)) {
        qsizetype at = start;
        while (at < end && within(m_text.at(at).unicode()))
            ++at;
        return at;
    };
    if (start >= end)
        return start;
    const char16_t first = m_text.at(start).unicode();
    if (latinOrDigit(first))
        return runOf(latinOrDigit);
    return cyrillicLetter(first) ? runOf(cyrillicLetter) : start;
}

// True when the paragraph from start to end is surely one line in the font
// itself: short, in scripts the font covers, and narrower than the width by
// more than shaping could add.
bool TextLines::plainlyFits(qsizetype start, qsizetype end)
{
    if (end - start > PlainLength)
        return false;
    const QFontMetricsF metrics(m_font);
    // The advances it may sum, less than the width by what shaping could add.
    const qreal room = (m_width - PlainMargin) / PlainSlack;
    qreal sum = 0;
    for (qsizetype i = start; i < end && sum <= room; ++i) {
        const QChar c = drawnAsSpace(m_text.at(i)) ? QChar(u' ') : m_text.at(i);
        if (c.unicode() >= MeasuredBelow)
            return false;
        float& advance = m_advances[c.unicode()];
        if (advance == Unknown) {
            const bool plain = c.isPrint() && !c.isMark() && c != QChar::SoftHyphen &&
                               metrics.inFont(c) && metrics.horizontalAdvance(c) > 0;
            advance = plain ? float(metrics.horizontalAdvance(c)) : NotPlain;
        }
        if (advance == NotPlain)
            return false;
        sum += advance;
    }
    return sum <= room;
}

// The text as the layout engine is to see it: line breaks as line
// separators, and a carriage return as the space QPainter::drawText makes it.
QString TextLines::shownPart(qsizetype start, qsizetype length) const
{
    QString part = m_text.mid(start, length);
    for (QChar& c : part) {
        if (c == u'\n')
            c = QChar::LineSeparator;
        else if (drawnAsSpace(c))
            c = u' ';
    }
    return part;
}

QStringView TextLines::line(qsizetype index) const
{
    const Line& line = m_lines.at(size_t(index));
    return QStringView(m_text).sliced(line.start, line.length);
}

// A line shaped once: painting it again draws its glyphs where they stand.
const TextLines::Shaped& TextLines::lineGlyphs(qsizetype index) const
{
    auto found = m_painted.find(index);
    if (found != m_painted.end())
        return found->second;
    if (m_painted.size() >= PaintedKept)
        m_painted.clear();
    QList<QGlyphRun> glyphs = lineLayout(index)->glyphRuns();
    const Ink ink = inkOf(glyphs, 0);
    return m_painted.emplace(index, Shaped{std::move(glyphs), ink}).first->second;
}

// One line laid out alone, as it stands in the whole text.
std::unique_ptr<QTextLayout> TextLines::lineLayout(qsizetype index) const
{
    const Line& line = m_lines[size_t(index)];
    auto layout = std::make_unique<QTextLayout>(shownPart(line.start, line.length), m_font);
    layout->setTextOption(lineOption(m_tabStop, m_direction, QTextOption::NoWrap));
    layout->beginLayout();
    layout->createLine().setLineWidth(m_width);
    layout->endLayout();
    return layout;
}

// Where the glyphs of a line whose top is at lineTop leave ink, on whole
// pixels; the text's reach grows to hold it.
TextLines::Ink TextLines::inkOf(const QList<QGlyphRun>& glyphs, qreal lineTop) const
{
    Ink ink;
    for (const QGlyphRun& run : glyphs) {
        const QRawFont font = run.rawFont();
        const QList<quint32> indexes = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < indexes.size(); ++i) {
            const QRectF box = font.boundingRect(indexes[i]);
            if (box.isEmpty())
                continue;
            const qreal y = positions[i].y() - lineTop;
            ink.top = std::min(ink.top, float(std::floor(y + box.top())));
            ink.bottom = std::max(ink.bottom, float(std::ceil(y + box.bottom())));
        }
    }
    m_reachAbove = std::max(m_reachAbove, -qreal(ink.top));
    m_reachBelow = std::max(m_reachBelow, qreal(ink.bottom));
    return ink;
}

// The ink of a line of the one layout of the whole text, all of whose lines
// are measured when the first is asked for.
const TextLines::Ink& TextLines::wholeLineInk(qsizetype index) const
{
    if (m_wholeInk.empty()) {
        m_wholeInk.reserve(m_lines.size());
        for (int i = 0; i < m_whole->lineCount(); ++i) {
            const QTextLine line = m_whole->lineAt(i);
            m_wholeInk.push_back(inkOf(line.glyphRuns(), line.y()));
        }
    }
    return m_wholeInk[size_t(index)];
}

// The lines from the first to before the last whose ink may meet the band
// from top to bottom: those whose tops lie within the text's reach of it,
// and at least the line holding top and the one above it. A line not shaped
// yet is taken to reach no further than the lines shaped so far.
std::pair<qsizetype, qsizetype> TextLines::linesMeeting(qreal top, qreal bottom) const
{
    const auto byTop = [](qreal y, const Line& line) { return y < line.top; };
    const auto holding = std::upper_bound(m_lines.begin(), m_lines.end(), top, byTop);
    const auto above = std::upper_bound(m_lines.begin(), holding, top - m_reachBelow, byTop);
    const auto first =
        std::min(above, holding - std::min<std::ptrdiff_t>(2, holding - m_lines.begin()));
    const auto end = std::lower_bound(first, m_lines.end(), bottom + m_reachAbove,
                                      [](const Line& line, qreal y) { return line.top < y; });
    return {first - m_lines.begin(), end - m_lines.begin()};
}

// Draws the line if its ink meets the band from top to bottom.
void TextLines::drawLine(QPainter& painter, QPointF origin, qsizetype index, qreal top,
                         qreal bottom) const
{
    const qreal lineTop = m_lines[size_t(index)].top;
    const auto meets = [&](const Ink& ink) {
        return lineTop + ink.bottom > top && lineTop + ink.top < bottom;
    };
    const QPointF position(origin.x(), origin.y() + lineTop);
    if (m_whole) {
        if (!meets(wholeLineInk(index)))
            return;
        const QTextLine wholeLine = m_whole->lineAt(int(index));
        wholeLine.draw(&painter, position - wholeLine.position());
        return;
    }
    const Shaped& shaped = lineGlyphs(index);
    if (!meets(shaped.ink))
        return;
    for (const QGlyphRun& glyphs : shaped.glyphs)
        painter.drawGlyphRun(position, glyphs);
}

// The lines shaped while drawing may reach further than any before: the
// lines that brings within reach are drawn as well.
void TextLines::draw(QPainter& painter, QPointF origin, const QRect& exposed) const
{
    const qreal top = exposed.top() - origin.y();
    const qreal bottom = exposed.bottom() + 1 - origin.y();
    auto [from, to] = linesMeeting(top, bottom);
    for (qsizetype index = from; index < to; ++index)
        drawLine(painter, origin, index, top, bottom);
    for (;;) {
        const auto [first, end] = linesMeeting(top, bottom);
        if (first == from && end == to)
            return;
        for (qsizetype index = first; index < from; ++index)
            drawLine(painter, origin, index, top, bottom);
        for (qsizetype index = to; index < end; ++index)
            drawLine(painter, origin, index, top, bottom);
        from = first;
        to = end;
    }
}

void TextLines::layOutAhead(qreal top, qreal bottom)
{
    if (m_whole)
        return;
    const auto range = linesMeeting(top, bottom);
    const qsizetype first = range.first;
    const qsizetype end = range.second;
    std::erase_if(m_painted, [first, end](const auto& laidOut) {
        return laidOut.first < first || laidOut.first >= end;
    });
    for (qsizetype index = first; index < end; ++index)
        lineGlyphs(index);
}
