#pragma once

#include <QTextLayout>
#include <QTextOption>

// Qt's own layout of a text broken at width, words longer than the width
// anywhere: the reference that the label's lines are checked against.
inline void layOut(QTextLayout& layout, int width)
{
    QTextOption wrapping;
    wrapping.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(wrapping);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
        line.setLineWidth(width);
    layout.endLayout();
}
