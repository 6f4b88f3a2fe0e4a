'''NetworkManager as python-dbusmock's template gives it, with joins that can fail or wait.

The stock template makes every activation succeed at once, and a new profile forgets the
settings it was made with. SetJoinOutcome gives the states a device goes through in the next
activations instead, as (state, reason) pairs. NetworkManager removes a failed activation's
active connection, so after an outcome that ends failed or disconnected the path handed back
names no object; an outcome that ends in a middle state (preparing, configuring, asking for
secrets...) is still under way, its active connection activating until something ends it.

Where the stock template falls short of NetworkManager's documented interface: a Wi-Fi device
names its access point in ActiveAccessPoint while it activates or is active, and "/" otherwise;
Device.Disconnect ends the device's activation, or fails with NotActive when it has none; and
DeactivateConnection ends that one active connection, on its own devices alone, or fails with
ConnectionNotActive for a path that is not one.

A Wi-Fi device tells when its last scan ended (LastScan, milliseconds of CLOCK_BOOTTIME), as an
access point tells when a scan last heard it (LastSeen, seconds): NetworkManager goes on listing
an access point for minutes after it has gone.

A device made unmanaged (state 10) says so in Managed. With Wi-Fi turned off, in software
(WirelessEnabled) or by a hardware switch (WirelessHardwareEnabled), every Wi-Fi device is
unavailable (state 20) and knows no access points, as NetworkManager's are.

Profiles are kept as NetworkManager keeps them, in memory and on disk: Update replaces every
setting and saves it, UpdateUnsaved changes the memory alone until Save, and
Settings.ReloadConnections (what a restart of NetworkManager amounts to) puts back what was saved.
An update that carries none of the keys keeps those the profile had, as NetworkManager does.

A hidden access point shows no name; SetHiddenName gives the name it answers to when asked for
it. An activation with the access point "/" finds one by the profile's name: among the names on
the air, and for a profile marked hidden also among the hidden access points, whose name
NetworkManager learns then. With none, a hidden profile's activation fails for want of the SSID
(reason 53); any other is refused as not available on the device.

SetPermissionDenied stands for polkit saying no: activations and profile changes are refused with
PermissionDenied. SetAuthorizationDelay stands for polkit asking the user first: an activation is
answered only after that many seconds.

Keys are kept as their flags say (psk-flags, wep-key-flags): NetworkManager stores a key
system-owned (0) itself, and hands an agent-owned (1) or not-saved (2) one to the user's secret
agent instead. No secret agent ever registers here, so such a key is gone: GetSecrets leaves it
out, and an activation that needs it asks for secrets and fails with no-secrets, before the
outcome set for it is reached, as NetworkManager fails without ever contacting the access point.

The air can hold more than one kind of network at once. SetAccessPointKey gives the key an access
point takes: an activation on it with another key goes through a failed key exchange (need-auth for
the supplicant's disconnect) and, with no agent to ask for a better one, fails for want of secrets.
SetAccessPointOutcome gives the states of every activation on that access point, before the
outcome set for all. Activating a profile on a device that is already on another first ends that
other activation, as NetworkManager does.
'''

import time

import dbus

import dbusmock
from dbusmock import MOCK_IFACE
from dbusmock.templates.networkmanager import *  # noqa: F401,F403 (the template's methods)
from dbusmock.templates import networkmanager as stock

ACTIVE_CONNECTION_PREFIX = '/org/freedesktop/NetworkManager/ActiveConnection/'
GONE_ACTIVE_CONNECTION = ACTIVE_CONNECTION_PREFIX + 'gone'
NO_OBJECT = dbus.ObjectPath('/')

# NMDeviceState: the states of an activation that has neither succeeded nor ended.
UNDER_WAY = range(stock.DeviceState.PREPARE, stock.DeviceState.ACTIVATED)
ENDED = (stock.DeviceState.FAILED, stock.DeviceState.DISCONNECTED)
REASON_USER_REQUESTED = 39  # NM_DEVICE_STATE_REASON_USER_REQUESTED


def _set_active_access_point(device_path, access_point):
    device = dbusmock.get_object(device_path)
    if 'ActiveAccessPoint' in device.props.get(stock.WIRELESS_DEVICE_IFACE, {}):
        device.Set(stock.WIRELESS_DEVICE_IFACE, 'ActiveAccessPoint', dbus.ObjectPath(access_point))


