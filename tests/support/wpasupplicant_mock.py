'''wpa_supplicant's D-Bus interface (fi.w1.wpa_supplicant1), as a python-dbusmock template.

The objects, property types, methods, errors and signals are those of wpa_supplicant 2.10's
documented D-Bus API: the root object with Interfaces, CreateInterface and GetInterface; an
Interface object per network interface, with its BSS and Network objects beneath it.

What the daemon does, as the stand-in does it:
- Scan(a{sv}) starts a scan and answers at once; ScanDone(b) ends it. A scan asked for while one
  runs is refused with Interface.ScanError ("Scan request rejected"). While no network is joined,
  State reads "scanning" during a scan.
- AddNetwork takes a string as text and quotes it itself (key_mgmt and the other keywords
  excepted), and bytes as hex: an SSID, or a raw 32-byte key. A pass phrase must be 8 to 63
  characters; anything else is InvalidArgs. A network's Properties never give its keys back.
- SelectNetwork disables every other network and joins this one, through the states a real join
  goes through, one step at a time on the daemon's own clock, each step told in PropertiesChanged:
  authenticating, associating, associated, then for WPA the key handshake (4way_handshake,
  group_handshake) and completed.
- A wrong WPA3 (SAE) key fails in authentication: the access point turns the SAE confirm down
  (AuthStatusCode 1), the daemon goes back to disconnected and scanning and tries again, four
  times, then disables the network for a while; there is no key handshake and no DisconnectReason.
- A wrong WPA2 key fails in the key handshake: the access point disconnects (DisconnectReason 15,
  four-way handshake time-out), wpa_supplicant logs "4-Way Handshake failed - pre-shared key may
  be incorrect", disables the network for a while (WRONG_KEY) and goes back to scanning, with no
  network current, so that Disconnect answers NotConnected. 2.10 has no PskMismatch signal.
- An access point that does not answer makes every attempt end in authenticating, back to
  disconnected and scanning, again and again.
- Disconnect ends the join or the connection (DisconnectReason -3, locally generated
  deauthentication), or answers NotConnected when there is no current network; either way the
  daemon then stays off until SelectNetwork, Reconnect or Reassociate.
- A network enabled (Enabled set true) while the daemon is on none and not told to stay off is
  joined; one disabled while it is being joined or used is left.

Mock methods on the root object set up the air: AddInterface (one the daemon manages from its
start), AddAccessPoint (a BSS the last scan found, with the key it takes and how it behaves),
RemoveAccessPoint, SetScanBehaviour and SetUpdateConfig.
'''

import hashlib

import dbus
import dbusmock
from dbusmock import MOCK_IFACE
from gi.repository import GLib

BUS_NAME = 'fi.w1.wpa_supplicant1'
MAIN_OBJ = '/fi/w1/wpa_supplicant1'
MAIN_IFACE = 'fi.w1.wpa_supplicant1'
SYSTEM_BUS = True

INTERFACE_IFACE = MAIN_IFACE + '.Interface'
BSS_IFACE = MAIN_IFACE + '.BSS'
NETWORK_IFACE = MAIN_IFACE + '.Network'
NO_OBJECT = dbus.ObjectPath('/')

# wpa_supplicant's own step times are tens of milliseconds; these keep the joins quick but
# spread over several signals, as the daemon's are.
STEP_MS = 40
SCAN_MS = 150

# The options AddNetwork takes as they are, unquoted (wpa_supplicant's dont_quote list).
UNQUOTED = {'key_mgmt', 'proto', 'pairwise', 'auth_alg', 'group', 'eap', 'bssid', 'scan_freq',
            'freq_list', 'scan_ssid', 'bssid_hint', 'bssid_ignore', 'bssid_accept', 'group_mgmt',
            'mode', 'ieee80211w', 'wep_tx_keyidx', 'priority', 'frequency', 'disabled'}
