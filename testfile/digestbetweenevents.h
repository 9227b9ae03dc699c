#pragma once

#include "testerror.h"

#include <QBasicTimer>
#include <QObject>

#include <functional>

class TestReader;

// Looks through the whole of a test file a slice at a time between events,
// from the first event after it is started, so that a change anywhere in the
// file, read or not yet read, stops the test (TestReader::digestAhead). A
// slice is one block, so that an event waits little behind it even on a
// slow medium. An error goes to onError, and the looking stops.
class DigestBetweenEvents : public QObject {
public:
    DigestBetweenEvents(TestReader& reader, std::function<void(const TestError&)> onError);

    void start();
    // The whole file has been looked at, or the looking has stopped.
    bool finished() const { return !m_timer.isActive(); }

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    TestReader& m_reader;
    std::function<void(const TestError&)> m_onError;
    QBasicTimer m_timer;
};
