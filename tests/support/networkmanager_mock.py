'''NetworkManager as python-dbusmock's template gives it, with joins that can fail.

The stock template makes every activation succeed at once, and a new profile forgets the
settings it was made with. SetJoinOutcome gives the states a
device goes through in the next activations instead, as (state, reason) pairs; NetworkManager
removes a failed activation's active connection, so the path handed back names no object.
'''

import dbus

import dbusmock
from dbusmock import MOCK_IFACE
from dbusmock.templates.networkmanager import *  # noqa: F401,F403 (the template's methods)
from dbusmock.templates import networkmanager as stock

GONE_ACTIVE_CONNECTION = '/org/freedesktop/NetworkManager/ActiveConnection/gone'


def _pass_through_states(device_path, outcome):
    device = dbusmock.get_object(device_path)
    for state, reason in outcome:
        old_state = device.Get(stock.DEVICE_IFACE, 'State')
        device.Set(stock.DEVICE_IFACE, 'State', dbus.UInt32(state))
        device.Set(stock.DEVICE_IFACE, 'StateReason', (dbus.UInt32(state), dbus.UInt32(reason)))
        device.EmitSignal(stock.DEVICE_IFACE, 'StateChanged', 'uuu',
                          [dbus.UInt32(state), old_state, dbus.UInt32(reason)])


def _activate(self, connection, device, access_point):
    outcome = getattr(self, 'join_outcome', [])
    if not outcome:
        return stock.activate_connection(self, connection, device, access_point)
    _pass_through_states(device, outcome)
    return dbus.ObjectPath(GONE_ACTIVE_CONNECTION)


def _add_and_activate(self, settings, device, access_point):
    # The profile keeps the settings it was given, as NetworkManager's does, with the name
    # NetworkManager would give it.
    settings['connection'].setdefault('id', bytes(settings['802-11-wireless']['ssid']).decode('UTF-8', 'replace'))
    connection = dbus.ObjectPath(stock.SettingsAddConnection(dbusmock.get_object(stock.SETTINGS_OBJ), settings))
    return (connection, _activate(self, connection, device, access_point))


# The keys NetworkManager hands out only through GetSecrets, never through GetSettings.
SECRET_KEYS = {'psk', 'wep-key0', 'wep-key1', 'wep-key2', 'wep-key3', 'leap-password'}


def _settings_without_secrets(self):
    return {name: {key: value for key, value in section.items() if key not in SECRET_KEYS | {'secrets'}}
            for name, section in self.settings.items()}


def _secrets(self, setting):
    if not getattr(dbusmock.get_object(stock.MANAGER_OBJ), 'secrets_readable', True):
        raise dbus.exceptions.DBusException('Not authorized to read secrets',
                                            name='org.freedesktop.NetworkManager.Settings.PermissionDenied')
    section = self.settings.get(setting, {})
    return {setting: {key: value for key, value in section.items() if key in SECRET_KEYS}}


def load(mock, parameters):
    # Profiles answer as NetworkManager's do: settings without their secrets, secrets apart.
    stock.ConnectionGetSettings = _settings_without_secrets
    stock.ConnectionGetSecrets = _secrets
    stock.load(mock, parameters)
    manager = dbusmock.get_object(stock.MANAGER_OBJ)
    manager.activate_connection = _activate
    manager.add_and_activate_connection = _add_and_activate


@dbus.service.method(MOCK_IFACE, in_signature='a(uu)', out_signature='')
def SetJoinOutcome(_self, outcome):
    dbusmock.get_object(stock.MANAGER_OBJ).join_outcome = [(int(s), int(r)) for s, r in outcome]


@dbus.service.method(MOCK_IFACE, in_signature='b', out_signature='')
def SetSecretsReadable(_self, readable):
    dbusmock.get_object(stock.MANAGER_OBJ).secrets_readable = bool(readable)