KEYS = {'psk', 'wep_key0', 'wep_key1', 'wep_key2', 'wep_key3', 'password', 'sae_password'}
KNOWN = UNQUOTED | KEYS | {'ssid'}
KEY_MANAGEMENTS = {'NONE', 'WPA-PSK', 'WPA-EAP', 'SAE', 'OWE', 'IEEE8021X', 'FT-PSK', 'WPA-PSK-SHA256'}

LOCALLY_GENERATED_DEAUTH = -3  # WLAN_REASON_DEAUTH_LEAVING, sent by us
FOUR_WAY_HANDSHAKE_TIMEOUT = 15
UNSPECIFIED_FAILURE = 1  # an IEEE 802.11 status code


def _error(name, text):
    return dbus.exceptions.DBusException(text, name=MAIN_IFACE + '.' + name)


def load(mock, parameters):
    mock.AddProperties(MAIN_IFACE, {
        'Interfaces': dbus.Array([], signature='o'),
        'DebugLevel': 'info',
        'DebugTimestamp': False,
        'DebugShowKeys': False,
        'EapMethods': dbus.Array(['MD5', 'TLS', 'PEAP', 'TTLS'], signature='s'),
        'Capabilities': dbus.Array(['ap', 'ibss-rsn', 'sae', 'mesh'], signature='s'),
        'WFDIEs': dbus.ByteArray(b''),
    })
    mock.AddMethods(MAIN_IFACE, [
        ('CreateInterface', 'a{sv}', 'o', 'ret = self.create_interface(self, args[0])'),
        ('RemoveInterface', 'o', '', 'self.remove_interface(self, args[0])'),
        ('GetInterface', 's', 'o', 'ret = self.get_interface(self, args[0])'),
    ])
    mock.create_interface = _create_interface
    mock.remove_interface = _remove_interface
    mock.get_interface = _get_interface
    # Interfaces the kernel has, which CreateInterface can take.
    mock.kernel_interfaces = set(parameters.get('kernel_interfaces', ['wlan0', 'wlan1']))
    mock.update_config = False
    mock.interface_count = 0


def _interfaces(root):
    return list(root.Get(MAIN_IFACE, 'Interfaces'))


def _get_interface(root, name):
    for path in _interfaces(root):
        if dbusmock.get_object(path).Get(INTERFACE_IFACE, 'Ifname') == name:
            return path
    raise _error('InterfaceUnknown', 'wpa_supplicant knows nothing about this interface.')


def _create_interface(root, arguments):
    name = str(arguments.get('Ifname', ''))
    if not name:
        raise _error('InvalidArgs', 'Did not receive correct message arguments.')
    if any(dbusmock.get_object(path).Get(INTERFACE_IFACE, 'Ifname') == name for path in _interfaces(root)):
        raise _error('InterfaceExists', 'wpa_supplicant already controls this interface.')
    if name not in root.kernel_interfaces:
        raise _error('UnknownError', "wpa_supplicant couldn't grab this interface.")
    return _add_interface(root, name)


def _remove_interface(root, path):
    if path not in _interfaces(root):
        raise _error('InterfaceUnknown', 'wpa_supplicant knows nothing about this interface.')
    _update(root, MAIN_IFACE, {
        'Interfaces': dbus.Array([p for p in _interfaces(root) if p != path], signature='o')})
    root.EmitSignal(MAIN_IFACE, 'InterfaceRemoved', 'o', [path])
    root.RemoveObject(path)


