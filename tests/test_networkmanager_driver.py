'''The networkmanager driver through the zorvi command, against a stand-in NetworkManager.

A private system bus carries python-dbusmock's NetworkManager (with the joins of
support/networkmanager_mock.py), so that nothing here reaches the machine's own. The driver's
extensions, which the command does not reach, go through support/DriverSession.cpp: Zorvi's
loader running one driver command, with a cancel from another thread.
'''

import json
import os
import sqlite3
import subprocess
import sys
import tempfile
import time
import unittest
from pathlib import Path

import dbus
import dbusmock

sys.path.insert(0, str(Path(__file__).parent / 'support'))
from driver_commands import DRIVER_SESSION, FAILED, JOINED, REFUSED, TIMED_OUT, DriverCommands  # noqa: E402

NETWORKMANAGER_DRIVER = os.environ.get('ZORVI_NETWORKMANAGER_DRIVER')
AGENT_OWNED = 1  # NMSettingSecretFlags
needs_driver_session = unittest.skipUnless(DRIVER_SESSION and NETWORKMANAGER_DRIVER,
                                           'needs ZORVI_DRIVER_SESSION and ZORVI_NETWORKMANAGER_DRIVER, as ctest sets')
MOCK_TEMPLATE = str(Path(__file__).parent / 'support' / 'networkmanager_mock.py')

NM = 'org.freedesktop.NetworkManager'
MANAGER = '/org/freedesktop/NetworkManager'
SETTINGS = '/org/freedesktop/NetworkManager/Settings'
ACCESS_POINT = 'org.freedesktop.NetworkManager.AccessPoint'
WIRELESS = 'org.freedesktop.NetworkManager.Device.Wireless'
DEVICE = 'org.freedesktop.NetworkManager.Device'
DEVICE_DISCONNECTED = 30
# preparing, then configuring, where the mock leaves it: a join that waits
STALLED_ACTIVATION = [(40, 0), (50, 0)]


PRIVACY = 0x1
WPA2_PSK = 0x188  # pairwise and group CCMP, pre-shared key
WPA_PSK = 0x144  # pairwise and group TKIP, pre-shared key
WPA3_SAE = 0x488  # pairwise and group CCMP, SAE
WPA2_WPA3 = 0x588  # pre-shared key and SAE both
WPA2_EAP = 0x288  # pairwise and group CCMP, 802.1X
OWE = 0x888  # pairwise and group CCMP, opportunistic wireless encryption

# name (None: hidden), BSSID, mode, frequency, strength %, Flags, WpaFlags, RsnFlags
ACCESS_POINTS = {
    'open': ('Open Cafe', 'AA:BB:CC:00:00:01', 2, 2412, 100, 0, 0, 0),
    'wep': ('Old Router', 'AA:BB:CC:00:00:02', 2, 2437, 50, PRIVACY, 0, 0),
    'wpa': ('Legacy', 'AA:BB:CC:00:00:03', 2, 2462, 0, PRIVACY, WPA_PSK, 0),
    'wpa2': ('Home', 'AA:BB:CC:00:00:04', 2, 5180, 75, PRIVACY, 0, WPA2_PSK),
    'hidden': (None, 'AA:BB:CC:00:00:05', 2, 5745, 40, 0, 0, 0),
    'adhoc': ('Party', 'AA:BB:CC:00:00:06', 1, 2484, 20, 0, 0, 0),
    'latin1': (b'Caf\xe9', 'AA:BB:CC:00:00:07', 2, 5975, 60, PRIVACY, 0, WPA2_PSK),
    'wpa3': ('Modern', 'AA:BB:CC:00:00:08', 2, 5500, 70, PRIVACY, 0, WPA3_SAE),
    'mixed': ('Mixed', 'AA:BB:CC:00:00:09', 2, 2442, 65, PRIVACY, 0, WPA2_WPA3),
    'eap': ('Office', 'AA:BB:CC:00:00:0A', 2, 5220, 55, PRIVACY, 0, WPA2_EAP),
    'owe': ('Enhanced', 'AA:BB:CC:00:00:0B', 2, 2417, 45, PRIVACY, 0, OWE),
    'hidden_wpa2': (None, 'AA:BB:CC:00:00:0C', 2, 5260, 35, PRIVACY, 0, WPA2_PSK),
}
# The names the hidden access points answer to when asked for them.
HIDDEN_NAMES = {'hidden': b'Back Room', 'hidden_wpa2': b'Secret Lab'}



