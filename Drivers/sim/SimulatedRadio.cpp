#include "SimulatedRadio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>
#include <QStandardPaths>
#include <QVarLengthArray>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <functional>

namespace {

// Qt's reader drops a U+FEFF that begins a text, which would make "\uFEFFHome" another
// network's "Home": escaped, it stays. Raw, it can only stand inside a text.
void escapeByteOrderMarks(QByteArray &json)
{
    static constexpr char byteOrderMark[] = "\xEF\xBB\xBF";
    if (json.contains(byteOrderMark))
        json.replace(byteOrderMark, "\\ufeff");
}

// Holds a network's simulated behaviour: its pass phrase, a fixed result, a delay and the kind of
// internet. publicPart() takes it out of every record that is handed to a caller.
const QString privateKey = QStringLiteral("sim");

// Longer than any demo or test waits, and far inside what the clocks can count.
constexpr double longestDelaySeconds = 24 * 60 * 60;

// Never the values: a world's private fields must not reach a log line.
void log(const QString &line)
{
    std::fprintf(stderr, "sim: %s\n", line.toUtf8().constData());
}

// JSON has only one kind of number, held as a double: 6 and 6.0 pass, 6.5 and the text "6" do not.
bool isInteger(const QJsonValue &value)
{
    return value.isDouble() && std::trunc(value.toDouble()) == value.toDouble();
}

// The name of the first key whose value has the wrong type, or the empty text.
QString wrongTypeIn(const QJsonObject &network)
{
    for (const char *key : {"BSSID", "SSID_STR"}) {
        if (network.contains(QLatin1String(key)) && !network.value(QLatin1String(key)).isString())
            return QLatin1String(key);
    }
    for (const char *key : {"RSSI", "CHANNEL", "NOISE", "AP_MODE"}) {
        if (network.contains(QLatin1String(key)) && !isInteger(network.value(QLatin1String(key))))
            return QLatin1String(key);
    }
    if (network.contains(QLatin1String("WEP")) && !network.value(QLatin1String("WEP")).isBool())
        return QStringLiteral("WEP");
    if (!network.contains(privateKey))
        return {};
    if (!network.value(privateKey).isObject())
        return privateKey;
    const QJsonObject simulation = network.value(privateKey).toObject();
    if (simulation.contains(QLatin1String("passphrase")) &&
        !simulation.value(QLatin1String("passphrase")).isString())
        return QStringLiteral("sim.passphrase");
    if (simulation.contains(QLatin1String("name")) && !simulation.value(QLatin1String("name")).isString())
        return QStringLiteral("sim.name");
    if (simulation.contains(QLatin1String("associate")) &&
        !isInteger(simulation.value(QLatin1String("associate"))))
        return QStringLiteral("sim.associate");
    if (simulation.contains(QLatin1String("kept")) && !simulation.value(QLatin1String("kept")).isBool())
        return QStringLiteral("sim.kept");
    if (simulation.contains(QLatin1String("delay")) &&
        (!simulation.value(QLatin1String("delay")).isDouble() ||
         simulation.value(QLatin1String("delay")).toDouble() < 0))
        return QStringLiteral("sim.delay");
    const QJsonValue internet = simulation.value(QLatin1String("internet"));
    if (!internet.isUndefined() && internet != QLatin1String("wifi") &&
        internet != QLatin1String("cellular") && internet != QLatin1String("none"))
        return QStringLiteral("sim.internet");
    return {};
}

// Works on its own copy, so the caller's object keeps its private part.
QJsonObject publicPart(QJsonObject network)
{
    network.remove(privateKey);
    return network;
}

// For the two IE entries their presence alone counts, whatever they hold.
bool isOpen(const QJsonObject &network)
{
    return !network.value(QLatin1String("WEP")).toBool() && !network.contains(QLatin1String("WPA_IE")) &&
           !network.contains(QLatin1String("RSN_IE"));
}

// A number so large that it would overflow the clock reads as the longest delay.
std::chrono::milliseconds delayOf(const QJsonObject &simulation)
{
    const double seconds = simulation.value(QLatin1String("delay")).toDouble();
    // 1.5 seconds become 1500 ms, a missing delay is 0, and 1000000 seconds are cut to 86400. The
    // bound is applied before rounding, so the product fits the integer.
    const double bounded =
        std::isfinite(seconds) ? std::clamp(seconds, 0.0, longestDelaySeconds) : longestDelaySeconds;
    return std::chrono::milliseconds(std::llround(bounded * 1000));
}

QByteArray compact(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Whether the text is one JSON value, read as strictly as the parser or more so: what this lets
// through, the parser reads alike; what it doubts (a number at the edge of a double, a control
// character or an unusual escape in a text, nesting too deep) is left to the parser.
class StrictJson
{
public:
    static bool holds(QByteArrayView text)
    {
        StrictJson check{text.data(), text.data() + text.size()};
        return check.value(0) && check.space() == check.m_end;
    }

private:
    StrictJson(const char *at, const char *end) : m_at(at), m_end(end) {}

    const char *space()
    {
        while (m_at < m_end && (*m_at == ' ' || *m_at == '\t' || *m_at == '\n' || *m_at == '\r'))
            ++m_at;
        return m_at;
    }
    bool take(char expected)
    {
        if (space() == m_end || *m_at != expected)
            return false;
        ++m_at;
        return true;
    }
    bool word(QByteArrayView expected)
    {
        if (QByteArrayView(m_at, m_end - m_at).startsWith(expected)) {
            m_at += expected.size();
            return true;
        }
        return false;
    }
    qsizetype digits()
    {
        const char *start = m_at;
        while (m_at < m_end && *m_at >= '0' && *m_at <= '9')
            ++m_at;
        return m_at - start;
    }
    bool number()
    {
        take('-');
        const char *start = m_at;
        const qsizetype whole = digits();
        if (whole == 0 || (whole > 1 && *start == '0'))
            return false;
        if (m_at < m_end && *m_at == '.') {
            ++m_at;
            if (digits() == 0)
                return false;
        }
        if (m_at < m_end && (*m_at == 'e' || *m_at == 'E')) {
            ++m_at;
            if (m_at < m_end && (*m_at == '+' || *m_at == '-'))
                ++m_at;
            const qsizetype exponent = digits();
            if (exponent == 0 || exponent > 2)
                return false;
        }
        // Far inside what a double holds, so the parser takes it as a number too.
        return m_at - start < 256;
    }
    // One UTF-8 character past its first byte; overlong forms, surrogates and what lies past
    // U+10FFFF are refused, as the parser refuses them.
    bool character()
    {
        const unsigned char lead = static_cast<unsigned char>(*m_at++);
        int following = lead >= 0xf0 ? 3 : lead >= 0xe0 ? 2 : 1;
        if (lead < 0xc2 || lead > 0xf4)
            return false;
        const unsigned char second = m_at < m_end ? static_cast<unsigned char>(*m_at) : 0;
        if ((lead == 0xe0 && second < 0xa0) || (lead == 0xed && second > 0x9f) ||
            (lead == 0xf0 && second < 0x90) || (lead == 0xf4 && second > 0x8f))
            return false;
        for (; following > 0; --following, ++m_at) {
            if (m_at == m_end || (static_cast<unsigned char>(*m_at) & 0xc0) != 0x80)
                return false;
        }
        return true;
    }
    bool string()
    {
        if (!take('"'))
            return false;
        while (m_at < m_end) {
            const unsigned char unit = static_cast<unsigned char>(*m_at);
            if (unit == '"') {
                ++m_at;
                return true;
            }
            if (unit < 0x20)
                return false;
            if (unit >= 0x80) {
                if (!character())
                    return false;
                continue;
            }
            ++m_at;
            if (unit != '\\')
                continue;
            if (m_at == m_end)
                return false;
            const char escaped = *m_at++;
            if (escaped == 'u') {
                if (m_end - m_at < 4 ||
                    !std::all_of(m_at, m_at + 4, [](char hex) { return std::isxdigit(hex); }))
                    return false;
                m_at += 4;
            } else if (!QByteArrayView("\"\\/bfnrt").contains(escaped)) {
                return false;
            }
        }
        return false;
    }
    bool value(int depth)
    {
        if (space() == m_end || depth > 512)
            return false;
        switch (*m_at) {
        case '"':
            return string();
        case '{':
            ++m_at;
            if (take('}'))
                return true;
            do {
                if (!string() || !take(':') || !value(depth + 1))
                    return false;
            } while (take(','));
            return take('}');
        case '[':
            ++m_at;
            if (take(']'))
                return true;
            do {
                if (!value(depth + 1))
                    return false;
            } while (take(','));
            return take(']');
        case 't':
            return word("true");
        case 'f':
            return word("false");
        case 'n':
            return word("null");
        default:
            return number();
        }
    }

    const char *m_at;
    const char *m_end;
};

// The text is known to be JSON when these run: they only find where its values begin and end.
qsizetype skipSpace(QByteArrayView text, qsizetype at)
{
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r'))
        ++at;
    return at;
}

// One past the text's closing quote; -1 when it has none.
qsizetype skipString(QByteArrayView text, qsizetype at)
{
    for (++at; at < text.size(); ++at) {
        if (text[at] == '\\')
            ++at;
        else if (text[at] == '"')
            return at + 1;
    }
    return -1;
}

// One past the value that starts at `at`; -1 when it does not end.
qsizetype skipValue(QByteArrayView text, qsizetype at)
{
    if (at >= text.size())
        return -1;
    if (text[at] == '"')
        return skipString(text, at);
    if (text[at] != '{' && text[at] != '[') {
        while (at < text.size() && !QByteArrayView(",]} \t\n\r").contains(text[at]))
            ++at;
        return at;
    }
    int depth = 0;
    for (; at < text.size(); ++at) {
        if (text[at] == '"') {
            at = skipString(text, at);
            if (at < 0)
                return -1;
            --at;
        } else if (text[at] == '{' || text[at] == '[') {
            ++depth;
        } else if ((text[at] == '}' || text[at] == ']') && --depth == 0) {
            return at + 1;
        }
    }
    return -1;
}

// Calls `member` with the key (quotes and all) and the value of each member of the object that
// is `text`, until it answers false; false when the text is no object, a key holds an escape,
// which only a parser reads right, or `member` said to stop.
template <typename Member> bool forEachMember(QByteArrayView text, Member member)
{
    qsizetype at = skipSpace(text, 0);
    if (at >= text.size() || text[at] != '{')
        return false;
    at = skipSpace(text, at + 1);
    if (at < text.size() && text[at] == '}')
        return true;
    while (at < text.size() && text[at] == '"') {
        const qsizetype keyEnd = skipString(text, at);
        if (keyEnd < 0)
            return false;
        const QByteArrayView key = text.sliced(at, keyEnd - at);
        if (key.contains('\\'))
            return false;
        at = skipSpace(text, keyEnd);
        if (at >= text.size() || text[at] != ':')
            return false;
        const qsizetype valueStart = skipSpace(text, at + 1);
        const qsizetype valueEnd = skipValue(text, valueStart);
        if (valueEnd < 0 || !member(key, text.sliced(valueStart, valueEnd - valueStart)))
            return false;
        at = skipSpace(text, valueEnd);
        if (at < text.size() && text[at] == '}')
            return true;
        if (at >= text.size() || text[at] != ',')
            return false;
        at = skipSpace(text, at + 1);
    }
    return false;
}

// The values of the world's "scan" and "networks", each said at most once.
struct WorldMembers
{
    std::optional<QByteArrayView> scan;
    std::optional<QByteArrayView> networks;
};

std::optional<WorldMembers> worldMembers(QByteArrayView file)
{
    WorldMembers members;
    const bool cut = forEachMember(file, [&](QByteArrayView key, QByteArrayView value) {
        std::optional<QByteArrayView> *member = key == "\"scan\""       ? &members.scan
                                                : key == "\"networks\"" ? &members.networks
                                                                        : nullptr;
        if (!member)
            return true;
        if (*member)
            return false;
        *member = value;
        return true;
    });
    return cut ? std::optional(members) : std::nullopt;
}

// The text of each value of a list; none when the list's shape is not plain enough to cut.
std::optional<QList<QByteArrayView>> listItems(QByteArrayView list)
{
    QList<QByteArrayView> items;
    if (list.isEmpty() || list.front() != '[')
        return std::nullopt;
    qsizetype at = skipSpace(list, 1);
    if (at < list.size() && list[at] == ']')
        return items;
    while (at < list.size()) {
        const qsizetype end = skipValue(list, at);
        if (end < 0)
            return std::nullopt;
        items.append(list.sliced(at, end - at));
        at = skipSpace(list, end);
        if (at < list.size() && list[at] == ']')
            return items;
        if (at >= list.size() || list[at] != ',')
            return std::nullopt;
        at = skipSpace(list, at + 1);
    }
    return std::nullopt;
}

// The text of each network of the file's "networks" list; none when the file's shape is not
// plain enough to cut.
std::optional<QList<QByteArrayView>> networkTexts(QByteArrayView file)
{
    const std::optional<WorldMembers> members = worldMembers(file);
    if (!members)
        return std::nullopt;
    return members->networks ? listItems(*members->networks) : std::optional(QList<QByteArrayView>());
}

// The network's text less its private member, as the text before that member and the text
// after it; none when the text cannot be cut.
std::optional<SimulatedRadio::PublicText> publicTextOf(QByteArrayView network)
{
    static const QByteArray privateName = '"' + privateKey.toUtf8() + '"';
    std::optional<QByteArrayView> privateMember;
    const char *previousEnd = nullptr;
    bool cutToNextKey = false;
    const char *cutEnd = nullptr;
    const bool cut = forEachMember(network, [&](QByteArrayView key, QByteArrayView value) {
        if (cutToNextKey) {
            cutEnd = key.data();
            cutToNextKey = false;
        }
        if (key == privateName) {
            if (privateMember)
                return false;
            // Cut from the end of the member before it, so that its separator goes; the first
            // member takes the separator after it.
            const char *start = previousEnd ? previousEnd : key.data();
            privateMember = QByteArrayView(start, value.data() + value.size() - start);
            cutToNextKey = !previousEnd;
            cutEnd = value.data() + value.size();
        }
        previousEnd = value.data() + value.size();
        return true;
    });
    if (!cut || network.isEmpty())
        return std::nullopt;
    if (!privateMember)
        return SimulatedRadio::PublicText{network, {}};
    return SimulatedRadio::PublicText{QByteArrayView(network.data(), privateMember->data() - network.data()),
                                      QByteArrayView(cutEnd, network.data() + network.size() - cutEnd)};
}

// Whether every key the radio reads has a value of its type, in a form told without the
// parser; false also when a key is said twice, which the parser reads its own way.
bool plainlyValid(QByteArrayView network)
{
    const auto isText = [](QByteArrayView value) { return value.startsWith('"'); };
    // Digits alone: a fraction or an exponent may still be whole, which the parser tells.
    const auto isWhole = [](QByteArrayView value) {
        const QByteArrayView digits = value.startsWith('-') ? value.sliced(1) : value;
        return !digits.isEmpty() && std::all_of(digits.begin(), digits.end(),
                                                [](char digit) { return digit >= '0' && digit <= '9'; });
    };
    const auto isTruth = [](QByteArrayView value) { return value == "true" || value == "false"; };
    const auto checkedKeys = [](QByteArrayView text, const auto &check) {
        QVarLengthArray<QByteArrayView, 8> seen;
        return forEachMember(text, [&](QByteArrayView key, QByteArrayView value) {
            const std::optional<bool> right = check(key, value);
            if (!right)
                return true;
            if (!*right || seen.contains(key))
                return false;
            seen.append(key);
            return true;
        });
    };
    const auto simulationValid = [&](QByteArrayView key, QByteArrayView value) -> std::optional<bool> {
        if (key == "\"passphrase\"" || key == "\"name\"")
            return isText(value);
        if (key == "\"associate\"")
            return isWhole(value);
        if (key == "\"delay\"")
            return isWhole(value) && !value.startsWith('-');
        if (key == "\"internet\"")
            return value == "\"wifi\"" || value == "\"cellular\"" || value == "\"none\"";
        return std::nullopt;
    };
    return checkedKeys(network, [&](QByteArrayView key, QByteArrayView value) -> std::optional<bool> {
        if (key == "\"BSSID\"" || key == "\"SSID_STR\"")
            return isText(value);
        if (key == "\"RSSI\"" || key == "\"CHANNEL\"" || key == "\"NOISE\"" || key == "\"AP_MODE\"")
            return isWhole(value);
        if (key == "\"WEP\"")
            return isTruth(value);
        if (key == "\"sim\"")
            return checkedKeys(value, simulationValid);
        return std::nullopt;
    });
}

} // namespace

SimulatedRadio::SimulatedRadio()
    : m_worldPath(qEnvironmentVariable("ZORVI_SIM_WORLD")),
      m_statePath(qEnvironmentVariable("ZORVI_SIM_STATE"))
{
    // Settled before the default world is filled in below. With the order reversed, the state
    // would be placed beside the built-in world, inside the read-only resources. A world file
    // home.json gets home.json.state.
    if (m_statePath.isEmpty()) {
        m_statePath = m_worldPath.isEmpty()
                          ? QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation))
                                .filePath(QStringLiteral("zorvi-sim-state.json"))
                          : m_worldPath + QStringLiteral(".state");
    }
    if (m_worldPath.isEmpty())
        m_worldPath = QStringLiteral(":/sim/demo-world.json");
}