def _add_interface(root, name):
    path = dbus.ObjectPath(f'{MAIN_OBJ}/Interfaces/{root.interface_count}')
    root.interface_count += 1
    root.AddObject(path, INTERFACE_IFACE, {
        'State': 'disconnected',
        'Scanning': False,
        'ApScan': dbus.UInt32(1),
        'BSSExpireAge': dbus.UInt32(180),
        'BSSExpireCount': dbus.UInt32(2),
        'Country': '',
        'Ifname': name,
        'Driver': 'nl80211',
        'BridgeIfname': '',
        'ConfigFile': '',
        'CurrentBSS': NO_OBJECT,
        'CurrentNetwork': NO_OBJECT,
        'CurrentAuthMode': '',
        'Blobs': dbus.Dictionary({}, signature='say'),
        'BSSs': dbus.Array([], signature='o'),
        'Networks': dbus.Array([], signature='o'),
        'FastReauth': True,
        'ScanInterval': dbus.Int32(5),
        'PKCS11EnginePath': '',
        'PKCS11ModulePath': '',
        'DisconnectReason': dbus.Int32(0),
        'AuthStatusCode': dbus.Int32(0),
        'AssocStatusCode': dbus.Int32(0),
        'Capabilities': dbus.Dictionary({
            'KeyMgmt': dbus.Array(['none', 'wpa-psk', 'wpa-eap', 'sae', 'owe'], signature='s'),
            'Scan': dbus.Array(['active', 'passive', 'ssid'], signature='s'),
            'Modes': dbus.Array(['infrastructure', 'ad-hoc', 'ap'], signature='s'),
        }, signature='sv'),
    }, [
        ('Scan', 'a{sv}', '', 'self.scan(self, args[0])'),
        ('Disconnect', '', '', 'self.disconnect(self)'),
        ('AddNetwork', 'a{sv}', 'o', 'ret = self.add_network(self, args[0])'),
        ('RemoveNetwork', 'o', '', 'self.remove_network(self, args[0])'),
        ('RemoveAllNetworks', '', '', 'self.remove_all_networks(self)'),
        ('SelectNetwork', 'o', '', 'self.select_network(self, args[0])'),
        ('Reconnect', '', '', 'self.reconnect(self)'),
        ('Reassociate', '', '', 'self.reconnect(self)'),
        ('SaveConfig', '', '', 'self.save_config(self)'),
    ])
    interface = dbusmock.get_object(path)
    interface.scan = _scan
    interface.disconnect = _disconnect
    interface.add_network = _add_network
    interface.remove_network = _remove_network
    interface.remove_all_networks = _remove_all_networks
    interface.select_network = _select_network
    interface.reconnect = _reconnect
    interface.save_config = _save_config
    interface.networks = {}  # path: the settings as wpa_supplicant keeps them (keys included)
    interface.access_points = {}  # BSS path: what the access point takes and does
    interface.network_count = 0
    interface.bss_count = 0
    interface.generation = 0  # a join or scan under way ends when this moves on
    interface.scan_behaviour = 'normal'
    interface.root = root
    _update(root, MAIN_IFACE, {'Interfaces': dbus.Array(_interfaces(root) + [path], signature='o')})
    root.EmitSignal(MAIN_IFACE, 'InterfaceAdded', 'oa{sv}', [path, dbus.Dictionary({}, signature='sv')])
    return path


def _update(mock_object, interface_name, changes):
    # dbusmock's UpdateProperties cannot send an object path in its PropertiesChanged.
    mock_object.props[interface_name].update(changes)
    mock_object.EmitSignal(dbus.PROPERTIES_IFACE, 'PropertiesChanged', 'sa{sv}as', [
        interface_name, dbus.Dictionary(changes, signature='sv'), dbus.Array([], signature='s')])


def _set(interface, **changes):
    # One PropertiesChanged on the standard interface, and the deprecated one of its own, as
    # wpa_supplicant sends both.
    _update(interface, INTERFACE_IFACE, changes)
    interface.EmitSignal(INTERFACE_IFACE, 'PropertiesChanged', 'a{sv}', [dbus.Dictionary(changes, signature='sv')])


def _get(interface, name):
    return interface.Get(INTERFACE_IFACE, name)


def _later(milliseconds, step):
    GLib.timeout_add(milliseconds, lambda: step() and False)


# Scanning

