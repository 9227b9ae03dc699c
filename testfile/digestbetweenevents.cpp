#include "digestbetweenevents.h"

#include "testreader.h"

#include <QTimerEvent>

DigestBetweenEvents::DigestBetweenEvents(TestReader& reader,
                                         std::function<void(const TestError&)> onError)
    : m_reader(reader)
    , m_onError(std::move(onError))
{
}

void DigestBetweenEvents::start()
{
    m_timer.start(0, this);
}

void DigestBetweenEvents::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_timer.timerId()) {
        QObject::timerEvent(event);
        return;
    }
    try {
        if (!m_reader.digestAhead(TextDecoder::DefaultBlockSize))
            m_timer.stop();
    } catch (const TestError& error) {
        m_timer.stop();
        m_onError(error);
    }
}