std::optional<SimulatedRadio::World> SimulatedRadio::plainWorld(const QByteArray &file)
{
    if (!StrictJson::holds(file))
        return std::nullopt;
    const std::optional<WorldMembers> members = worldMembers(file);
    // A list withheld, or a world wrong somewhere, is read and told by the parser.
    if (!members || (members->scan && *members->scan != "\"ok\""))
        return std::nullopt;
    const std::optional<QList<QByteArrayView>> networks =
        members->networks ? listItems(*members->networks) : std::optional(QList<QByteArrayView>());
    if (!networks)
        return std::nullopt;
    World world{file, std::nullopt, {}};
    world.texts.reserve(networks->size());
    for (const QByteArrayView network : *networks) {
        const std::optional<PublicText> text = publicTextOf(network);
        if (!text || !plainlyValid(network))
            return std::nullopt;
        world.texts.append(*text);
    }
    return world;
}

const std::optional<SimulatedRadio::World> &SimulatedRadio::readWorld()
{
    QFile file(m_worldPath);
    if (!file.open(QIODevice::ReadOnly)) {
        m_world.reset();
        m_worldError =
            QStringLiteral("cannot read the world file %1: %2").arg(m_worldPath, file.errorString());
        return m_world;
    }
    QByteArray text = file.readAll();
    escapeByteOrderMarks(text);
    if (m_world && m_world->file == text)
        return m_world;
    m_world.reset();
    m_worldError.reset();
    // Most worlds are plain: cut, not parsed, so that a large one costs little more than its bytes.
    if ((m_world = plainWorld(text)))
        return m_world;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (!document.isObject()) {
        m_worldError = QStringLiteral("the world file %1 is not a JSON object: %2")
                           .arg(m_worldPath, error.error == QJsonParseError::NoError
                                                 ? QStringLiteral("wrong kind of value")
                                                 : error.errorString());
        return m_world;
    }
    const QJsonObject world = document.object();
    const QJsonValue scan = world.value(QLatin1String("scan"));
    if (!scan.isUndefined() && scan != QLatin1String("ok") && scan != QLatin1String("no-list")) {
        m_worldError =
            QStringLiteral("the world file %1: \"scan\" must be \"ok\" or \"no-list\"").arg(m_worldPath);
        return m_world;
    }
    if (scan == QLatin1String("no-list"))
        return m_world;
    const QJsonValue networks = world.value(QLatin1String("networks"));
    if (!networks.isUndefined() && !networks.isArray()) {
        m_worldError = QStringLiteral("the world file %1: \"networks\" must be an array").arg(m_worldPath);
        return m_world;
    }
    World valid{std::move(text), QJsonArray(), {}};
    const QJsonArray all = networks.toArray();
    std::optional<QList<QByteArrayView>> texts = networkTexts(valid.file);
    if (texts && texts->size() != all.size())
        texts.reset();
    for (qsizetype index = 0; index < all.size(); ++index) {
        const QString wrong =
            all[index].isObject() ? wrongTypeIn(all[index].toObject()) : QStringLiteral("the network");
        if (!wrong.isEmpty()) {
            log(QStringLiteral("the world file %1: network %2 skipped, %3 has the wrong type")
                    .arg(m_worldPath, QString::number(index), wrong));
            continue;
        }
        valid.networks->append(all[index]);
        valid.texts.append(texts ? publicTextOf((*texts)[index]).value_or(PublicText()) : PublicText());
    }
    m_world = std::move(valid);
    return m_world;
}