def _scan(interface, arguments):
    kind = str(arguments.get('Type', ''))
    if kind not in ('active', 'passive'):
        raise _error('InvalidArgs', 'Wrong Type value type. String required')
    if _get(interface, 'State') == 'interface_disabled' or _get(interface, 'Scanning'):
        raise dbus.exceptions.DBusException('Scan request rejected', name=INTERFACE_IFACE + '.ScanError')
    _start_scan(interface)
    if interface.scan_behaviour != 'hang':
        _later(SCAN_MS, lambda: _end_scan(interface))


def _idle(interface):
    return _get(interface, 'CurrentNetwork') == NO_OBJECT


def _start_scan(interface):
    changes = {'Scanning': dbus.Boolean(True)}
    if _idle(interface) and _get(interface, 'State') in ('disconnected', 'inactive'):
        changes['State'] = 'scanning'
    _set(interface, **changes)


def _end_scan(interface):
    changes = {'Scanning': dbus.Boolean(False)}
    if _get(interface, 'State') == 'scanning' and not getattr(interface, 'joining', False):
        changes['State'] = 'disconnected' if _idle(interface) else 'completed'
    _set(interface, **changes)
    interface.EmitSignal(INTERFACE_IFACE, 'ScanDone', 'b', [True])


# The air

def _bss_paths(interface):
    return list(_get(interface, 'BSSs'))


def _add_access_point(interface, bssid, ssid, frequency, signal, mode, privacy, wpa, rsn, key, behaviour):
    hidden = behaviour.startswith('hidden')

    def security(methods):
        if not methods:
            return dbus.Dictionary({'KeyMgmt': dbus.Array([], signature='s'),
                                    'Pairwise': dbus.Array([], signature='s'), 'Group': ''}, signature='sv')
        return dbus.Dictionary({'KeyMgmt': dbus.Array(methods, signature='s'),
                                'Pairwise': dbus.Array(['ccmp'], signature='s'), 'Group': 'ccmp'},
                               signature='sv')
    properties = {
        'BSSID': dbus.ByteArray(bytes.fromhex(bssid.replace(':', ''))),
        'SSID': dbus.ByteArray(b'' if hidden else bytes(ssid)),
        'WPA': security(list(wpa)),
        'RSN': security(list(rsn)),
        'WPS': dbus.Dictionary({'Type': ''}, signature='sv'),
        'IEs': dbus.ByteArray(b''),
        'Privacy': dbus.Boolean(privacy),
        'Mode': mode,
        'Frequency': dbus.UInt16(frequency),
        'Rates': dbus.Array([dbus.UInt32(54000000)], signature='u'),
        'Signal': dbus.Int16(signal),
        'Age': dbus.UInt32(1),
    }
    path = _add_bss(interface, properties)
    interface.access_points[path] = {'ssid': bytes(ssid), 'key': str(key), 'behaviour': str(behaviour),
                                     'wpa': bool(wpa) or bool(rsn), 'privacy': bool(privacy),
                                     'owe': list(rsn) == ['owe'], 'sae': 'sae' in list(rsn),
                                     'enterprise': 'wpa-eap' in list(wpa) + list(rsn)}
    return path


def _add_bss(interface, properties):
    path = dbus.ObjectPath(f'{interface.__dbus_object_path__}/BSSs/{interface.bss_count}')
    interface.bss_count += 1
    interface.AddObject(path, BSS_IFACE, properties, [])
    _update(interface, INTERFACE_IFACE, {'BSSs': dbus.Array(_bss_paths(interface) + [path], signature='o')})
    interface.EmitSignal(INTERFACE_IFACE, 'BSSAdded', 'oa{sv}', [path, dbus.Dictionary(properties, signature='sv')])
    return path


