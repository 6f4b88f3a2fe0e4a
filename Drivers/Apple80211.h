#pragma once

/*
 * The contract between Zorvi and a wireless driver plugin.
 *
 * A plugin is a shared object that exports these five functions with C linkage. Zorvi loads it
 * by path for every scan or join, in a helper process of its own, and unloads it afterwards, so
 * a plugin keeps nothing in memory from one operation to the next.
 *
 * A network crosses the boundary as the UTF-8 JSON text of an object whose keys are the driver
 * keys: "BSSID" (string), "RSSI", "CHANNEL", "NOISE", "AP_MODE" (integers; AP_MODE 1 is
 * ad-hoc), "SSID_STR" (string), "SSID" (any), "WEP" (boolean), "WPA_IE", "RSN_IE" (any). Every
 * key but BSSID may be missing, and Zorvi leaves out a network without it; keys a plugin adds are
 * passed through untouched. A plugin that knows them may add "FREQUENCY" (the primary channel's, in
 * MHz; it tells a 6 GHz channel from a 2.4 GHz one of the same number) and "CHANNEL_WIDTH" (MHz:
 * 20, 40, 80, 160 or 320); without them a network takes one 20 MHz channel, in the 2.4 GHz band for
 * channels 1 to 14 and the 5 GHz band for the others. A list may hold at most 16 MiB of JSON.
 *
 * The status results of Open, BindToInterface, Scan and Close are not examined by Zorvi.
 */

#ifdef __cplusplus
/*
 * What a join answers: Apple80211Associate's codes, and Zorvi's own: NotInScan for a network of
 * that name missing from the fresh scan, NotPermitted when the system does not let this user
 * join networks, NeedsProfile for a network (802.1X) whose sign-in has to be set up beforehand,
 * NotSupported for a network secured in a way the system's wireless service cannot join at all (WEP
 * under iwd). Any other value is a failed join. A plugin in C returns the numbers.
 */
enum class JoinResult : int
{
    Joined = 0,
    Failed = -1,
    NotInRange = -3,
    TimedOut = -6,
    Refused = -26,
    NotInScan = 1000,
    NotPermitted = 1001,
    NeedsProfile = 1002,
    NotSupported = 1003
};

/*
 * What a join that joined did with the pass phrase it was given (ZorviGetPassphraseUse): Tried
 * it, as far as the plugin knows, or NotTried when the system joined with a key it already kept
 * for the network and never asked for the one given, which may then be wrong.
 */
enum class PassphraseUse : int
{
    Tried = 0,
    NotTried = 1
};

extern "C" {
#endif

typedef struct Apple80211 *Apple80211Ref;

/* Opens a driver handle into *handle. */
int Apple80211Open(Apple80211Ref *handle);

/* Binds the handle to an interface; Zorvi always passes "en0", and each plugin says what it means. */
int Apple80211BindToInterface(Apple80211Ref handle, const char *interfaceName);

/*
 * Scans. *list receives the JSON text of an array of networks in the driver's own order, or NULL
 * when there is no list. The text belongs to the handle and stays valid until the next call on
 * the handle or its close. parameters is the JSON text of an object of scan parameters ("{}").
 */
int Apple80211Scan(Apple80211Ref handle, const char **list, const char *parameters);

/*
 * Joins the network, given exactly as the scan returned it, with the pass phrase, or NULL for an
 * open network. A network whose name a person typed, while the scan held a hidden one, comes as
 * its name alone ("SSID_STR" and "SSID", no "BSSID"): the plugin looks for it by that name, or
 * answers NotInRange when it cannot. Returns when the attempt is over: 0 when joined, anything else when not
 * (JoinResult above).
 */
int Apple80211Associate(Apple80211Ref handle, const char *network, const char *passphrase);

/* Closes the handle; everything it owned is released. */
int Apple80211Close(Apple80211Ref handle);

/*
 * Optional extensions of ours, looked up after the five and used only when a plugin exports
 * them; a plugin without them works as before.
 */

/*
 * Asks the join under way on the handle to stop as soon as it can. Called from another thread
 * while Apple80211Associate runs there, so it must be safe to call then and return at once; the
 * join may then return any code, which Zorvi drops.
 */
int ZorviCancelAssociate(Apple80211Ref handle);

/*
 * The network the device is joined to now, as the JSON text of a record like those of a scan,
 * into *network, or NULL when it is joined to none. The text belongs to the handle, as a scan's.
 * Returns 0, or anything else when the plugin cannot tell.
 */
int ZorviCopyCurrentNetwork(Apple80211Ref handle, const char **network);

/* Leaves the network the device is joined to; 0 when it is joined to none afterwards. */
int ZorviDisconnect(Apple80211Ref handle);

/*
 * Why the last scan on the handle gave no list, as one line of UTF-8 text naming the cause (the
 * service down, the radio off...), into *text, or NULL when the plugin cannot say. The text
 * belongs to the handle, as a scan's. Returns 0, or anything else when the plugin cannot tell.
 */
int ZorviCopyLastError(Apple80211Ref handle, const char **text);

/*
 * What the last join on the handle, when it joined, did with the pass phrase it was given, as a
 * PassphraseUse number into *use. Returns 0, or anything else when the plugin cannot tell.
 */
int ZorviGetPassphraseUse(Apple80211Ref handle, int *use);

#ifdef __cplusplus
}
#endif
