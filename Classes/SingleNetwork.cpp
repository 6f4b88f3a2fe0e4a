/*
 * Holds one access point of a scan and gives it out in two forms: a line of text for the log, and
 * name and value pairs for code that goes through the fields. Both list the same nine fields in
 * the same order, so a new field belongs in both.
 */
#include "Classes/SingleNetwork.h"

#include "Core/PrintableText.h"
#include "Platform/LocalizedStringTable.h"

#include <QStringBuilder>

#include <charconv>

// A span passed in wins over CHANNEL; only without one is it worked out from the channel number.
SingleNetwork::SingleNetwork(const QString &name, const QString &BSSID, const QString &security,
                             const QString &securityName, int RSSI, int CHANNEL, int AP_MODE, int NOISE,
                             int network_type_flg, std::optional<ChannelSpan> span)
    : m_SSID_STR(name), m_BSSID(BSSID), m_OPEN_NETWORK(security), m_securityName(securityName), m_RSSI(RSSI),
      m_CHANNEL(CHANNEL), m_AP_MODE(AP_MODE), m_NOISE(NOISE), m_network_type_flg(network_type_flg),
      m_span(span ? *span : ChannelSpan::ofChannel(CHANNEL))
{
}

namespace {

// A number as text without an allocation of its own: the log line is written for every record
// of every scan.
class Decimal
{
public:
    explicit Decimal(int value)
        : m_length(int(std::to_chars(m_digits, m_digits + sizeof m_digits, value).ptr - m_digits))
    {
    }
    // A view into this object, with no terminator behind it. The temporaries in printable live
    // until the whole line has been built.
    QLatin1String text() const { return QLatin1String(m_digits, m_length); }

private:
    // The longest int, -2147483648, takes 11 characters, so the conversion cannot run out of room.
    char m_digits[12];
    int m_length;
};

} // namespace

QString SingleNetwork::printable() const
{
    const QString name = PrintableText::escaped(m_SSID_STR);
    return u"{SSID = \"" % name % u"\"; SSID_STR = \"" % name % u"\"; BSSID = \"" %
           PrintableText::escaped(m_BSSID) % u"\"; OPEN_NETWORK = " % m_OPEN_NETWORK % u"; RSSI = " %
           Decimal(m_RSSI).text() % u"; CHANNEL = " % Decimal(m_CHANNEL).text() % u"; AP_MODE = " %
           Decimal(m_AP_MODE).text() % u"; NOISE = " % Decimal(m_NOISE).text() % u"; network_type_flg = " %
           Decimal(m_network_type_flg).text() % u'}';
}

// The texts are views of this object's strings, unescaped, and must not be used after it is gone.
std::array<SingleNetwork::Field, 9> SingleNetwork::fields() const
{
    return {{{u"SSID", m_SSID_STR},
             {u"SSID_STR", m_SSID_STR},
             {u"BSSID", m_BSSID},
             {u"OPEN_NETWORK", m_OPEN_NETWORK},
             {u"RSSI", m_RSSI},
             {u"CHANNEL", m_CHANNEL},
             {u"AP_MODE", m_AP_MODE},
             {u"NOISE", m_NOISE},
             {u"network_type_flg", m_network_type_flg}}};
}

QString SingleNetwork::shownSecurity(const QString &security)
{
    return security == u"OPEN" ? localizedString("securityOpenWordKey") : security;
}