std::optional<QJsonArray> SimulatedRadio::readWorldOrSay()
{
    readWorld();
    if (m_worldError)
        log(*m_worldError);
    if (!m_world)
        return std::nullopt;
    // Every network of a plain world is valid.
    if (!m_world->networks)
        m_world->networks =
            QJsonDocument::fromJson(m_world->file).object().value(QLatin1String("networks")).toArray();
    return m_world->networks;
}

std::optional<QByteArray> SimulatedRadio::scan()
{
    const std::optional<World> &world = readWorld();
    if (!world)
        return std::nullopt;
    // Each network as the file has it, less its private part; parsed and written again only
    // when its text cannot be cut so.
    QByteArray list;
    list.reserve(world->file.size() + 2);
    list.append('[');
    for (qsizetype index = 0; index < world->texts.size(); ++index) {
        if (index > 0)
            list.append(',');
        const PublicText &text = world->texts[index];
        if (text.head.isEmpty())
            list.append(compact(publicPart((*world->networks)[index].toObject())));
        else
            list.append(text.head).append(text.tail);
    }
    list.append(']');
    return list;
}

JoinResult SimulatedRadio::associate(const QByteArray &network, const char *passphrase)
{
    const JoinResult result = join(network, passphrase);
    // Cleared when the join ends rather than when it starts, so that a cancel arriving just
    // before the join begins still stops it.
    const std::lock_guard lock(m_cancelMutex);
    // Guarded by the same mutex as in cancel() and the wait.
    m_cancelled = false;
    return result;
}

