#include "digestbetweenevents.h"

#include "testreader.h"

#include <QElapsedTimer>
#include <QTimerEvent>

namespace {

// How long the slices of one event go on at most.
constexpr qint64 EventNanoseconds = 4'000'000;

} // namespace

DigestBetweenEvents::DigestBetweenEvents(TestReader& reader,
                                         std::function<void(const TestError&)> onError)
    : m_reader(reader)
    , m_onError(std::move(onError))
{
}

void DigestBetweenEvents::start()
{
    m_looking = true;
    m_timer.start(0, this);
}

void DigestBetweenEvents::goOnWith(std::function<bool()> step)
{
    m_step = std::move(step);
    m_timer.start(0, this);
}

void DigestBetweenEvents::stop()
{
    m_step = nullptr;
    m_looking = false;
    m_timer.stop();
}

void DigestBetweenEvents::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_timer.timerId()) {
        QObject::timerEvent(event);
        return;
    }
    QElapsedTimer elapsed;
    elapsed.start();
    try {
        while (slice() && elapsed.nsecsElapsed() < EventNanoseconds) {
        }
    } catch (const TestError& error) {
        stop();
        m_onError(error);
    }
}

// One slice of the step, or else of the looking; false when this event is
// to end: when neither goes on, or the step has just finished, so that what
// it shows is painted at once.
bool DigestBetweenEvents::slice()
{
    bool goesOn = true;
    if (m_step) {
        // The step may show the results or the next question: it is no
        // longer going on when it is called for the last time.
        std::function<bool()> step = std::move(m_step);
        if (step())
            goesOn = false;
        else
            m_step = std::move(step);
    } else if (m_looking) {
        m_looking = m_reader.digestAhead(TextDecoder::DefaultBlockSize);
    }
    if (!m_step && !m_looking) {
        m_timer.stop();
        return false;
    }
    return goesOn;
}