def _pass_through_states(device_path, outcome):
    device = dbusmock.get_object(device_path)
    for state, reason in outcome:
        old_state = device.Get(stock.DEVICE_IFACE, 'State')
        device.Set(stock.DEVICE_IFACE, 'State', dbus.UInt32(state))
        device.Set(stock.DEVICE_IFACE, 'StateReason', (dbus.UInt32(state), dbus.UInt32(reason)))
        if state in ENDED:
            device.Set(stock.DEVICE_IFACE, 'ActiveConnection', NO_OBJECT)
            _set_active_access_point(device_path, NO_OBJECT)
        device.EmitSignal(stock.DEVICE_IFACE, 'StateChanged', 'uuu',
                          [dbus.UInt32(state), old_state, dbus.UInt32(reason)])


def _active_connections(manager):
    return manager.Get(stock.MANAGER_IFACE, 'ActiveConnections')


def _add_activating_connection(manager, connection, device, access_point):
    active_connections = _active_connections(manager)
    number = 0
    while dbus.ObjectPath(ACTIVE_CONNECTION_PREFIX + str(number)) in active_connections:
        number += 1
    path = dbus.ObjectPath(ACTIVE_CONNECTION_PREFIX + str(number))
    profile = dbusmock.get_object(connection).settings['connection']
    manager.AddObject(path, stock.ACTIVE_CONNECTION_IFACE, {
        'Devices': dbus.Array([dbus.ObjectPath(device)], signature='o'),
        'Connection': dbus.ObjectPath(connection),
        'SpecificObject': dbus.ObjectPath(access_point),
        'Id': profile.get('id', ''),
        'Uuid': profile.get('uuid', ''),
        'Type': profile.get('type', ''),
        'State': dbus.UInt32(stock.NMActiveConnectionState.NM_ACTIVE_CONNECTION_STATE_ACTIVATING),
        'Default': False,
        'Default6': False,
        'Vpn': False,
        'Master': NO_OBJECT,
    }, [])
    manager.object_manager_emit_added(path)
    manager.SetProperty(stock.MANAGER_OBJ, stock.MANAGER_IFACE, 'ActiveConnections',
                        dbus.Array(list(active_connections) + [path], signature='o'))
    dbusmock.get_object(device).Set(stock.DEVICE_IFACE, 'ActiveConnection', path)
    return path


def _end_activation(manager, active_connection_path):
    active = dbusmock.get_object(active_connection_path)
    for device_path in active.Get(stock.ACTIVE_CONNECTION_IFACE, 'Devices'):
        _pass_through_states(device_path, [(stock.DeviceState.DEACTIVATING, REASON_USER_REQUESTED),
                                           (stock.DeviceState.DISCONNECTED, REASON_USER_REQUESTED)])
    active.Set(stock.ACTIVE_CONNECTION_IFACE, 'State',
               dbus.UInt32(stock.NMActiveConnectionState.NM_ACTIVE_CONNECTION_STATE_DEACTIVATED))
    remaining = [path for path in _active_connections(manager) if path != active_connection_path]
    manager.SetProperty(stock.MANAGER_OBJ, stock.MANAGER_IFACE, 'ActiveConnections',
                        dbus.Array(remaining, signature='o'))
    manager.object_manager_emit_removed(active_connection_path)
    manager.RemoveObject(active_connection_path)


def _authorise(manager):
    if getattr(manager, 'permission_denied', False):
        raise dbus.exceptions.DBusException('Not authorized to control networking.',
                                            name=stock.MANAGER_IFACE + '.PermissionDenied')
    time.sleep(getattr(manager, 'authorisation_delay', 0))


SSID_NOT_FOUND = [(stock.DeviceState.PREPARE, 0), (stock.DeviceState.CONFIG, 0),
                  (stock.DeviceState.FAILED, 53), (stock.DeviceState.DISCONNECTED, 0)]


def _access_point_by_name(device, wireless):
    ssid = bytes(wireless.get('ssid', b''))
    hidden = bool(wireless.get('hidden', False))
    for path in dbusmock.get_object(device).access_points:
        access_point = dbusmock.get_object(path)
        if bytes(access_point.Get(stock.ACCESS_POINT_IFACE, 'Ssid')) == ssid:
            return path
        if hidden and getattr(access_point, 'hidden_name', None) == ssid:
            access_point.Set(stock.ACCESS_POINT_IFACE, 'Ssid', dbus.ByteArray(ssid))
            return path
    return None


