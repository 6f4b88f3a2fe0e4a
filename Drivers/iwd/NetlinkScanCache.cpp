#include "NetlinkScanCache.h"

#include "InformationElements.h"
#include "IwdBus.h"

#include <QStringDecoder>

#include <linux/genetlink.h>
#include <linux/netlink.h>
#include <linux/nl80211.h>
#include <net/if.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>

namespace {

constexpr uint16_t privacyCapability = 0x0010;
// The kernel answers in milliseconds, but may hold a dump back while it starts a scan.
constexpr int receiveTimeoutSeconds = 3;
constexpr size_t receiveBufferSize = 64 * 1024;

// The attributes of a netlink message or nested attribute, each checked against the bytes
// there are: a malformed answer ends the walk, never reads past it.
void forEachAttribute(const QByteArray &bytes, qsizetype start,
                      const std::function<void(uint16_t type, const QByteArray &payload)> &visit)
{
    qsizetype at = start;
    while (at + qsizetype(NLA_HDRLEN) <= bytes.size()) {
        nlattr header;
        std::memcpy(&header, bytes.constData() + at, sizeof header);
        if (header.nla_len < NLA_HDRLEN || at + header.nla_len > bytes.size())
            return;
        visit(header.nla_type & NLA_TYPE_MASK, bytes.mid(at + NLA_HDRLEN, header.nla_len - NLA_HDRLEN));
        at += NLA_ALIGN(header.nla_len);
    }
}

template <typename Number> std::optional<Number> numberIn(const QByteArray &payload)
{
    if (payload.size() < qsizetype(sizeof(Number)))
        return std::nullopt;
    Number value;
    std::memcpy(&value, payload.constData(), sizeof value);
    return value;
}

void appendAttribute(QByteArray &message, uint16_t type, const QByteArray &payload)
{
    nlattr header{static_cast<uint16_t>(NLA_HDRLEN + payload.size()), type};
    message.append(reinterpret_cast<const char *>(&header), sizeof header);
    message.append(payload);
    message.append(QByteArray(NLA_ALIGN(payload.size()) - payload.size(), '\0'));
}

// A socket of the generic netlink family, closed with its owner.
class GenericNetlink
{
public:
    GenericNetlink() : m_socket(socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_GENERIC))
    {
        if (m_socket < 0) {
            m_error = errno;
            return;
        }
        const timeval timeout{receiveTimeoutSeconds, 0};
        setsockopt(m_socket, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        sockaddr_nl local{};
        local.nl_family = AF_NETLINK;
        if (bind(m_socket, reinterpret_cast<sockaddr *>(&local), sizeof local) != 0) {
            m_error = errno;
            close(m_socket);
            m_socket = -1;
        }
    }
    ~GenericNetlink()
    {
        if (m_socket >= 0)
            close(m_socket);
    }
    GenericNetlink(const GenericNetlink &) = delete;
    GenericNetlink &operator=(const GenericNetlink &) = delete;

    bool isOpen() const { return m_socket >= 0; }
    // The errno of the last failure, the kernel's own included.
    int error() const { return m_error; }

    // Sends one request and hands each answer's attributes (past the generic header) to
    // visit, until the kernel says it is done; false on an error or no answer in time.
    bool request(uint16_t family, uint16_t flags, uint8_t command, const QByteArray &attributes,
                 const std::function<void(const QByteArray &message)> &visit)
    {
        QByteArray message(NLMSG_HDRLEN + GENL_HDRLEN, '\0');
        message.append(attributes);
        nlmsghdr header{static_cast<uint32_t>(message.size()), family,
                        static_cast<uint16_t>(NLM_F_REQUEST | NLM_F_ACK | flags), ++m_sequence, 0};
        std::memcpy(message.data(), &header, sizeof header);
        const genlmsghdr generic{command, 0, 0};
        std::memcpy(message.data() + NLMSG_HDRLEN, &generic, sizeof generic);
        if (send(m_socket, message.constData(), size_t(message.size()), 0) != message.size()) {
            m_error = errno;
            return false;
        }
        QByteArray buffer(receiveBufferSize, '\0');
        for (;;) {
            const ssize_t got = recv(m_socket, buffer.data(), size_t(buffer.size()), 0);
            if (got <= 0) {
                m_error = got < 0 ? errno : ECONNRESET;
                return false;
            }
            for (qsizetype at = 0; at + qsizetype(NLMSG_HDRLEN) <= got;) {
                nlmsghdr answer;
                std::memcpy(&answer, buffer.constData() + at, sizeof answer);
                if (answer.nlmsg_len < NLMSG_HDRLEN || at + qsizetype(answer.nlmsg_len) > got) {
                    m_error = EBADMSG;
                    return false;
                }
                if (answer.nlmsg_seq == m_sequence) {
                    if (answer.nlmsg_type == NLMSG_DONE)
                        return true;
                    if (answer.nlmsg_type == NLMSG_ERROR) {
                        nlmsgerr error{};
                        std::memcpy(&error, buffer.constData() + at + NLMSG_HDRLEN,
                                    std::min(sizeof error, size_t(answer.nlmsg_len - NLMSG_HDRLEN)));
                        m_error = -error.error;
                        return error.error == 0;
                    }
                    if (answer.nlmsg_len >= NLMSG_HDRLEN + GENL_HDRLEN)
                        visit(QByteArray(buffer.constData() + at + NLMSG_HDRLEN + GENL_HDRLEN,
                                         answer.nlmsg_len - NLMSG_HDRLEN - GENL_HDRLEN));
                }
                at += NLMSG_ALIGN(answer.nlmsg_len);
            }
        }
    }

private:
    int m_socket;
    int m_error = 0;
    uint32_t m_sequence = 0;
};

std::optional<uint16_t> nl80211Family(GenericNetlink &netlink)
{
    QByteArray name("nl80211");
    name.append('\0');
    QByteArray attributes;
    appendAttribute(attributes, CTRL_ATTR_FAMILY_NAME, name);
    std::optional<uint16_t> family;
    const bool answered =
        netlink.request(GENL_ID_CTRL, 0, CTRL_CMD_GETFAMILY, attributes, [&](const QByteArray &message) {
            forEachAttribute(message, 0, [&](uint16_t type, const QByteArray &payload) {
                if (type == CTRL_ATTR_FAMILY_ID)
                    family = numberIn<uint16_t>(payload);
            });
        });
    return answered ? family : std::nullopt;
}

// The name an SSID's bytes carry: UTF-8 where they are, else Latin-1, so that distinct names stay
// distinct; a leading byte-order mark is part of the name.
QString nameOf(const QByteArray &ssid)
{
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    const QString name = utf8(ssid);
    return utf8.hasError() ? QString::fromLatin1(ssid) : name;
}

QString addressOf(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex(':'));
}

