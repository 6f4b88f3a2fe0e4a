#pragma once

#include "Platform/AlertPresenter.h"
#include "Platform/RunLoop.h"

#include <QList>

// Keeps every alert shown; a test answers one as the user would, and the answer arrives on the
// run loop like the real one.
class RecordingAlertPresenter : public AlertPresenter
{
public:
    class RecordedAlert : public Alert
    {
    public:
        RecordedAlert(AlertRequest request, Receiver receiver)
            : request(std::move(request)), receiver(std::move(receiver))
        {
        }
        void dismiss(int buttonIndex) override
        {
            if (onScreen)
                onScreen->dismiss(buttonIndex);
            visible = false;
            dismissedWith = buttonIndex;
        }
        bool isVisible() const override { return visible; }
        QString entryText() const override { return typed; }
        void setMessage(const QString &message) override
        {
            request.message = message;
            if (onScreen)
                onScreen->setMessage(message);
        }

        AlertRequest request;
        Receiver receiver;
        bool visible = true;
        int dismissedWith = -1;
        QString typed;
        std::shared_ptr<Alert> onScreen;
    };

    explicit RecordingAlertPresenter(RunLoop &runLoop) : m_runLoop(runLoop) {}

    std::shared_ptr<Alert> show(const AlertRequest &request, Receiver receiver) override
    {
        alerts.append(std::make_shared<RecordedAlert>(request, std::move(receiver)));
        if (display)
            alerts.last()->onScreen = display->show(request, [](int) {});
        return alerts.last();
    }

    // The user taps the button of the alert.
    void answer(const std::shared_ptr<RecordedAlert> &alert, int buttonIndex)
    {
        if (alert->onScreen)
            alert->onScreen->dismiss(buttonIndex);
        alert->visible = false;
        m_runLoop.after(0, [alert, buttonIndex] { alert->receiver(buttonIndex); });
    }

    // "title | message" of every alert shown, in order.
    QStringList shown() const
    {
        QStringList lines;
        for (const auto &alert : alerts)
            lines << alert->request.title + QStringLiteral(" | ") + alert->request.message;
        return lines;
    }

    QList<std::shared_ptr<RecordedAlert>> alerts;
    // Where the alerts are also drawn, for a picture of them; answers still come from the test.
    AlertPresenter *display = nullptr;

private:
    RunLoop &m_runLoop;
};