JoinResult SimulatedRadio::join(const QByteArray &network, const char *passphrase)
{
    m_passphraseUse = PassphraseUse::Tried;
    const QJsonObject wanted = QJsonDocument::fromJson(network).object();
    const std::optional<QJsonArray> world = readWorldOrSay();
    QJsonObject found;
    for (const QJsonValue &candidate : world.value_or(QJsonArray())) {
        if (publicPart(candidate.toObject()) == wanted) {
            found = candidate.toObject();
            break;
        }
    }
    // A hidden network answers to its name, given with the join: at its own MAC address when
    // the join names one, or at any.
    const QJsonValue name = wanted.value(QLatin1String("SSID_STR"));
    for (const QJsonValue &candidate : world.value_or(QJsonArray())) {
        const QJsonObject network = candidate.toObject();
        if (!found.isEmpty() || !name.isString() || network.contains(QLatin1String("SSID_STR")))
            continue;
        const bool sameMac = !wanted.contains(QLatin1String("BSSID")) ||
                             wanted.value(QLatin1String("BSSID")) == network.value(QLatin1String("BSSID"));
        if (sameMac && network.value(privateKey).toObject().value(QLatin1String("name")) == name)
            found = network;
    }
    if (found.isEmpty()) {
        writeState({});
        return JoinResult::NotInRange;
    }
    const QJsonObject simulation = found.value(privateKey).toObject();
    if (!waitUnlessCancelled(delayOf(simulation))) {
        writeState({});
        return JoinResult::Failed;
    }

    JoinResult result = JoinResult::Joined;
    // The system's own key for the network joins it, and the one given is not tried.
    const bool kept = simulation.value(QLatin1String("kept")).toBool() && !isOpen(found);
    if (simulation.contains(QLatin1String("associate")))
        result = JoinResult(simulation.value(QLatin1String("associate")).toInt());
    else if (kept)
        m_passphraseUse = PassphraseUse::NotTried;
    else if (!isOpen(found))
        result =
            passphrase && simulation.contains(QLatin1String("passphrase")) &&
                    simulation.value(QLatin1String("passphrase")).toString() == QString::fromUtf8(passphrase)
                ? JoinResult::Joined
                : JoinResult::Refused;
    if (result != JoinResult::Joined) {
        writeState({});
        return result;
    }
    // A network without a BSSID is joined all the same: the state says so with an empty one.
    writeState({{QStringLiteral("BSSID"), found.value(QLatin1String("BSSID")).toString()},
                {QStringLiteral("SSID_STR"),
                 found.contains(QLatin1String("SSID_STR")) ? found.value(QLatin1String("SSID_STR")) : name},
                {QStringLiteral("internet"),
                 simulation.value(QLatin1String("internet")).toString(QStringLiteral("wifi"))},
                {QStringLiteral("withPassphrase"), passphrase != nullptr}});
    return JoinResult::Joined;
}