def _activate(self, connection, device, access_point):
    _authorise(self)
    outcome = getattr(self, 'join_outcome', [])
    if access_point == NO_OBJECT:
        wireless = dbusmock.get_object(connection).settings.get('802-11-wireless', {})
        access_point = _access_point_by_name(device, wireless)
        if access_point is None and not wireless.get('hidden', False):
            name = bytes(wireless.get('ssid', b'')).decode('UTF-8', 'replace')
            raise dbus.exceptions.DBusException(
                f"Connection '{name}' is not available on device: no network with SSID '{name}'",
                name=stock.MANAGER_IFACE + '.UnknownConnection')
        if access_point is None:
            access_point, outcome = NO_OBJECT, SSID_NOT_FOUND
    settings = dbusmock.get_object(connection).settings
    if _missing_secret(settings):
        outcome = NO_AGENT_FOR_SECRETS
    elif access_point != NO_OBJECT:
        outcome = _outcome_on_the_air(dbusmock.get_object(access_point), settings, outcome)
    previous = dbusmock.get_object(device).Get(stock.DEVICE_IFACE, 'ActiveConnection')
    if previous in _active_connections(self):
        _end_activation(self, previous)
    if not outcome:
        active = stock.activate_connection(self, connection, device, access_point)
        _set_active_access_point(device, access_point)
        return active
    active = None
    if outcome[-1][0] in UNDER_WAY:
        active = _add_activating_connection(self, connection, device, access_point)
    _set_active_access_point(device, access_point)
    _pass_through_states(device, outcome)
    return active or dbus.ObjectPath(GONE_ACTIVE_CONNECTION)


def _deactivate(self, active_connection_path):
    if active_connection_path not in _active_connections(self):
        raise dbus.exceptions.DBusException('The connection was not active.',
                                            name=stock.MANAGER_IFACE + '.ConnectionNotActive')
    _end_activation(self, active_connection_path)


def _disconnect_device(self):
    manager = dbusmock.get_object(stock.MANAGER_OBJ)
    active_connection_path = self.Get(stock.DEVICE_IFACE, 'ActiveConnection')
    if active_connection_path not in _active_connections(manager):
        raise dbus.exceptions.DBusException('This device is not active',
                                            name=stock.DEVICE_IFACE + '.NotActive')
    _end_activation(manager, active_connection_path)


def _add_and_activate(self, settings, device, access_point):
    _authorise(self)
    # The profile keeps the settings it was given, as NetworkManager's does, with the name
    # NetworkManager would give it.
    settings['connection'].setdefault('id', bytes(settings['802-11-wireless']['ssid']).decode('UTF-8', 'replace'))
    connection = dbus.ObjectPath(SettingsAddConnection(dbusmock.get_object(stock.SETTINGS_OBJ), settings))
    return (connection, _activate(self, connection, device, access_point))


# The keys NetworkManager hands out only through GetSecrets, never through GetSettings.
SECRET_KEYS = {'psk', 'wep-key0', 'wep-key1', 'wep-key2', 'wep-key3', 'leap-password'}
# The flags property of each secret (NMSettingSecretFlags).
SECRET_FLAGS = {'psk': 'psk-flags', 'leap-password': 'leap-password-flags',
                **{f'wep-key{index}': 'wep-key-flags' for index in range(4)}}
SYSTEM_OWNED = 0
# Preparing, configuring, asking for secrets ("No agents were available"), failed: no-secrets.
NO_AGENT_FOR_SECRETS = [(stock.DeviceState.PREPARE, 0), (stock.DeviceState.CONFIG, 0),
                        (stock.DeviceState.NEED_AUTH, 0), (stock.DeviceState.FAILED, 7),
                        (stock.DeviceState.DISCONNECTED, 0)]


WIRELESS_SECURITY = '802-11-wireless-security'
# Configuring, the supplicant gives up on the 4-way handshake and NetworkManager asks for another
# key; with no agent to give one, it fails for want of secrets.
WRONG_KEY = [(stock.DeviceState.PREPARE, 0), (stock.DeviceState.CONFIG, 0),
             (stock.DeviceState.NEED_AUTH, 8), (stock.DeviceState.FAILED, 7),
             (stock.DeviceState.DISCONNECTED, 0)]


def _key_of(settings):
    security = settings.get(WIRELESS_SECURITY, {})
    if str(security.get('key-mgmt', '')) == 'none':
        return str(security.get('wep-key' + str(int(security.get('wep-tx-keyidx', 0))), ''))
    return str(security.get('psk', ''))


def _outcome_on_the_air(access_point, settings, outcome):
    key = getattr(access_point, 'key', None)
    if key is not None and _key_of(settings) != key:
        return WRONG_KEY
    return getattr(access_point, 'outcome', outcome)


