#pragma once

#include "testerror.h"

#include <QBasicTimer>
#include <QObject>

#include <functional>

class TestReader;

// Looks through the whole of a test file a slice at a time between events,
// from the first event after it is started, so that a change anywhere in the
// file, read or not yet read, stops the test (TestReader::digestAhead). A
// slice is one block; slices follow one another within an event for a few
// milliseconds at most, so that an event waits little behind them even on a
// slow medium. It also goes on with a step of reading that could not be
// finished at once, ahead of the looking. An error goes to onError, and all
// of it stops.
class DigestBetweenEvents : public QObject {
public:
    DigestBetweenEvents(TestReader& reader, std::function<void(const TestError&)> onError);

    void start();
    // The whole file has been looked at, or the looking has stopped.
    bool finished() const { return !m_looking; }

    // Calls step between events, a slice at a time, until it returns true;
    // the looking waits meanwhile, as the step reads ahead itself.
    void goOnWith(std::function<bool()> step);
    bool goingOn() const { return bool(m_step); }
    // Drops the step and stops the looking.
    void stop();

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    bool slice();

    TestReader& m_reader;
    std::function<void(const TestError&)> m_onError;
    std::function<bool()> m_step;
    bool m_looking = false;
    QBasicTimer m_timer;
};
