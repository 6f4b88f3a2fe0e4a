// The dates kept in the database: any text read back, and any moment written and read back.
#include "FuzzHarness.h"

#include "Core/StoredDate.h"

#include <QRegularExpression>

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzHarness::prepare();
    static const QRegularExpression pattern(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$"));

    const QString stored = QString::fromUtf8(FuzzHarness::bytes(data, size));
    if (const std::optional<QString> date = StoredDate::reformatted(stored)) {
        FuzzHarness::require(pattern.match(*date).hasMatch(), "a date read back is in the stored pattern");
        FuzzHarness::require(StoredDate::reformatted(*date) == date, "a date read back reads back as itself");
    }

    // The first eight bytes as a moment, in milliseconds since 1970, within the years of four digits.
    qint64 milliseconds = 0;
    std::memcpy(&milliseconds, data, std::min(size, sizeof milliseconds));
    const QDateTime earliest(QDate(1000, 1, 2), QTime(0, 0));
    const QDateTime latest(QDate(9999, 12, 30), QTime(0, 0));
    const qint64 span = earliest.msecsTo(latest);
    const QDateTime moment = earliest.addMSecs(((milliseconds % span) + span) % span);
    const QString text = StoredDate::text(moment);
    FuzzHarness::require(StoredDate::reformatted(text) == text, "a moment written reads back as written");
    return 0;
}