void SimulatedRadio::cancel()
{
    {
        // The inner block releases the mutex before the signal, so that a woken join does not have
        // to wait for it.
        const std::lock_guard lock(m_cancelMutex);
        m_cancelled = true;
    }
    m_cancelSignal.notify_all();
}

bool SimulatedRadio::waitUnlessCancelled(std::chrono::milliseconds time)
{
    std::unique_lock lock(m_cancelMutex);
    // wait_for() returns what the condition last gave, so true means cancelled and is turned round
    // here. The condition is tested before any waiting: a cancel that came earlier ends the join
    // at once, even with a delay of 0.
    return !m_cancelSignal.wait_for(lock, time, [this] { return m_cancelled; });
}

std::optional<QByteArray> SimulatedRadio::currentNetwork()
{
    const QJsonObject state = readState();
    const QJsonValue bssid = state.value(QLatin1String("BSSID"));
    if (!bssid.isString())
        return std::nullopt;
    for (const QJsonValue &candidate : readWorldOrSay().value_or(QJsonArray())) {
        if (candidate.toObject().value(QLatin1String("BSSID")).toString() == bssid.toString())
            return compact(publicPart(candidate.toObject()));
    }
    QJsonObject record{{QStringLiteral("BSSID"), bssid}};
    if (const QJsonValue name = state.value(QLatin1String("SSID_STR")); name.isString())
        record.insert(QStringLiteral("SSID_STR"), name);
    return compact(record);
}