def _answer_probe(interface, path):
    '''A hidden access point answers a probe request that carries its name (a block's scan_ssid=1)
    with that name, and the kernel lists the answer as a BSS of its own beside the nameless one of
    the beacons: same BSSID, the SSID filled in.'''
    access_point = interface.access_points[path]
    if 'answer' not in access_point:
        properties = dict(dbusmock.get_object(path).GetAll(BSS_IFACE, dbus_interface=dbus.PROPERTIES_IFACE))
        properties['SSID'] = dbus.ByteArray(access_point['ssid'])
        access_point['answer'] = _add_bss(interface, properties)
    return access_point['answer']


def _remove_bss(interface, path):
    _update(interface, INTERFACE_IFACE, {
        'BSSs': dbus.Array([p for p in _bss_paths(interface) if p != path], signature='o')})
    interface.EmitSignal(INTERFACE_IFACE, 'BSSRemoved', 'o', [path])
    interface.RemoveObject(path)


def _remove_access_point(interface, path):
    access_point = interface.access_points.pop(path, {})
    for bss in [path, access_point.get('answer')]:
        if bss is not None:
            _remove_bss(interface, bss)


# Network blocks

def _text(value):
    if isinstance(value, dbus.Array) and getattr(value, 'signature', None) == 'y' or isinstance(value, (dbus.ByteArray, bytes)):
        return bytes(bytearray(value)).hex()
    if isinstance(value, dbus.String):
        return str(value)
    if isinstance(value, (dbus.Int32, dbus.UInt32, dbus.Int16, dbus.UInt16, dbus.Byte, dbus.Int64, dbus.UInt64)):
        return str(int(value))
    raise _error('InvalidArgs', 'invalid message format')


def _valid(name, value):
    quoted = value.startswith('"') and value.endswith('"') and len(value) >= 2
    inner = value[1:-1] if quoted else value
    hex_digits = all(c in '0123456789abcdefABCDEF' for c in value)
    if name == 'ssid':
        return (1 <= len(inner.encode()) <= 32) if quoted else (hex_digits and 2 <= len(value) <= 64 and len(value) % 2 == 0)
    if name == 'psk':
        return (8 <= len(inner.encode()) <= 63) if quoted else (hex_digits and len(value) == 64)
    if name.startswith('wep_key'):
        return len(inner) in (5, 13, 16) if quoted else (hex_digits and len(value) in (10, 26, 32))
    if name == 'key_mgmt':
        return all(word in KEY_MANAGEMENTS for word in value.split())
    return True


def _settings(arguments):
    settings = {}
    for name, value in arguments.items():
        name = str(name)
        if name not in KNOWN:
            raise _error('InvalidArgs', 'invalid message format')
        text = _text(value)
        if isinstance(value, dbus.String) and name not in UNQUOTED:
            text = f'"{text}"'
        if not _valid(name, text):
            raise _error('InvalidArgs', 'invalid message format')
        settings[name] = text
    return settings


def _network_properties(settings):
    # As wpa_config_get_all(ssid, 0) gives them: every option set, keys left out.
    visible = {'key_mgmt': 'WPA-PSK WPA-EAP', 'scan_ssid': '0', 'mode': '0', 'disabled': '0'}
    visible.update({name: value for name, value in settings.items() if name not in KEYS})
    return dbus.Dictionary({name: dbus.String(value) for name, value in visible.items()}, signature='sv')


def _add_network(interface, arguments):
    settings = _settings(arguments)
    path = dbus.ObjectPath(f'{interface.__dbus_object_path__}/Networks/{interface.network_count}')
    interface.network_count += 1
    interface.AddObject(path, NETWORK_IFACE, {
        'Properties': _network_properties(settings),
        'Enabled': dbus.Boolean(False),
    }, [])
    interface.networks[path] = settings
    _update(interface, INTERFACE_IFACE, {
        'Networks': dbus.Array(list(_get(interface, 'Networks')) + [path], signature='o')})
    interface.EmitSignal(INTERFACE_IFACE, 'NetworkAdded', 'oa{sv}',
                         [path, _network_properties(settings)])
    return path


