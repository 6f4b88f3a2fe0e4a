#pragma once

#include "Platform/AlertPresenter.h"

#include <QTextStream>

// The alerts of the command line: each one printed as a line when it is shown.
class PrintingAlertPresenter : public AlertPresenter
{
public:
    explicit PrintingAlertPresenter(QTextStream &out);
    std::shared_ptr<Alert> show(const AlertRequest &request, Receiver receiver) override;

private:
    QTextStream &m_out;
};