def _kept(section, key):
    return key in section and int(section.get(SECRET_FLAGS.get(key, ''), SYSTEM_OWNED)) == SYSTEM_OWNED


def _missing_secret(settings):
    security = settings.get('802-11-wireless-security')
    if security is None:
        return False
    key_management = str(security.get('key-mgmt', ''))
    if key_management in ('wpa-psk', 'sae'):
        return not _kept(security, 'psk')
    if key_management == 'none':
        return not _kept(security, 'wep-key' + str(int(security.get('wep-tx-keyidx', 0))))
    return False


def _settings_without_secrets(self):
    return {name: {key: value for key, value in section.items() if key not in SECRET_KEYS | {'secrets'}}
            for name, section in self.settings.items()}


def _secrets(self, setting):
    if not getattr(dbusmock.get_object(stock.MANAGER_OBJ), 'secrets_readable', True):
        raise dbus.exceptions.DBusException('Not authorized to read secrets',
                                            name='org.freedesktop.NetworkManager.Settings.PermissionDenied')
    section = self.settings.get(setting, {})
    return {setting: {key: value for key, value in section.items() if key in SECRET_KEYS and _kept(section, key)}}



def _copy(settings):
    return {name: dict(section) for name, section in settings.items()}


def _update(self, settings, to_disk):
    if getattr(dbusmock.get_object(stock.MANAGER_OBJ), 'permission_denied', False):
        raise dbus.exceptions.DBusException('Insufficient privileges.',
                                            name=stock.SETTINGS_IFACE + '.PermissionDenied')
    new = _copy(settings)
    security = new.get(WIRELESS_SECURITY)
    if security is not None and not SECRET_KEYS & security.keys():
        security.update({key: value for key, value in self.settings.get(WIRELESS_SECURITY, {}).items()
                         if key in SECRET_KEYS})
    self.settings = new
    if to_disk:
        self.disk = _copy(new)
    self.Set(stock.CSETTINGS_IFACE, 'Unsaved', not to_disk)
    self.EmitSignal(stock.CSETTINGS_IFACE, 'Updated', '', [])


def _save(self):
    self.disk = _copy(self.settings)
    self.Set(stock.CSETTINGS_IFACE, 'Unsaved', False)


@dbus.service.method(stock.SETTINGS_IFACE, in_signature='a{sa{sv}}', out_signature='o')
def SettingsAddConnection(self, settings):
    path = stock.SettingsAddConnection(self, settings)
    profile = dbusmock.get_object(path)
    profile.disk = _copy(profile.settings)
    profile.update = _update
    profile.save = _save
    profile.AddMethods(stock.CSETTINGS_IFACE, [
        ('Update', 'a{sa{sv}}', '', 'self.update(self, args[0], True)'),
        ('UpdateUnsaved', 'a{sa{sv}}', '', 'self.update(self, args[0], False)'),
        ('Save', '', '', 'self.save(self)'),
    ])
    return path


def _reload_connections(self):
    for path in self.Get(stock.SETTINGS_IFACE, 'Connections'):
        profile = dbusmock.get_object(path)
        profile.settings = _copy(profile.disk)
        profile.Set(stock.CSETTINGS_IFACE, 'Unsaved', False)
    return True


def load(mock, parameters):
    # Profiles answer as NetworkManager's do: settings without their secrets, secrets apart.
    stock.ConnectionGetSettings = _settings_without_secrets
    stock.ConnectionGetSecrets = _secrets
    stock.load(mock, parameters)
    manager = dbusmock.get_object(stock.MANAGER_OBJ)
    manager.activate_connection = _activate
    manager.add_and_activate_connection = _add_and_activate
    manager.deactivate_connection = _deactivate
    settings = dbusmock.get_object(stock.SETTINGS_OBJ)
    settings.reload_connections = _reload_connections
    settings.AddMethod(stock.SETTINGS_IFACE, 'ReloadConnections', '', 'b', 'ret = self.reload_connections(self)')


@dbus.service.method(MOCK_IFACE, in_signature='ssi', out_signature='s')
def AddWiFiDevice(self, device_name, iface_name, state):
    path = stock.AddWiFiDevice(self, device_name, iface_name, state)
    device = dbusmock.get_object(path)
    device.AddProperty(stock.WIRELESS_DEVICE_IFACE, 'ActiveAccessPoint', NO_OBJECT)
    # Scanned a second after boot, when the template's access points were last seen (LastSeen 1).
    device.AddProperty(stock.WIRELESS_DEVICE_IFACE, 'LastScan', dbus.Int64(1000))
    device.AddMethod(stock.DEVICE_IFACE, 'Disconnect', '', '', 'self.disconnect_device(self)')
    device.disconnect_device = _disconnect_device
    device.Set(stock.DEVICE_IFACE, 'Managed', state != stock.DeviceState.UNMANAGED)
    return path


