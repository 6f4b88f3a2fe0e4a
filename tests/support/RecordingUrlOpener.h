/*
 * Lists the addresses it is asked to open, opening none.
 */
#pragma once

#include "Platform/UrlOpener.h"

#include <QList>

class RecordingUrlOpener : public UrlOpener
{
public:
    void open(const QUrl &url) override { opened << url; }
    QList<QUrl> opened;
};