class NetworkManagerDriverTest(DriverCommands, dbusmock.DBusTestCase):
    DRIVER = 'networkmanager'
    PLUGIN = NETWORKMANAGER_DRIVER

    @classmethod
    def setUpClass(cls):
        cls.start_system_bus()
        cls.bus = cls.get_dbus(system_bus=True)

    def setUp(self):
        self.nm, manager = self.spawn_server_template(MOCK_TEMPLATE, {}, stdout=subprocess.DEVNULL)
        # First, so that a set-up that fails half-way leaves no stand-in behind for the next test.
        self.addCleanup(self.stop_network_manager)
        self.mock = dbus.Interface(manager, dbusmock.MOCK_IFACE)
        self.mock.AddEthernetDevice('eth0', 'eth0', 100)
        self.device = self.mock.AddWiFiDevice('wlan0', 'wlan0', DEVICE_DISCONNECTED)
        self.access_points = {key: self.add_access_point(self.device, key, *values)
                              for key, values in ACCESS_POINTS.items()}
        for key, name in HIDDEN_NAMES.items():
            self.mock.SetHiddenName(self.access_points[key], dbus.ByteArray(name))
        self.second_device = self.mock.AddWiFiDevice('wlan1', 'wlan1', DEVICE_DISCONNECTED)
        self.add_access_point(self.second_device, 'upstairs', 'Upstairs', 'AA:BB:CC:00:01:01', 2, 2412, 90, 0, 0, 0)
        self.data = tempfile.TemporaryDirectory()
        self.addCleanup(self.data.cleanup)

    def stop_network_manager(self):
        if self.nm.poll() is None:
            self.nm.terminate()
            self.nm.wait()

    def add_access_point(self, device, key, name, bssid, mode, frequency, strength, flags, wpa, rsn):
        path = self.mock.AddAccessPoint(device, key, '', bssid, mode, frequency, 54000, strength, 0)
        ssid = name if isinstance(name, bytes) else (name or '').encode()
        for prop, value in (('Ssid', dbus.ByteArray(ssid)), ('Flags', dbus.UInt32(flags)),
                            ('WpaFlags', dbus.UInt32(wpa)), ('RsnFlags', dbus.UInt32(rsn))):
            self.mock.SetProperty(path, ACCESS_POINT, prop, value)
        return path

    def show_ad_hoc_networks(self):
        self.zorvi('settings')
        with sqlite3.connect(Path(self.data.name) / 'zorvi2010.sqlite') as database:
            database.execute('update setup_tab set display_ad_hoc=1')

    def calls(self, path, method):
        mock = dbus.Interface(self.bus.get_object(NM, path), dbusmock.MOCK_IFACE)
        return [arguments for _, arguments in mock.GetMethodCalls(method)]

    def profiles(self):
        return list(self.bus.get_object(NM, SETTINGS).ListConnections(dbus_interface=NM + '.Settings'))

    def forget_profiles(self):
        for path in self.profiles():
            self.bus.get_object(NM, path).Delete(dbus_interface=NM + '.Settings.Connection')

    def disconnect(self):
        result = self.session('disconnect')
        self.assertEqual((result.returncode, result.stdout.strip()), (0, 'true'), result.stderr)

    def active_connections(self):
        return list(self.bus.get_object(NM, MANAGER).Get(NM, 'ActiveConnections',
                                                         dbus_interface=dbus.PROPERTIES_IFACE))

    def device_state(self):
        return int(self.bus.get_object(NM, self.device).Get(DEVICE, 'State', dbus_interface=dbus.PROPERTIES_IFACE))

    def test_scan_gives_every_access_point_of_the_first_wifi_device(self):
        self.show_ad_hoc_networks()
        records = self.scanned()
        expected = {
            # BSSID: name, security word, security shown, RSSI (dBm), channel, AP_MODE
            'AA:BB:CC:00:00:01': ('Open Cafe', 'OPEN', 'OPEN', -20, 1, 2),
            'AA:BB:CC:00:00:02': ('Old Router', 'WEP', 'WEP', -60, 6, 2),
            'AA:BB:CC:00:00:03': ('Legacy', 'WPA', 'WPA', -100, 11, 2),
            'AA:BB:CC:00:00:04': ('Home', 'WPA2', 'WPA2', -40, 36, 2),
            'AA:BB:CC:00:00:05': ('[hidden]', 'OPEN', 'OPEN', -68, 149, 2),
            'AA:BB:CC:00:00:06': ('Party', 'OPEN', 'OPEN', -84, 14, 1),
            'AA:BB:CC:00:00:07': ('Caf\u00e9', 'WPA2', 'WPA2', -52, 5, 2),
            'AA:BB:CC:00:00:08': ('Modern', 'WPA2', 'WPA3', -44, 100, 2),
            'AA:BB:CC:00:00:09': ('Mixed', 'WPA2', 'WPA2/WPA3', -48, 7, 2),
            'AA:BB:CC:00:00:0A': ('Office', 'WPA2', 'WPA2 Enterprise', -56, 44, 2),
            # Asks for no pass phrase, as an open network.
            'AA:BB:CC:00:00:0B': ('Enhanced', 'OPEN', 'OWE', -64, 2, 2),
            'AA:BB:CC:00:00:0C': ('[hidden]', 'WPA2', 'WPA2', -72, 52, 2),
        }
        self.assertEqual(sorted(records), sorted(expected))
        for bssid, (name, security, shown, rssi, channel, mode) in expected.items():
            with self.subTest(bssid=bssid):
                record = records[bssid]
                self.assertEqual((record['SSID_STR'], record['SSID'], record['OPEN_NETWORK'], record['security_name'],
                                  record['RSSI'], record['CHANNEL'], record['AP_MODE'], record['NOISE']),
                                 # NetworkManager reports no noise: 0, as Zorvi prints a level not reported.
                                 (name, name, security, shown, rssi, channel, mode, 0))
        table = self.zorvi('scan')
        self.assertEqual(table.returncode, 0, table.stderr)
        for name, shown in (('Modern', 'WPA3'), ('Mixed', 'WPA2/WPA3'), ('Office', 'WPA2 Enterprise'),
                            ('Enhanced', 'OWE')):
            with self.subTest(table=name):
                [row] = [line for line in table.stdout.splitlines() if line.startswith(name + ' ')]
                self.assertIn(f' {shown} ', row)

    def test_scan_asks_for_a_fresh_scan_without_waiting_for_it(self):
        device = dbus.Interface(self.bus.get_object(NM, self.device), dbusmock.MOCK_IFACE)
        device.AddMethod(WIRELESS, 'RequestScan', 'a{sv}', '', 'time.sleep(3)')
        started = time.monotonic()
        self.assertEqual(len(self.scanned()), len(ACCESS_POINTS) - 1)
        self.assertLess(time.monotonic() - started, 2.5)
        self.assertEqual(len(self.calls(self.device, 'RequestScan')), 1)

    def test_the_device_can_be_named(self):
        cases = {'wlan1': ['AA:BB:CC:00:01:01'], 'wlan0': list(self.scanned())}
        for name, bssids in cases.items():
            with self.subTest(device=name):
                self.assertEqual(sorted(self.scanned(env={'ZORVI_WIFI_INTERFACE': name})), sorted(bssids))
        for name in ('eth0', 'wlan9'):
            with self.subTest(device=name):
                self.assertIn(f'no Wi-Fi device {name}', self.scan_failure(env={'ZORVI_WIFI_INTERFACE': name}))

    def test_the_device_is_a_managed_one_the_connected_one_first(self):
        self.mock.SetDeviceManaged(self.device, False)
        self.assertEqual(sorted(self.scanned()), ['AA:BB:CC:00:01:01'])
        self.mock.SetDeviceManaged(self.device, True)
        self.assertIn('AA:BB:CC:00:00:04', self.scanned())
        self.mock.SetDeviceActive(self.second_device, '/org/freedesktop/NetworkManager/ActiveConnection/up')
        self.assertEqual(sorted(self.scanned()), ['AA:BB:CC:00:01:01'])

    def test_a_scan_without_a_list_says_why(self):
        cases = [
            # what NetworkManager is in, what the line says
            (lambda: self.mock.SetWirelessEnabled(False, True), 'turned off in NetworkManager'),
            (lambda: self.mock.SetWirelessEnabled(True, False), 'hardware switch'),
            (lambda: [self.mock.SetDeviceManaged(path, False) for path in (self.device, self.second_device)],
             'manages no Wi-Fi device'),
            (self.stop_network_manager, 'NetworkManager does not answer'),
        ]
        for change, reason in cases:
            with self.subTest(reason):
                self.mock.SetWirelessEnabled(True, True)
                change()
                self.assertIn(reason, self.scan_failure())

    def test_join_asks_for_a_minimal_profile_with_the_key(self):
        cases = [
            # network, pass phrase, the security section asked for (None: none)
            ('Home', 'correct horse battery',
             {'key-mgmt': 'wpa-psk', 'psk': 'correct horse battery', 'psk-flags': 0}),
            ('Legacy', 'tkip only please', {'key-mgmt': 'wpa-psk', 'psk': 'tkip only please', 'psk-flags': 0}),
            ('Home', '8 chars!', {'key-mgmt': 'wpa-psk', 'psk': '8 chars!', 'psk-flags': 0}),
            ('Home', 'c0ffee' * 10 + 'BEEF', {'key-mgmt': 'wpa-psk', 'psk': 'c0ffee' * 10 + 'BEEF', 'psk-flags': 0}),
            ('Old Router', '0123456789abc',
             {'key-mgmt': 'none', 'wep-key0': '0123456789abc', 'wep-key-type': 1, 'wep-key-flags': 0}),
            ('Old Router', 'short',
             {'key-mgmt': 'none', 'wep-key0': 'short', 'wep-key-type': 1, 'wep-key-flags': 0}),
            ('Old Router', 'ABCDEF0123', {'key-mgmt': 'none', 'wep-key0': 'ABCDEF0123', 'wep-key-type': 1,
                                          'wep-key-flags': 0}),
            ('Old Router', '0123456789abcdef0123456789',
             {'key-mgmt': 'none', 'wep-key0': '0123456789abcdef0123456789', 'wep-key-type': 1, 'wep-key-flags': 0}),
            ('Open Cafe', None, None),
            ('Modern', 'any length', {'key-mgmt': 'sae', 'psk': 'any length', 'psk-flags': 0}),
            # WPA2's key management, which a WPA2/WPA3 network takes from every client.
            ('Mixed', 'correct horse battery', {'key-mgmt': 'wpa-psk', 'psk': 'correct horse battery', 'psk-flags': 0}),
            ('Enhanced', None, {'key-mgmt': 'owe'}),
        ]
        for network, passphrase, security in cases:
            with self.subTest(network=network, security=security):
                self.forget_profiles()
                before = len(self.calls(MANAGER, 'AddAndActivateConnection'))
                result = self.zorvi('join', network, passphrase=passphrase)
                self.assert_alert(result, 'online or not')
                calls = self.calls(MANAGER, 'AddAndActivateConnection')
                self.assertEqual(len(calls), before + 1)
                settings, device, access_point = calls[-1]
                key = next(key for key, values in ACCESS_POINTS.items() if values[0] == network)
                self.assertEqual((device, access_point), (self.device, self.access_points[key]))
                self.assertEqual(bytes(settings['802-11-wireless']['ssid']), network.encode())
                self.assertEqual(settings['802-11-wireless']['mode'], 'infrastructure')
                self.assertEqual(settings['connection']['type'], '802-11-wireless')
                self.assertEqual(settings.get('802-11-wireless-security'), security)
                # Kept by NetworkManager itself, for its own reconnects after a reboot.
                [profile] = self.profiles()
                secrets = self.bus.get_object(NM, profile).GetSecrets(
                    '802-11-wireless-security', dbus_interface=NM + '.Settings.Connection')
                self.assertEqual(secrets.get('802-11-wireless-security', {}),
                                 {key: value for key, value in (security or {}).items()
                                  if key in ('psk', 'wep-key0')})

    def test_join_takes_the_profile_there_is_and_gives_it_the_new_key(self):
        profile = self.bus.get_object(NM, SETTINGS).AddConnection({
            'connection': {'id': 'Home', 'uuid': 'b2f5c1de-0000-4000-8000-000000000001', 'type': '802-11-wireless'},
            '802-11-wireless': {'ssid': dbus.ByteArray(b'Home')},
            '802-11-wireless-security': {'key-mgmt': 'wpa-psk', 'psk-flags': dbus.UInt32(0)},
        }, dbus_interface=NM + '.Settings')
        result = self.zorvi('join', 'Home', passphrase='new key at home')
        self.assert_alert(result, 'online or not')
        self.assertEqual(self.calls(MANAGER, 'AddAndActivateConnection'), [])
        self.assertEqual(self.calls(MANAGER, 'ActivateConnection'),
                         [[profile, self.device, self.access_points['wpa2']]])
        [[updated]] = self.calls(profile, 'UpdateUnsaved')
        self.assertEqual(updated['802-11-wireless-security'],
                         {'key-mgmt': 'wpa-psk', 'psk-flags': 0, 'psk': 'new key at home'})
        # Saved once it worked: what NetworkManager reads back after a restart.
        self.assertEqual(len(self.calls(profile, 'Save')), 1)
        self.reload_profiles()
        self.assertEqual(self.key_of(profile), 'new key at home')

    def reload_profiles(self):
        self.assertTrue(self.bus.get_object(NM, SETTINGS).ReloadConnections(dbus_interface=NM + '.Settings'))

    def key_of(self, profile):
        secrets = self.bus.get_object(NM, profile).GetSecrets('802-11-wireless-security',
                                                             dbus_interface=NM + '.Settings.Connection')
        return secrets.get('802-11-wireless-security', {}).get('psk')

    def assert_key_put_back(self, profile, tried):
        [[changed]] = self.calls(profile, 'UpdateUnsaved')
        [[restored]] = self.calls(profile, 'Update')
        self.assertEqual(changed['802-11-wireless-security']['psk'], tried)
        self.assertEqual(restored['802-11-wireless-security']['psk'], 'old key')
        self.assertEqual(self.calls(profile, 'Save'), [])
        self.assertEqual(self.key_of(profile), 'old key')

    def add_home_profile_with_key(self, uuid_tail):
        return self.bus.get_object(NM, SETTINGS).AddConnection({
            'connection': {'id': 'Home', 'uuid': 'b2f5c1de-0000-4000-8000-00000000000' + uuid_tail,
                           'type': '802-11-wireless'},
            '802-11-wireless': {'ssid': dbus.ByteArray(b'Home')},
            '802-11-wireless-security': {'key-mgmt': 'wpa-psk', 'psk': 'old key'},
        }, dbus_interface=NM + '.Settings')

    def test_a_key_that_fails_does_not_replace_the_profile_key(self):
        profile = self.add_home_profile_with_key('2')
        self.mock.SetJoinOutcome([(40, 0), (50, 0), (60, 8), (120, 7), (30, 0)])
        result = self.zorvi('join', 'Home', passphrase='not the key')
        self.assert_alert(result, 'refused')
        self.assert_key_put_back(profile, 'not the key')
        self.assertEqual(self.profiles(), [profile])

    def test_a_key_that_cannot_be_read_back_is_not_replaced(self):
        profile = self.add_home_profile_with_key('3')
        self.mock.SetSecretsReadable(False)
        self.mock.SetJoinOutcome([(40, 0), (50, 0), (60, 8), (120, 7), (30, 0)])
        result = self.zorvi('join', 'Home', passphrase='not the key')
        self.assert_alert(result, 'refused')
        self.assertEqual(self.calls(profile, 'UpdateUnsaved'), [])
        self.assertEqual(self.calls(MANAGER, 'ActivateConnection'),
                         [[profile, self.device, self.access_points['wpa2']]])

    def test_a_failed_join_tells_why_and_leaves_no_profile(self):
        cases = [
            # the device's states and reasons, the alert
            ('wrong key, asked again', [(40, 0), (50, 0), (60, 8)], 'refused'),
            ('wrong key, no agent to ask', [(40, 0), (50, 0), (60, 8), (120, 7), (30, 0)], 'refused'),
            # With a key it has, NetworkManager asks for another once the access point has not
            # answered in time ("association took too long, asking for new key"), and fails
            # for want of secrets.
            ('no answer with the key', [(40, 0), (50, 0), (60, 7), (120, 7), (30, 0)], 'timed out'),
            ('supplicant time-out', [(40, 0), (50, 0), (120, 11), (30, 0)], 'timed out'),
            # Not found by the supplicant's scans since the access point was last heard.
            ('out of range', [(40, 0), (120, 53), (30, 0)], 'not joined'),
            # A wrong WPA3 password: the access point refuses the SAE exchange until the
            # supplicant stops trying it, and NetworkManager says it found no such network while
            # its scans still hear the access point.
            ('wrong WPA3 key', [(40, 0), (50, 0), (120, 53), (30, 0)], 'refused'),
        ]
        for name, outcome, alert in cases:
            with self.subTest(name):
                unheard = name == 'out of range'
                self.mock.SetProperty(self.device, WIRELESS, 'LastScan', dbus.Int64(4000 if unheard else 1000))
                self.mock.SetJoinOutcome(outcome)
                result = self.zorvi('join', 'Home', passphrase='correct horse battery')
                self.assert_alert(result, alert)
                self.assertEqual(self.profiles(), [])

    def test_a_network_that_gives_no_address_took_the_device(self):
        # NetworkManager gives up on DHCP after its time-out, 20 s or so: the key exchange worked.
        for reason in (5, 17):
            with self.subTest(reason=reason):
                self.forget_profiles()
                self.mock.SetJoinOutcome([(40, 0), (50, 0), (70, 0), (120, reason), (30, 0)])
                result = self.zorvi('join', 'Home', passphrase='correct horse battery')
                self.assertIn("internet can't be reached", result.stdout, result.stderr)
                self.assertEqual(len(self.profiles()), 1)

    def add_home_profile_for_an_agent(self):
        # As a desktop's dialog makes it: the key with the user's secret agent, none here.
        return self.bus.get_object(NM, SETTINGS).AddConnection({
            'connection': {'id': 'Home', 'uuid': 'b2f5c1de-0000-4000-8000-000000000005', 'type': '802-11-wireless'},
            '802-11-wireless': {'ssid': dbus.ByteArray(b'Home')},
            '802-11-wireless-security': {'key-mgmt': 'wpa-psk', 'psk': 'agent key',
                                         'psk-flags': dbus.UInt32(AGENT_OWNED)},
        }, dbus_interface=NM + '.Settings')

    @needs_driver_session
    def test_a_key_only_a_secret_agent_had_is_missing_not_refused(self):
        profile = self.add_home_profile_for_an_agent()
        self.assertEqual(self.join_code('AA:BB:CC:00:00:04'), FAILED)
        self.assertEqual(self.calls(profile, 'UpdateUnsaved'), [])

    @needs_driver_session
    def test_a_key_typed_for_an_agents_profile_is_kept_by_networkmanager(self):
        profile = self.add_home_profile_for_an_agent()
        self.assertEqual(self.join_code('AA:BB:CC:00:00:04', 'typed at last'), JOINED)
        [[updated]] = self.calls(profile, 'UpdateUnsaved')
        self.assertEqual(updated['802-11-wireless-security'],
                         {'key-mgmt': 'wpa-psk', 'psk-flags': 0, 'psk': 'typed at last'})
        self.assertEqual(len(self.calls(profile, 'Save')), 1)

    @needs_driver_session
    def test_the_current_network_is_the_active_access_point_until_a_disconnect(self):
        self.assertIsNone(self.current_network())
        self.assertEqual(self.join_code('AA:BB:CC:00:00:04', 'correct horse battery'), JOINED)
        self.assertEqual(self.current_network(), {
            'BSSID': 'AA:BB:CC:00:00:04', 'SSID_STR': 'Home', 'SSID': 'Home', 'RSSI': -40, 'CHANNEL': 36,
            'AP_MODE': 2, 'WEP': False, 'RSN_IE': WPA2_PSK, 'KEY_MGMT': ['PSK']})
        self.assertIsNone(self.current_network(env={'ZORVI_WIFI_INTERFACE': 'wlan1'}))

        self.disconnect()
        self.assertEqual((len(self.calls(self.device, 'Disconnect')), self.calls(self.second_device, 'Disconnect')),
                         (1, []))
        self.assertEqual(self.device_state(), DEVICE_DISCONNECTED)
        self.assertIsNone(self.current_network())
        # NetworkManager refuses to disconnect a device that has nothing, which is what was asked for.
        self.disconnect()

    @needs_driver_session
    def test_the_current_network_is_where_a_join_under_way_gets_to(self):
        home = self.access_points['wpa2']
        cases = [
            # the states NetworkManager's own join goes through, what it does while asked, the answer
            ('waiting for an address', [(40, 0), (50, 0), (70, 0)], None, 'AA:BB:CC:00:00:04'),
            ('past the key exchange', STALLED_ACTIVATION, (100, 0), 'AA:BB:CC:00:00:04'),
            ('given up', STALLED_ACTIVATION, (120, 7), None),
            ('not under way', [(30, 0)], None, None),
        ]
        for name, states, then, bssid in cases:
            with self.subTest(name):
                self.mock.SetDeviceDisconnected(self.device)
                self.mock.SetJoinOutcome(states)
                # A saved profile activated by NetworkManager itself, as after a failed join.
                self.bus.get_object(NM, MANAGER).ActivateConnection(
                    dbus.ObjectPath(self.add_home_profile_with_key('9')), dbus.ObjectPath(self.device),
                    dbus.ObjectPath(home), dbus_interface=NM)
                current = subprocess.Popen([DRIVER_SESSION, NETWORKMANAGER_DRIVER, 'current'],
                                           stdout=subprocess.PIPE, text=True)
                if then:
                    time.sleep(1)
                    self.mock.SetDeviceState(self.device, *then)
                record = json.loads(current.communicate(timeout=20)[0])
                self.assertEqual(record and record['BSSID'], bssid)
                self.forget_profiles()

    @needs_driver_session
    def test_a_cancelled_join_ends_at_once_and_leaves_the_profiles_as_they_were(self):
        for existing_profile in (False, True):
            with self.subTest(existing_profile=existing_profile):
                self.forget_profiles()
                profile = self.add_home_profile_with_key('4') if existing_profile else None
                self.mock.SetJoinOutcome(STALLED_ACTIVATION)
                deactivated = len(self.calls(MANAGER, 'DeactivateConnection'))
                started = time.monotonic()
                code = self.join_code('AA:BB:CC:00:00:04', 'correct horse battery', '--cancel-after', '300')
                took = time.monotonic() - started
                self.assertEqual(code, FAILED)
                # The cancel ended it, not the watch's own 30 seconds.
                self.assertGreaterEqual(took, 0.3)
                self.assertLess(took, 3)
                self.assertEqual(len(self.calls(MANAGER, 'DeactivateConnection')), deactivated + 1)
                self.assertEqual(self.active_connections(), [])
                self.assertEqual(self.device_state(), DEVICE_DISCONNECTED)
                self.assertIsNone(self.current_network())
                if profile is None:
                    self.assertEqual(self.profiles(), [])
                else:
                    self.assertEqual(self.profiles(), [profile])
                    self.assert_key_put_back(profile, 'correct horse battery')

    def test_a_key_networkmanager_would_refuse_is_refused_before_any_call(self):
        cases = [
            # network, key NetworkManager's psk or WEP key rules refuse
            ('Home', 'seven c'),
            ('Home', 'x' * 64),
            ('Home', '0' * 65),
            ('Old Router', 'a longer phrase'),
            ('Old Router', 'four'),
            ('Old Router', '0123456789abcdefg012345678'),
            ('Old Router', 'caf\u00e9s'),
        ]
        for existing_profile in (False, True):
            for network, passphrase in cases:
                with self.subTest(network=network, length=len(passphrase), existing_profile=existing_profile):
                    self.forget_profiles()
                    profile = self.add_home_profile_with_key('6') if existing_profile else None
                    result = self.zorvi('join', network, passphrase=passphrase)
                    self.assert_alert(result, 'refused')
                    asked = [(MANAGER, 'AddAndActivateConnection'), (MANAGER, 'ActivateConnection')]
                    for path, method in asked + ([(profile, 'UpdateUnsaved')] if profile else []):
                        self.assertEqual(self.calls(path, method), [], method)

    @needs_driver_session
    def test_a_join_cut_short_leaves_the_old_key_in_networkmanagers_files(self):
        profile = self.add_home_profile_with_key('7')
        self.mock.SetJoinOutcome(STALLED_ACTIVATION)
        join = subprocess.Popen([DRIVER_SESSION, NETWORKMANAGER_DRIVER, 'join', 'AA:BB:CC:00:00:04', 'a new key'],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(100):
            if self.calls(MANAGER, 'ActivateConnection'):
                break
            time.sleep(0.05)
        # NetworkManager names the access point while it activates: the device is not on it yet.
        self.assertIsNone(self.current_network())
        join.kill()
        join.wait()
        self.assertEqual(self.key_of(profile), 'a new key')
        # What NetworkManager holds after its own restart.
        self.reload_profiles()
        self.assertEqual(self.key_of(profile), 'old key')

    def test_authorisation_that_takes_its_time_is_waited_for(self):
        self.mock.SetAuthorizationDelay(3)
        for existing_profile in (False, True):
            with self.subTest(existing_profile=existing_profile):
                self.forget_profiles()
                if existing_profile:
                    self.add_home_profile_with_key('8')
                result = self.zorvi('join', 'Home', passphrase='correct horse battery')
                self.assert_alert(result, 'online or not')
                self.assertEqual(len(self.profiles()), 1)

    def test_a_join_the_system_does_not_permit_says_so(self):
        self.mock.SetPermissionDenied(True)
        for existing_profile in (False, True):
            with self.subTest(existing_profile=existing_profile):
                self.forget_profiles()
                profile = self.add_home_profile_with_key('9') if existing_profile else None
                for network, passphrase in (('Home', 'correct horse battery'), ('Open Cafe', None)):
                    result = self.zorvi('join', network, passphrase=passphrase)
                    self.assert_alert(result, 'not permitted')
                self.assertEqual(self.profiles(), [profile] if profile else [])
                if profile:
                    self.mock.SetPermissionDenied(False)
                    self.assertEqual(self.key_of(profile), 'old key')
                    self.mock.SetPermissionDenied(True)

    @needs_driver_session
    def test_a_join_networkmanager_holds_past_the_budget_is_ended_as_timed_out(self):
        # A secret agent's dialog that nobody answers: NetworkManager waits for it, the join does not.
        profile = self.add_home_profile_with_key('a')
        self.mock.SetJoinOutcome(STALLED_ACTIVATION + [(60, 0)])
        started = time.monotonic()
        self.assertEqual(self.join_code('AA:BB:CC:00:00:04', 'correct horse battery'), TIMED_OUT)
        self.assertLess(time.monotonic() - started, 40)
        self.assertEqual(len(self.calls(MANAGER, 'DeactivateConnection')), 1)
        self.assertEqual(self.active_connections(), [])
        self.assert_key_put_back(profile, 'correct horse battery')

    def test_an_enterprise_network_is_joined_through_its_profile_alone(self):
        result = self.zorvi('join', 'Office', passphrase='my account password')
        self.assert_alert(result, 'needs a profile')
        self.assertEqual((self.calls(MANAGER, 'AddAndActivateConnection'), self.profiles()), ([], []))

        profile = self.bus.get_object(NM, SETTINGS).AddConnection({
            'connection': {'id': 'Office', 'uuid': 'b2f5c1de-0000-4000-8000-00000000000e', 'type': '802-11-wireless'},
            '802-11-wireless': {'ssid': dbus.ByteArray(b'Office')},
            '802-11-wireless-security': {'key-mgmt': 'wpa-eap'},
            '802-1x': {'eap': ['peap'], 'identity': 'someone', 'phase2-auth': 'mschapv2', 'password': 'kept'},
        }, dbus_interface=NM + '.Settings')
        result = self.zorvi('join', 'Office', passphrase='my account password')
        self.assert_alert(result, 'online or not')
        self.assertEqual(self.calls(MANAGER, 'ActivateConnection'), [[profile, self.device, self.access_points['eap']]])
        for method in ('GetSecrets', 'UpdateUnsaved', 'Update'):
            self.assertEqual(self.calls(profile, method), [], method)
        self.assertNotIn('NoSecrets', result.stderr)

    def test_a_hidden_network_is_joined_by_its_name(self):
        cases = [
            # name, pass phrase, the security section asked for (None: none)
            ('Secret Lab', 'correct horse battery',
             {'key-mgmt': 'wpa-psk', 'psk': 'correct horse battery', 'psk-flags': 0}),
            ('Back Room', None, None),
        ]
        for name, passphrase, security in cases:
            with self.subTest(name):
                self.forget_profiles()
                result = self.zorvi('join', name, passphrase=passphrase)
                self.assert_alert(result, 'online or not')
                settings, device, access_point = self.calls(MANAGER, 'AddAndActivateConnection')[-1]
                self.assertEqual((device, access_point), (self.device, '/'))
                self.assertEqual((bytes(settings['802-11-wireless']['ssid']), settings['802-11-wireless']['hidden']),
                                 (name.encode(), True))
                self.assertEqual(settings.get('802-11-wireless-security'), security)
                self.assertEqual(len(self.profiles()), 1)

    def test_a_hidden_networks_profile_is_marked_hidden_once_it_joined(self):
        profile = self.bus.get_object(NM, SETTINGS).AddConnection({
            'connection': {'id': 'Secret Lab', 'uuid': 'b2f5c1de-0000-4000-8000-00000000000b', 'type': '802-11-wireless'},
            '802-11-wireless': {'ssid': dbus.ByteArray(b'Secret Lab')},
            '802-11-wireless-security': {'key-mgmt': 'wpa-psk', 'psk': 'the lab key'},
        }, dbus_interface=NM + '.Settings')
        result = self.zorvi('join', 'Secret Lab', passphrase='the lab key')
        self.assert_alert(result, 'online or not')
        self.assertEqual(self.calls(MANAGER, 'ActivateConnection'), [[profile, self.device, '/']])
        [[changed]] = self.calls(profile, 'UpdateUnsaved')
        self.assertEqual(changed['802-11-wireless']['hidden'], True)
        self.assertEqual(len(self.calls(profile, 'Save')), 1)
        self.assertEqual(self.key_of(profile), 'the lab key')

    @needs_driver_session
    def test_no_address_after_the_access_point_left_is_a_failed_join(self):
        cases = [
            # how NetworkManager shows the access point leaving the air while DHCP runs (None: it
            # stays), the join's answer
            (None, JOINED),
            ('no longer listed', FAILED),
            # Listed for minutes yet: the supplicant's scans since the link was lost did not hear it.
            ('unheard by a later scan', FAILED),
        ]
        for shown, code in cases:
            with self.subTest(shown=shown):
                self.mock.SetProperty(self.device, WIRELESS, 'LastScan', dbus.Int64(1000))
                self.forget_profiles()
                self.mock.SetJoinOutcome(STALLED_ACTIVATION + [(70, 0)])
                join = subprocess.Popen([DRIVER_SESSION, NETWORKMANAGER_DRIVER, 'join', 'AA:BB:CC:00:00:04',
                                         'correct horse battery'], stdout=subprocess.PIPE, text=True)
                for _ in range(100):
                    if self.device_state() == 70:
                        break
                    time.sleep(0.05)
                if shown == 'no longer listed':
                    self.mock.RemoveAccessPoint(self.device, self.access_points['wpa2'])
                if shown == 'unheard by a later scan':
                    self.mock.SetProperty(self.device, WIRELESS, 'LastScan', dbus.Int64(4000))
                self.mock.SetDeviceState(self.device, 120, 5)  # ip-config-unavailable
                self.assertEqual(int(join.communicate(timeout=20)[0]), code)
                if shown == 'no longer listed':
                    self.access_points['wpa2'] = self.add_access_point(self.device, 'wpa2_again',
                                                                       *ACCESS_POINTS['wpa2'])

    @needs_driver_session
    def test_a_network_that_gives_no_address_in_time_is_joined_without_one(self):
        # Past the key exchange, DHCP unanswered: NetworkManager waits 45 s before it gives up.
        self.mock.SetJoinOutcome(STALLED_ACTIVATION + [(70, 0)])
        self.assertEqual(self.join_code('AA:BB:CC:00:00:04', 'correct horse battery'), JOINED)
        self.assertEqual(self.calls(MANAGER, 'DeactivateConnection'), [])
        self.assertEqual(len(self.profiles()), 1)

    def test_a_name_nothing_answers_to_is_not_joined(self):
        # With a hidden network in range, the name may be its: NetworkManager looks, and finds none.
        result = self.zorvi('join', 'Nowhere', passphrase='whatever it is')
        self.assert_alert(result, 'not joined')
        self.assertEqual(self.profiles(), [])
        for key in HIDDEN_NAMES:
            self.mock.RemoveAccessPoint(self.device, self.access_points[key])
        asked = len(self.calls(MANAGER, 'AddAndActivateConnection'))
        result = self.zorvi('join', 'Nowhere', passphrase='whatever it is')
        self.assert_alert(result, 'not joined')
        self.assertEqual(len(self.calls(MANAGER, 'AddAndActivateConnection')), asked)

    def test_automatic_join_takes_the_known_network_through_its_profile(self):
        self.assert_alert(self.zorvi('join', 'Home', passphrase='correct horse battery'), 'online or not')
        [profile] = self.profiles()
        self.mock.SetDeviceDisconnected(self.device)
        self.assertEqual(self.zorvi('settings', 'set', 'auto_connect_flg', '1').returncode, 0)
        # The memory keychain of the join above is gone: NetworkManager's copy of the key is what joins.
        result = self.zorvi('autojoin')
        self.assertIn('Home', result.stdout, result.stderr)
        self.assertNotIn('no network joined', result.stderr)
        self.assertEqual(self.calls(MANAGER, 'ActivateConnection'), [[profile, self.device, self.access_points['wpa2']]])
        self.assertEqual((self.profiles(), self.calls(profile, 'UpdateUnsaved')), ([profile], []))
        self.assertEqual(self.device_state(), 100)

    def test_without_a_driver_named_networkmanager_is_taken_while_it_answers(self):
        self.assertIn('AA:BB:CC:00:00:04', self.scanned(driver=()))
        result = self.zorvi('drivers', driver=())
        self.assertEqual(result.stdout.splitlines()[-1], 'In use: NetworkManager manages wlan0', result.stdout)
        # One that leaves its Wi-Fi devices to others is passed over.
        for path in (self.device, self.second_device):
            self.mock.SetDeviceManaged(path, False)
        result = self.zorvi('drivers', driver=())
        self.assertIn('NetworkManager leaves wlan0, wlan1 unmanaged', result.stdout)
        self.assertTrue(result.stdout.splitlines()[-1].startswith('In use: Simulated radio:'), result.stdout)
        self.stop_network_manager()
        for _ in range(50):
            if not self.bus.name_has_owner(NM):
                break
            time.sleep(0.1)
        simulated = self.scanned(driver=())
        self.assertTrue(simulated)
        self.assertFalse(any(bssid.startswith('AA:BB:CC:00:') for bssid in simulated))


if __name__ == '__main__':
    unittest.main(testRunner=unittest.TextTestRunner(stream=sys.stdout, verbosity=2))