def _known_network(interface, path):
    if path not in interface.networks:
        raise _error('NetworkUnknown', 'There is no such a network in this interface.')


def _remove_network(interface, path):
    _known_network(interface, path)
    if path in (_get(interface, 'CurrentNetwork'), getattr(interface, 'joining', None)):
        _leave(interface)
    del interface.networks[path]
    _update(interface, INTERFACE_IFACE, {
        'Networks': dbus.Array([p for p in _get(interface, 'Networks') if p != path], signature='o')})
    interface.EmitSignal(INTERFACE_IFACE, 'NetworkRemoved', 'o', [path])
    interface.RemoveObject(path)


def _remove_all_networks(interface):
    for path in list(interface.networks):
        _remove_network(interface, path)


def _save_config(interface):
    if not interface.root.update_config:
        raise _error('UnknownError', 'Not allowed to update configuration (update_config=0)')
    interface.saved = {path: dict(settings) for path, settings in interface.networks.items()}


# Joins

def _ssid_of(settings):
    value = settings.get('ssid', '')
    return value[1:-1].encode() if value.startswith('"') else bytes.fromhex(value)


def _access_point_for(interface, settings):
    ssid = _ssid_of(settings)
    for path, access_point in interface.access_points.items():
        hidden = access_point['behaviour'].startswith('hidden')
        if access_point['ssid'] == ssid and (not hidden or settings.get('scan_ssid') == '1'):
            return path, access_point
    return None, None


def _key_fits(settings, access_point):
    # Opportunistic encryption derives its key in the exchange itself.
    if access_point['owe']:
        return settings.get('key_mgmt') == 'OWE'
    # 802.1X: the block holds the method and the user's credentials, taken as right here.
    if access_point['enterprise']:
        return 'eap' in settings
    if access_point['wpa']:
        psk = settings.get('psk', '')
        if psk.startswith('"'):
            return psk[1:-1] == access_point['key']
        raw = hashlib.pbkdf2_hmac('sha1', access_point['key'].encode(), access_point['ssid'], 4096, 32)
        return psk == raw.hex()
    # WEP with open system authentication associates whatever the key; the frames then fail.
    return True


def _uses_sae(settings, access_point):
    # wpa_supplicant takes SAE over a pre-shared key wherever both the block and the access point have it.
    return access_point['sae'] and 'SAE' in settings.get('key_mgmt', '').split()


def _leave(interface):
    interface.generation += 1
    interface.joining = None
    was_connected = not _idle(interface)
    changes = {'State': 'disconnected', 'CurrentBSS': NO_OBJECT, 'CurrentNetwork': NO_OBJECT}
    if was_connected:
        changes['DisconnectReason'] = dbus.Int32(LOCALLY_GENERATED_DEAUTH)
    _set(interface, **changes)


def _steps(interface, steps):
    generation = interface.generation

    def run(index):
        if interface.generation != generation or index >= len(steps):
            return
        steps[index]()
        _later(STEP_MS, lambda: run(index + 1))
    _later(STEP_MS, lambda: run(0))


def _select_network(interface, path):
    _known_network(interface, path)
    for other in interface.networks:
        _update(dbusmock.get_object(other), NETWORK_IFACE, {'Enabled': dbus.Boolean(other == path)})
    if not _idle(interface) or getattr(interface, 'joining', None):
        _leave(interface)
    interface.generation += 1
    interface.joining = path
    interface.disconnected = False
    interface.EmitSignal(INTERFACE_IFACE, 'NetworkSelected', 'o', [path])
    _join(interface, path)


def _reconnect(interface):
    interface.disconnected = False
    if getattr(interface, 'joining', None) is None and not _idle(interface):
        return
    current = next((p for p in interface.networks if dbusmock.get_object(p).Get(NETWORK_IFACE, 'Enabled')), None)
    if current is not None:
        interface.generation += 1
        interface.joining = current
        _join(interface, current)