// Leaving a network is writing an empty state, so it succeeds even when nothing was joined and
// fails only if the file cannot be written.
int SimulatedRadio::disconnect()
{
    return writeState({}) ? 0 : static_cast<int>(JoinResult::Failed);
}

QJsonObject SimulatedRadio::readState() const
{
    QFile file(m_statePath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray text = file.readAll();
    escapeByteOrderMarks(text);
    return QJsonDocument::fromJson(text).object();
}

bool SimulatedRadio::writeState(const QJsonObject &state)
{
    // QSaveFile writes through a symbolic link into whatever file it names, which someone who
    // can write beside the world may have chosen.
    if (QFileInfo(m_statePath).isSymLink()) {
        log(QStringLiteral("will not write the state file %1: it is a symbolic link").arg(m_statePath));
        return false;
    }
    // Writes to a temporary file that takes the old one's place on commit(), so a reader finds
    // either the old state or the new one, not half of it. If a step fails, the chain stops before
    // commit() and the old state stays.
    QSaveFile file(m_statePath);
    // What the device joined is the user's own business: the new file is the owner's alone before
    // anything is in it, whatever the umask or the old file's mode.
    const bool written = file.open(QIODevice::WriteOnly) &&
                         file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) &&
                         file.write(QJsonDocument(state).toJson()) >= 0 && file.commit();
    if (!written)
        log(QStringLiteral("cannot write the state file %1: %2").arg(m_statePath, file.errorString()));
    return written;
}
