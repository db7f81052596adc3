#include "UpdateCheckThread.h"

#include <QMetaObject>
#include <QObject>

TUpdateCheckThread::TUpdateCheckThread(TUpdateQuery query, AnswerHandler onAnswer)
    : receiver_(std::make_unique<QObject>())
{
    thread_ = std::thread([this, query = std::move(query), onAnswer = std::move(onAnswer)] {
        const TUpdateAnswer answer = AskUpdateServer(query, &cancel_);
        if (cancel_)
            return;
        // Queued, not blocking: the starting thread may at this moment be
        // waiting for this one to end.
        QMetaObject::invokeMethod(
            receiver_.get(), [onAnswer, answer] { onAnswer(answer); }, Qt::QueuedConnection);
    });
}

TUpdateCheckThread::~TUpdateCheckThread()
{
    cancel_ = true;
    if (thread_.joinable())
        thread_.join();
}