def _wifi_devices(manager):
    return [path for path in manager.Get(stock.MANAGER_IFACE, 'Devices')
            if dbusmock.get_object(path).Get(stock.DEVICE_IFACE, 'DeviceType') == 2]


def _set_device_state(device_path, state):
    device = dbusmock.get_object(device_path)
    old_state = device.Get(stock.DEVICE_IFACE, 'State')
    device.Set(stock.DEVICE_IFACE, 'State', dbus.UInt32(state))
    device.Set(stock.DEVICE_IFACE, 'StateReason', (dbus.UInt32(state), dbus.UInt32(0)))
    device.EmitSignal(stock.DEVICE_IFACE, 'StateChanged', 'uuu', [dbus.UInt32(state), old_state, dbus.UInt32(0)])


@dbus.service.method(MOCK_IFACE, in_signature='bb', out_signature='')
def SetWirelessEnabled(self, software, hardware):
    manager = dbusmock.get_object(stock.MANAGER_OBJ)
    manager.Set(stock.MANAGER_IFACE, 'WirelessEnabled', bool(software))
    manager.Set(stock.MANAGER_IFACE, 'WirelessHardwareEnabled', bool(hardware))
    on = software and hardware
    for path in _wifi_devices(manager):
        if not on:
            for access_point in list(dbusmock.get_object(path).access_points):
                stock.RemoveAccessPoint(self, path, access_point)
        _set_device_state(path, stock.DeviceState.DISCONNECTED if on else stock.DeviceState.UNAVAILABLE)


@dbus.service.method(MOCK_IFACE, in_signature='sb', out_signature='')
def SetDeviceManaged(_self, device_path, managed):
    dbusmock.get_object(device_path).Set(stock.DEVICE_IFACE, 'Managed', bool(managed))
    _set_device_state(device_path, stock.DeviceState.DISCONNECTED if managed else stock.DeviceState.UNMANAGED)


@dbus.service.method(MOCK_IFACE, in_signature='s', out_signature='')
def SetDeviceDisconnected(self, device_path):
    stock.SetDeviceDisconnected(self, device_path)
    _set_active_access_point(device_path, NO_OBJECT)


@dbus.service.method(MOCK_IFACE, in_signature='a(uu)', out_signature='')
def SetJoinOutcome(_self, outcome):
    dbusmock.get_object(stock.MANAGER_OBJ).join_outcome = [(int(s), int(r)) for s, r in outcome]


@dbus.service.method(MOCK_IFACE, in_signature='ss', out_signature='')
def SetAccessPointKey(_self, access_point, key):
    dbusmock.get_object(access_point).key = str(key)


@dbus.service.method(MOCK_IFACE, in_signature='sa(uu)', out_signature='')
def SetAccessPointOutcome(_self, access_point, outcome):
    dbusmock.get_object(access_point).outcome = [(int(s), int(r)) for s, r in outcome]


@dbus.service.method(MOCK_IFACE, in_signature='b', out_signature='')
def SetSecretsReadable(_self, readable):
    dbusmock.get_object(stock.MANAGER_OBJ).secrets_readable = bool(readable)


@dbus.service.method(MOCK_IFACE, in_signature='b', out_signature='')
def SetPermissionDenied(_self, denied):
    dbusmock.get_object(stock.MANAGER_OBJ).permission_denied = bool(denied)


@dbus.service.method(MOCK_IFACE, in_signature='d', out_signature='')
def SetAuthorizationDelay(_self, seconds):
    dbusmock.get_object(stock.MANAGER_OBJ).authorisation_delay = float(seconds)


@dbus.service.method(MOCK_IFACE, in_signature='say', out_signature='')
def SetHiddenName(_self, access_point, ssid):
    dbusmock.get_object(access_point).hidden_name = bytes(ssid)


@dbus.service.method(MOCK_IFACE, in_signature='suu', out_signature='')
def SetDeviceState(_self, device_path, state, reason):
    """The device moves on by itself, as NetworkManager's do when DHCP or the air decide."""
    _pass_through_states(device_path, [(int(state), int(reason))])
