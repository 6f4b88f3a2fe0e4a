/*
 * Reads the access points the kernel has cached for an interface, over nl80211 on a generic
 * netlink socket, and turns each entry into a KernelAccessPoint. A reading resolves the
 * interface's index, opens a GenericNetlink, asks the kernel for nl80211's family id, then dumps
 * the cache, with forEachAttribute unpacking each answer and accessPointOf each entry. When a scan
 * is to be followed, a second socket hears the kernel's announcements on a listener thread, which
 * dumps the cache at each one and merges the readings by address. That thread and the caller share
 * the reading socket and the gathered list without a lock, so the caller touches neither between
 * starting the thread and joining it.
 */
#include "NetlinkScanCache.h"

#include "InformationElements.h"
#include "IwdBus.h"

#include <QStringDecoder>

#include <linux/genetlink.h>
#include <linux/netlink.h>
#include <linux/nl80211.h>
#include <net/if.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <thread>

namespace {

constexpr uint16_t privacyCapability = 0x0010;
// The kernel answers in milliseconds, but may hold a dump back while it starts a scan.
constexpr int receiveTimeoutSeconds = 3;
// One recv takes one datagram and drops what does not fit, so this has to hold the largest part
// the kernel sends of a dump.
constexpr size_t receiveBufferSize = 64 * 1024;
// How often a dump that the kernel's changing list interrupted is read again.
constexpr int dumpAttempts = 3;
// How soon the listener notices that the scan is over.
constexpr int listenPollMilliseconds = 50;

// The attributes of a netlink message or nested attribute, each checked against the bytes
// there are: a malformed answer ends the walk, never reads past it.
void forEachAttribute(const QByteArray &bytes, qsizetype start,
                      const std::function<void(uint16_t type, const QByteArray &payload)> &visit)
{
    // An offset from the start of bytes, so that the alignment steps below count from there.
    qsizetype at = start;
    while (at + qsizetype(NLA_HDRLEN) <= bytes.size()) {
        nlattr header;
        std::memcpy(&header, bytes.constData() + at, sizeof header);
        // A length below the header's own size, 0 for instance, would leave the walk stuck in
        // place, so it ends the walk as an overlong one does.
        if (header.nla_len < NLA_HDRLEN || at + header.nla_len > bytes.size())
            return;
        // The mask strips the flag bits for nested and network-order payloads, so that visitors
        // can compare the bare type.
        visit(header.nla_type & NLA_TYPE_MASK, bytes.mid(at + NLA_HDRLEN, header.nla_len - NLA_HDRLEN));
        // The length excludes the padding: a 6-byte address has length 10, and the next attribute
        // starts 12 bytes on. An unpadded last attribute takes the offset past the end, which
        // stops the loop.
        at += NLA_ALIGN(header.nla_len);
    }
}

// Takes the number from the front of the payload in the host's byte order; a payload that is too
// short gives none, and extra bytes are ignored.
template <typename Number> std::optional<Number> numberIn(const QByteArray &payload)
{
    if (payload.size() < qsizetype(sizeof(Number)))
        return std::nullopt;
    Number value;
    // Copied instead of cast, as the payload's bytes need not be aligned for Number.
    std::memcpy(&value, payload.constData(), sizeof value);
    return value;
}

void appendAttribute(QByteArray &message, uint16_t type, const QByteArray &payload)
{
    // The length counts header and payload but not the padding added below: a 5-byte payload gives
    // length 9 and takes 12 bytes of the message.
    nlattr header{static_cast<uint16_t>(NLA_HDRLEN + payload.size()), type};
    message.append(reinterpret_cast<const char *>(&header), sizeof header);
    message.append(payload);
    message.append(QByteArray(NLA_ALIGN(payload.size()) - payload.size(), '\0'));
}

// A socket of the generic netlink family, closed with its owner.
class GenericNetlink
{
public:
    // Close-on-exec keeps the descriptor out of programs this process starts.
    GenericNetlink() : m_socket(socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_GENERIC))
    {
        if (m_socket < 0) {
            m_error = errno;
            return;
        }
        // The limit holds for each recv, not for a whole request: a long dump may take longer, as
        // long as its parts keep coming.
        const timeval timeout{receiveTimeoutSeconds, 0};
        setsockopt(m_socket, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        // The port id stays 0, which has the kernel pick a free one, so several of these sockets
        // can be open in one process.
        sockaddr_nl local{};
        local.nl_family = AF_NETLINK;
        if (bind(m_socket, reinterpret_cast<sockaddr *>(&local), sizeof local) != 0) {
            m_error = errno;
            close(m_socket);
            // Marks the socket as not open, and keeps the destructor from closing the descriptor a
            // second time.
            m_socket = -1;
        }
    }
    ~GenericNetlink()
    {
        if (m_socket >= 0)
            close(m_socket);
    }
    // A copy would close the same descriptor twice.
    GenericNetlink(const GenericNetlink &) = delete;
    GenericNetlink &operator=(const GenericNetlink &) = delete;

    bool isOpen() const { return m_socket >= 0; }
    // The errno of the last failure, the kernel's own included.
    int error() const { return m_error; }
    // Holds for the latest request alone, as request() clears it before reading the answers.
    bool interrupted() const { return m_interrupted; }

    // Sends one request and hands each answer's attributes (past the generic header) to
    // visit, until the kernel says it is done; false on an error or no answer in time.
    // interrupted() says afterwards whether the kernel's list changed while it was dumped.
    bool request(uint16_t family, uint16_t flags, uint8_t command, const QByteArray &attributes,
                 const std::function<void(const QByteArray &message)> &visit)
    {
        // Room for both headers, filled in below once the attributes are appended, since the
        // netlink header carries the total length.
        QByteArray message(NLMSG_HDRLEN + GENL_HDRLEN, '\0');
        message.append(attributes);
        // NLM_F_ACK has the kernel close a plain request with an acknowledgement. Without it the
        // loop below would go on waiting after the one answer to a family query, and fail on the
        // time limit; a dump ends with NLMSG_DONE instead.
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
        m_interrupted = false;
        for (;;) {
            const ssize_t got = recv(m_socket, buffer.data(), size_t(buffer.size()), 0);
            if (got <= 0) {
                // A recv that timed out leaves EAGAIN in errno; one that returned 0 sets no errno,
                // so a code is supplied.
                m_error = got < 0 ? errno : ECONNRESET;
                return false;
            }
            // One datagram can carry several messages, so each is walked by its own length before
            // the next recv.
            for (qsizetype at = 0; at + qsizetype(NLMSG_HDRLEN) <= got;) {
                nlmsghdr answer;
                std::memcpy(&answer, buffer.constData() + at, sizeof answer);
                if (answer.nlmsg_len < NLMSG_HDRLEN || at + qsizetype(answer.nlmsg_len) > got) {
                    m_error = EBADMSG;
                    return false;
                }
                // Late answers to an earlier request that timed out carry an older sequence number
                // and are skipped, not taken for this one's.
                if (answer.nlmsg_seq == m_sequence) {
                    if (answer.nlmsg_flags & NLM_F_DUMP_INTR)
                        m_interrupted = true;
                    if (answer.nlmsg_type == NLMSG_DONE)
                        return true;
                    if (answer.nlmsg_type == NLMSG_ERROR) {
                        // Zeroed first, because a short message fills just part of it.
                        nlmsgerr error{};
                        std::memcpy(&error, buffer.constData() + at + NLMSG_HDRLEN,
                                    std::min(sizeof error, size_t(answer.nlmsg_len - NLMSG_HDRLEN)));
                        // The kernel sends the errno negated, so -ENODEV is kept as ENODEV; a code
                        // of 0 is the acknowledgement and means success.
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

    // From here on the group's announcements queue up on this socket until listen() reads them.
    bool join(uint32_t group)
    {
        if (setsockopt(m_socket, SOL_NETLINK, NETLINK_ADD_MEMBERSHIP, &group, sizeof group) == 0)
            return true;
        m_error = errno;
        return false;
    }

    // Hands each announcement that arrives within the time given to visit, with its command;
    // false when the socket fails. A lost announcement (the socket's buffer overrun) is handed
    // on as one of no command, so that the caller reads the state afresh.
    bool listen(int milliseconds,
                const std::function<void(uint8_t command, const QByteArray &message)> &visit)
    {
        pollfd waiting{m_socket, POLLIN, 0};
        const int ready = poll(&waiting, 1, milliseconds);
        // Time running out or a signal counts as success with nothing visited, which lets the
        // caller's loop look at its stop flag and call again.
        if (ready <= 0)
            return ready == 0 || errno == EINTR;
        QByteArray buffer(receiveBufferSize, '\0');
        // Does not block even if nothing is there after all, so the wait stays within the time
        // given and not the socket's longer receive limit.
        const ssize_t got = recv(m_socket, buffer.data(), size_t(buffer.size()), MSG_DONTWAIT);
        if (got < 0) {
            if (errno == ENOBUFS) {
                visit(0, {});
                return true;
            }
            m_error = errno;
            return errno == EAGAIN || errno == EINTR;
        }
        for (qsizetype at = 0; at + qsizetype(NLMSG_HDRLEN) <= got;) {
            nlmsghdr announcement;
            std::memcpy(&announcement, buffer.constData() + at, sizeof announcement);
            // A malformed message drops the rest of this datagram, but the socket is still good
            // for the next one.
            if (announcement.nlmsg_len < NLMSG_HDRLEN || at + qsizetype(announcement.nlmsg_len) > got)
                return true;
            if (announcement.nlmsg_len >= NLMSG_HDRLEN + GENL_HDRLEN) {
                genlmsghdr generic;
                std::memcpy(&generic, buffer.constData() + at + NLMSG_HDRLEN, sizeof generic);
                visit(generic.cmd, QByteArray(buffer.constData() + at + NLMSG_HDRLEN + GENL_HDRLEN,
                                              announcement.nlmsg_len - NLMSG_HDRLEN - GENL_HDRLEN));
            }
            at += NLMSG_ALIGN(announcement.nlmsg_len);
        }
        return true;
    }

private:
    int m_socket;
    int m_error = 0;
    // Raised before each request is sent, so the first one carries 1.
    uint32_t m_sequence = 0;
    bool m_interrupted = false;
};

// The kernel hands out both numbers at run time, so they are looked up by name and not fixed here.
struct Nl80211
{
    uint16_t family;
    // The multicast group that announces each scan's start and end.
    std::optional<uint32_t> scanGroup;
};

std::optional<Nl80211> nl80211Of(GenericNetlink &netlink)
{
    QByteArray name("nl80211");
    // Names travel with their terminating NUL as part of the payload; scanGroupName gets one too,
    // so that the comparison below matches.
    name.append('\0');
    QByteArray attributes;
    appendAttribute(attributes, CTRL_ATTR_FAMILY_NAME, name);
    std::optional<uint16_t> family;
    std::optional<uint32_t> scanGroup;
    const QByteArray scanGroupName = QByteArray(NL80211_MULTICAST_GROUP_SCAN) + '\0';
    const bool answered =
        netlink.request(GENL_ID_CTRL, 0, CTRL_CMD_GETFAMILY, attributes, [&](const QByteArray &message) {
            forEachAttribute(message, 0, [&](uint16_t type, const QByteArray &payload) {
                if (type == CTRL_ATTR_FAMILY_ID)
                    family = numberIn<uint16_t>(payload);
                if (type != CTRL_ATTR_MCAST_GROUPS)
                    return;
                // The groups are a list of nested entries whose own type is just a position, hence
                // ignored; each entry holds a name and an id.
                forEachAttribute(payload, 0, [&](uint16_t, const QByteArray &group) {
                    QByteArray groupName;
                    std::optional<uint32_t> id;
                    forEachAttribute(group, 0, [&](uint16_t field, const QByteArray &value) {
                        if (field == CTRL_ATTR_MCAST_GRP_NAME)
                            groupName = value;
                        else if (field == CTRL_ATTR_MCAST_GRP_ID)
                            id = numberIn<uint32_t>(value);
                    });
                    // Compared after the entry's walk, so that name and id may come in either
                    // order.
                    if (groupName == scanGroupName)
                        scanGroup = id;
                });
            });
        });
    // The family is needed for any request, while a missing group merely rules out listening.
    if (!answered || !family)
        return std::nullopt;
    return Nl80211{*family, scanGroup};
}

// The name an SSID's bytes carry: UTF-8 where they are, else Latin-1, so that distinct names stay
// distinct; a leading byte-order mark is part of the name.
QString nameOf(const QByteArray &ssid)
{
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    // Converting to QString is what runs the decoder, so hasError() has to be asked after this
    // line.
    const QString name = utf8(ssid);
    // Latin-1 gives each byte a character of its own and so cannot fail: a lone byte 0xE9, invalid
    // as UTF-8, becomes "é".
    return utf8.hasError() ? QString::fromLatin1(ssid) : name;
}

QString addressOf(const QByteArray &bytes)
{
    // Lower-case hex with colons, such as "02:00:00:00:01:ff".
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

// Collects the raw attributes first and parses the elements after the walk, because the parser
// needs the capability too and the attributes may come in any order.
std::optional<KernelAccessPoint> NetlinkScanCache::accessPointOf(const QByteArray &bss)
{
    KernelAccessPoint accessPoint;
    QByteArray elements;
    QByteArray beaconElements;
    uint16_t capability = 0;
    forEachAttribute(bss, 0, [&](uint16_t type, const QByteArray &payload) {
        switch (type) {
        case NL80211_BSS_BSSID:
            // An address of another length is dropped, which makes the whole entry count as none
            // below.
            if (payload.size() == 6)
                accessPoint.address = addressOf(payload);
            break;
        case NL80211_BSS_FREQUENCY:
            if (const auto frequency = numberIn<uint32_t>(payload))
                accessPoint.frequency = int(*frequency);
            break;
        case NL80211_BSS_SIGNAL_MBM:
            // The kernel counts in hundredths of a dBm; the division cuts toward zero, so -6750
            // becomes -67.
            if (const auto signal = numberIn<int32_t>(payload))
                accessPoint.signal = *signal / 100;
            break;
        case NL80211_BSS_CAPABILITY:
            capability = numberIn<uint16_t>(payload).value_or(0);
            break;
        case NL80211_BSS_STATUS:
            // A payload too short for a number compares unequal and so leaves the entry not
            // associated.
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
    // gather() tells access points apart by address, so an entry without one is of no use.
    if (accessPoint.address.isEmpty())
        return std::nullopt;
    // The beacon's elements stand in when the entry has no others.
    const InformationElements parsed = InformationElements::parse(
        elements.isEmpty() ? beaconElements : elements, capability & privacyCapability);
    accessPoint.name = parsed.ssid.isEmpty() ? QString() : nameOf(parsed.ssid);
    accessPoint.type = parsed.type;
    accessPoint.wpaOnly = parsed.wpaOnly;
    accessPoint.keyManagement = parsed.keyManagement;
    return accessPoint;
}

namespace {

// The dump request's sole attribute, which limits it to one interface.
QByteArray interfaceAttribute(uint32_t index)
{
    QByteArray attributes;
    appendAttribute(attributes, NL80211_ATTR_IFINDEX,
                    QByteArray(reinterpret_cast<const char *>(&index), sizeof index));
    return attributes;
}

std::optional<QList<KernelAccessPoint>> readCache(GenericNetlink &netlink, uint16_t family, uint32_t index)
{
    QList<KernelAccessPoint> found;
    // A dump comes in parts; when the kernel's list changes between two (a scan under way adds
    // and drops access points), an access point may be skipped, and the kernel says so: the
    // dump is read again.
    for (int attempt = 0; attempt < dumpAttempts; ++attempt) {
        // Each attempt starts afresh, or access points of the interrupted one would be listed
        // twice.
        found.clear();
        const bool answered =
            netlink.request(family, NLM_F_DUMP, NL80211_CMD_GET_SCAN, interfaceAttribute(index),
                            [&](const QByteArray &message) {
                                forEachAttribute(message, 0, [&](uint16_t type, const QByteArray &payload) {
                                    if (type != NL80211_ATTR_BSS)
                                        return;
                                    if (std::optional<KernelAccessPoint> accessPoint =
                                            NetlinkScanCache::accessPointOf(payload))
                                        found.append(std::move(*accessPoint));
                                });
                            });
        if (!answered)
            return std::nullopt;
        // After the third interrupted dump the loop ends too, and that last reading is returned
        // although it may lack an access point.
        if (!netlink.interrupted())
            break;
    }
    return found;
}

// An announcement of new scan results on the interface, or of some lost.
bool announcesResults(uint8_t command, const QByteArray &message, uint32_t index)
{
    // Command 0 is how listen() passes on a loss; the results may have been among what was lost,
    // so the cache is read.
    if (command == 0)
        return true;
    if (command != NL80211_CMD_NEW_SCAN_RESULTS)
        return false;
    std::optional<uint32_t> on;
    forEachAttribute(message, 0, [&](uint16_t type, const QByteArray &payload) {
        if (type == NL80211_ATTR_IFINDEX)
            on = numberIn<uint32_t>(payload);
    });
    // The scan group covers all interfaces, so another one's results are passed over, as is a
    // message that names no interface.
    return on == index;
}

} // namespace

// Merges by address: the newer reading replaces an entry in place, with its signal and
// association, while one the reading lacks is kept. That is how an earlier band's access points
// outlast the kernel dropping them.
void NetlinkScanCache::gather(QList<KernelAccessPoint> &gathered, const QList<KernelAccessPoint> &reading)
{
    for (const KernelAccessPoint &accessPoint : reading) {
        const auto earlier =
            std::find_if(gathered.begin(), gathered.end(),
                         [&](const KernelAccessPoint &one) { return one.address == accessPoint.address; });
        if (earlier != gathered.end())
            *earlier = accessPoint;
        else
            gathered.append(accessPoint);
    }
}

std::optional<QList<KernelAccessPoint>> NetlinkScanCache::accessPointsOn(const QString &interfaceName) const
{
    const unsigned index = if_nametoindex(interfaceName.toLocal8Bit().constData());
    // Interface indexes start at 1; 0 means the name is unknown.
    if (index == 0) {
        logUnread(interfaceName, QStringLiteral("no such interface here"));
        return std::nullopt;
    }
    GenericNetlink netlink;
    if (!netlink.isOpen()) {
        logUnread(interfaceName, reasonOf(netlink.error()));
        return std::nullopt;
    }
    const std::optional<Nl80211> nl80211 = nl80211Of(netlink);
    if (!nl80211) {
        logUnread(interfaceName, QStringLiteral("the kernel has no nl80211"));
        return std::nullopt;
    }
    std::optional<QList<KernelAccessPoint>> found = readCache(netlink, nl80211->family, index);
    if (!found)
        logUnread(interfaceName, reasonOf(netlink.error()));
    return found;
}

std::optional<QList<KernelAccessPoint>>
NetlinkScanCache::accessPointsFoundDuring(const QString &interfaceName,
                                          const std::function<void()> &scan) const
{
    const unsigned index = if_nametoindex(interfaceName.toLocal8Bit().constData());
    GenericNetlink reading;
    const std::optional<Nl80211> nl80211 = index != 0 && reading.isOpen() ? nl80211Of(reading) : std::nullopt;
    // The scan has to run even if the cache cannot be followed. accessPointsOn() then tries once
    // more and logs the reason itself, so nothing is logged here.
    if (!nl80211) {
        scan();
        return accessPointsOn(interfaceName);
    }
    // A socket apart from the reading one, since dumps run inside listen()'s callback: on a shared
    // socket, request() would take announcements off the queue and skip them.
    GenericNetlink announcements;
    // Joined before the scan starts, so that the first band's announcement is queued even if the
    // thread is not running yet.
    const bool listening =
        announcements.isOpen() && nl80211->scanGroup && announcements.join(*nl80211->scanGroup);
    if (!listening)
        IwdBus::log(QStringLiteral("The kernel's scan announcements of %1 cannot be heard (%2): only the "
                                   "access points of the last band scanned are listed with their address")
                        .arg(interfaceName, nl80211->scanGroup ? reasonOf(announcements.error())
                                                               : QStringLiteral("no scan group")));
    // Filled by the listener while it runs and by this thread after the join, so the two do not
    // overlap.
    QList<KernelAccessPoint> gathered;
    std::atomic<bool> over = false;
    // The next part of iwd's scan drops these results as it ends: they are read at once, on a
    // thread of their own, while scan waits for iwd.
    std::thread listener;
    if (listening) {
        // Captures this function's locals by reference, so it has to be joined before they go.
        listener = std::thread([&] {
            while (!over && announcements.listen(listenPollMilliseconds,
                                                 [&](uint8_t command, const QByteArray &message) {
                                                     if (!announcesResults(command, message, index))
                                                         return;
                                                     // A failed dump is passed over, leaving what was
                                                     // gathered so far; the next announcement brings
                                                     // another try.
                                                     if (const std::optional<QList<KernelAccessPoint>> now =
                                                             readCache(reading, nl80211->family, index))
                                                         gather(gathered, *now);
                                                 })) {
            }
        });
    }
    scan();
    // Set once the scan has returned; the listener sees it after the poll or dump it is in, so the
    // join waits at least that long.
    over = true;
    if (listener.joinable())
        listener.join();
    // Catches results whose announcement the listener had not handled when it stopped, and is the
    // sole reading when there was no listener. It comes after the join because it uses the same
    // socket.
    const std::optional<QList<KernelAccessPoint>> last = readCache(reading, nl80211->family, index);
    if (!last) {
        logUnread(interfaceName, reasonOf(reading.error()));
        // What earlier bands gave is still worth returning; none is left for the case where
        // nothing was read.
        return gathered.isEmpty() ? std::nullopt : std::optional(gathered);
    }
    gather(gathered, *last);
    return gathered;
}