// Said once a scan: without the cache, every network shows as one access point of a made-up address.
void logUnread(const QString &interfaceName, const QString &why)
{
    IwdBus::log(
        QStringLiteral("The kernel's scan results of %1 cannot be read (%2): no access point's address, "
                       "channel or signal")
            .arg(interfaceName, why));
}

QString reasonOf(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

std::optional<KernelAccessPoint> NetlinkScanCache::accessPointOf(const QByteArray &bss)
{
    KernelAccessPoint accessPoint;
    QByteArray elements;
    QByteArray beaconElements;
    uint16_t capability = 0;
    forEachAttribute(bss, 0, [&](uint16_t type, const QByteArray &payload) {
        switch (type) {
        case NL80211_BSS_BSSID:
            if (payload.size() == 6)
                accessPoint.address = addressOf(payload);
            break;
        case NL80211_BSS_FREQUENCY:
            if (const auto frequency = numberIn<uint32_t>(payload))
                accessPoint.frequency = int(*frequency);
            break;
        case NL80211_BSS_SIGNAL_MBM:
            if (const auto signal = numberIn<int32_t>(payload))
                accessPoint.signal = *signal / 100;
            break;
        case NL80211_BSS_CAPABILITY:
            capability = numberIn<uint16_t>(payload).value_or(0);
            break;
        case NL80211_BSS_STATUS:
            accessPoint.associated = numberIn<uint32_t>(payload) == NL80211_BSS_STATUS_ASSOCIATED;
            break;
        case NL80211_BSS_INFORMATION_ELEMENTS:
            elements = payload;
            break;
        case NL80211_BSS_BEACON_IES:
            beaconElements = payload;
            break;
        default:
            break;
        }
    });
    if (accessPoint.address.isEmpty())
        return std::nullopt;
    const InformationElements parsed = InformationElements::parse(
        elements.isEmpty() ? beaconElements : elements, capability & privacyCapability);
    accessPoint.name = parsed.ssid.isEmpty() ? QString() : nameOf(parsed.ssid);
    accessPoint.type = parsed.type;
    accessPoint.wpaOnly = parsed.wpaOnly;
    accessPoint.keyManagement = parsed.keyManagement;
    return accessPoint;
}

std::optional<QList<KernelAccessPoint>> NetlinkScanCache::accessPointsOn(const QString &interfaceName) const
{
    const unsigned index = if_nametoindex(interfaceName.toLocal8Bit().constData());
    if (index == 0) {
        logUnread(interfaceName, QStringLiteral("no such interface here"));
        return std::nullopt;
    }
    GenericNetlink netlink;
    if (!netlink.isOpen()) {
        logUnread(interfaceName, reasonOf(netlink.error()));
        return std::nullopt;
    }
    const std::optional<uint16_t> family = nl80211Family(netlink);
    if (!family) {
        logUnread(interfaceName, QStringLiteral("the kernel has no nl80211"));
        return std::nullopt;
    }
    QByteArray attributes;
    const uint32_t interfaceIndex = index;
    appendAttribute(attributes, NL80211_ATTR_IFINDEX,
                    QByteArray(reinterpret_cast<const char *>(&interfaceIndex), sizeof interfaceIndex));
    QList<KernelAccessPoint> found;
    const bool answered = netlink.request(
        *family, NLM_F_DUMP, NL80211_CMD_GET_SCAN, attributes, [&](const QByteArray &message) {
            forEachAttribute(message, 0, [&](uint16_t type, const QByteArray &payload) {
                if (type != NL80211_ATTR_BSS)
                    return;
                if (std::optional<KernelAccessPoint> accessPoint = accessPointOf(payload))
                    found.append(std::move(*accessPoint));
            });
        });
    if (!answered) {
        logUnread(interfaceName, reasonOf(netlink.error()));
        return std::nullopt;
    }
    return found;
}