def _join(interface, path):
    settings = interface.networks[path]
    found, access_point = _access_point_for(interface, settings)
    state = lambda name, **more: (lambda: _set(interface, State=name, **more))
    if access_point is None:
        # Nothing of that name in the air: the daemon scans on and on, each scan ending with no
        # network to try ("CTRL-EVENT-NETWORK-NOT-FOUND", which D-Bus does not carry).
        def scan_ended():
            _set(interface, State='disconnected', Scanning=dbus.Boolean(False))
            interface.EmitSignal(INTERFACE_IFACE, 'ScanDone', 'b', [True])
        _steps(interface, [state('scanning', Scanning=dbus.Boolean(True)), scan_ended] * 6)
        return
    # A hidden one is joined through the answer to the probe request with its name.
    bss = _answer_probe(interface, found) if access_point['behaviour'].startswith('hidden') else found
    attempt = [state('scanning'), state('authenticating', CurrentBSS=bss)]
    behaviour = access_point['behaviour']
    if behaviour.endswith('silent'):
        failed = state('disconnected', CurrentBSS=NO_OBJECT)
        _steps(interface, (attempt + [failed]) * 5 + [state('scanning')])
        return
    if behaviour.endswith('stalling'):
        # Answers authentication, then keeps the association waiting: a join that lasts.
        _steps(interface, attempt + [state('associating', CurrentNetwork=path)])
        return
    if behaviour.endswith('vanishing'):
        _steps(interface, attempt + [lambda: _remove_access_point(interface, found),
                                     state('disconnected', CurrentBSS=NO_OBJECT), state('scanning')])
        return
    if _uses_sae(settings, access_point) and not _key_fits(settings, access_point):
        # SAE proves the key in authentication itself: the access point answers the commit, then
        # turns the confirm down ("CTRL-EVENT-AUTH-REJECT ... auth_type=3 auth_transaction=2
        # status_code=1"), with no association and no key handshake. After four such attempts the
        # daemon disables the network for a while (CTRL-EVENT-SSID-TEMP-DISABLED reason=CONN_FAILED).
        rejected = [state('authenticating', CurrentBSS=bss),
                    lambda: _set(interface, AuthStatusCode=dbus.Int32(0)),
                    lambda: _set(interface, AuthStatusCode=dbus.Int32(UNSPECIFIED_FAILURE)),
                    state('disconnected', CurrentBSS=NO_OBJECT), state('scanning')]
        _steps(interface, [state('scanning')] + rejected * 4)
        return
    associated = attempt + [state('associating', CurrentNetwork=path), state('associated')]
    if access_point['wpa'] and not _key_fits(settings, access_point):
        def wrong_key():
            # "WPA: 4-Way Handshake failed - pre-shared key may be incorrect"; CTRL-EVENT-SSID-TEMP-DISABLED
            # reason=WRONG_KEY: the network is left enabled but not tried for a while.
            interface.joining = None
            _set(interface, State='disconnected', DisconnectReason=dbus.Int32(FOUR_WAY_HANDSHAKE_TIMEOUT),
                 CurrentBSS=NO_OBJECT, CurrentNetwork=NO_OBJECT)
        _steps(interface, associated + [state('4way_handshake'), wrong_key, state('scanning')])
        return
    handshake = [state('4way_handshake'), state('group_handshake')] if access_point['wpa'] else []

    def completed():
        interface.joining = None
        _set(interface, State='completed', DisconnectReason=dbus.Int32(0))
    _steps(interface, associated + handshake + [completed])


def _disconnect(interface):
    interface.disconnected = True
    if _idle(interface) and getattr(interface, 'joining', None) is None:
        raise _error('NotConnected', 'This interface is not connected')
    _leave(interface)


