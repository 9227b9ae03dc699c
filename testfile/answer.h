#pragma once

#include <QChar>
#include <QString>

#include <optional>

// One answer as the test file gives it. The score stays the raw character of
// the ending line; taking its value is the caller's step, because an invalid
// score is only an error once the answer is actually stored.
struct Answer {
    QString text;
    std::optional<QChar> scoreChar; // none when the ending line is a bare "," or "."
    bool last = false;              // the ending line began with "."
};

// The value of a score character: a decimal digit 0 to 9, or nothing.
std::optional<qint16> scoreOf(const Answer& answer);