def _network_enabled(network, enabled):
    interface = dbusmock.get_object(network.__dbus_object_path__.rsplit('/Networks/', 1)[0])
    path = network.__dbus_object_path__
    busy = getattr(interface, 'joining', None) is not None or not _idle(interface)
    if enabled and not busy and not getattr(interface, 'disconnected', False):
        interface.generation += 1
        interface.joining = path
        _join(interface, path)
    elif not enabled and path in (getattr(interface, 'joining', None), _get(interface, 'CurrentNetwork')):
        _leave(interface)


_stock_set = dbusmock.mockobject.DBusMockObject.Set


@dbus.service.method(dbus.PROPERTIES_IFACE, in_signature='ssv', out_signature='')
def _set_with_effects(self, interface_name, property_name, value, *_, **__):
    _stock_set(self, interface_name, property_name, value)
    if interface_name == NETWORK_IFACE and property_name == 'Enabled':
        _network_enabled(self, bool(value))


# A network's Enabled does what the daemon does when it is set, whoever sets it.
dbusmock.mockobject.DBusMockObject.Set = _set_with_effects


# The mock's own methods

@dbus.service.method(MOCK_IFACE, in_signature='s', out_signature='o')
def AddInterface(self, name):
    '''An interface the daemon manages from its start (its -i option or configuration).'''
    return _add_interface(self, name)


@dbus.service.method(MOCK_IFACE, in_signature='osayqnsbasasss', out_signature='o')
def AddAccessPoint(self, interface_path, bssid, ssid, frequency, signal, mode, privacy, wpa, rsn, key, behaviour):
    '''A BSS in the air that the last scan found.

    wpa, rsn: the key managements of its WPA and RSN elements ("wpa-psk", "sae", "wpa-eap"...);
    key: the pass phrase it takes; behaviour: "" for an ordinary one, "silent" for one that never
    answers, "stalling" for one that answers authentication and then keeps the association
    waiting, "vanishing" for one that goes out of range as it is joined, each with "hidden-" in
    front for one that does not broadcast its SSID.
    '''
    return _add_access_point(dbusmock.get_object(interface_path), bssid, ssid, frequency, signal, mode,
                             privacy, wpa, rsn, key, behaviour)


@dbus.service.method(MOCK_IFACE, in_signature='oo', out_signature='')
def RemoveAccessPoint(self, interface_path, path):
    _remove_access_point(dbusmock.get_object(interface_path), path)


@dbus.service.method(MOCK_IFACE, in_signature='os', out_signature='')
def SetScanBehaviour(self, interface_path, behaviour):
    '''"normal"; "busy", a scan of the daemon's own under way that ends soon; "hang", scans
    that never end; "disabled", the interface disabled (rfkill, or down).'''
    interface = dbusmock.get_object(interface_path)
    interface.scan_behaviour = behaviour
    if behaviour == 'busy':
        _start_scan(interface)
        _later(SCAN_MS * 3, lambda: _end_scan(interface))
    elif behaviour == 'disabled':
        _set(interface, State='interface_disabled')


@dbus.service.method(MOCK_IFACE, in_signature='b', out_signature='')
def SetUpdateConfig(self, allowed):
    '''Whether the configuration has update_config=1, which lets SaveConfig write it.'''
    self.update_config = bool(allowed)


@dbus.service.method(MOCK_IFACE, in_signature='o', out_signature='a{ss}')
def GetNetworkSettings(self, network_path):
    '''A block as wpa_supplicant keeps it, keys and all, for a test to look into.'''
    interface = dbusmock.get_object(network_path.rsplit('/Networks/', 1)[0])
    return interface.networks[network_path]


@dbus.service.method(MOCK_IFACE, in_signature='o', out_signature='aa{ss}')
def GetSavedNetworks(self, interface_path):
    '''The blocks the last SaveConfig wrote to the configuration file.'''
    return list(getattr(dbusmock.get_object(interface_path), 'saved', {}).values())
