'''The wpasupplicant driver through the zorvi command, against a stand-in wpa_supplicant.

A private system bus carries support/wpasupplicant_mock.py, wpa_supplicant's D-Bus interface as
python-dbusmock gives it, so that nothing here reaches the machine's own daemon. The driver's
extensions go through support/DriverSession.cpp, Zorvi's loader running one driver command.
'''

import hashlib
import json
import os
import subprocess
import sys
import tempfile
import time
import unittest
from pathlib import Path

import dbus
import dbusmock

sys.path.insert(0, str(Path(__file__).parent / 'support'))
from driver_commands import (DRIVER_SESSION, FAILED, JOINED, NOT_IN_SCAN, REFUSED, TIMED_OUT,  # noqa: E402
                             DriverCommands)

WPASUPPLICANT_DRIVER = os.environ.get('ZORVI_WPASUPPLICANT_DRIVER')
needs_driver_session = unittest.skipUnless(DRIVER_SESSION and WPASUPPLICANT_DRIVER,
                                           'needs ZORVI_DRIVER_SESSION and ZORVI_WPASUPPLICANT_DRIVER, as ctest sets')
MOCK_TEMPLATE = str(Path(__file__).parent / 'support' / 'wpasupplicant_mock.py')

SERVICE = 'fi.w1.wpa_supplicant1'
INTERFACE = SERVICE + '.Interface'
NETWORK = SERVICE + '.Network'


NONE = dbus.Array([], signature='s')
KEY = 'right horse'

# name (bytes), BSSID, frequency, dBm, mode, Privacy, WPA, RSN key managements, key, behaviour
ACCESS_POINTS = {
    'open': (b'Open Cafe', 'aa:bb:cc:00:00:01', 2412, -35, 'infrastructure', False, [], [], '', ''),
    'wep': (b'Old Router', 'aa:bb:cc:00:00:02', 2437, -60, 'infrastructure', True, [], [], '', ''),
    'wpa': (b'Legacy', 'aa:bb:cc:00:00:03', 2462, -71, 'infrastructure', True, ['wpa-psk'], [], KEY, ''),
    'wpa2': (b'Home', 'aa:bb:cc:00:00:04', 5180, -48, 'infrastructure', True, [], ['wpa-psk'], KEY, ''),
    'hidden': (b'Attic', 'aa:bb:cc:00:00:05', 5745, -66, 'infrastructure', True, [], ['wpa-psk'], KEY, 'hidden-'),
    'adhoc': (b'Party', 'aa:bb:cc:00:00:06', 2484, -80, 'ad-hoc', False, [], [], '', ''),
    'latin1': (b'Caf\xe9', 'aa:bb:cc:00:00:07', 5975, -55, 'infrastructure', True, [], ['wpa-psk'], KEY, ''),
    'wpa3': (b'Modern', 'aa:bb:cc:00:00:08', 5955, -50, 'infrastructure', True, [], ['sae'], KEY, ''),
    'mixed': (b'Both', 'aa:bb:cc:00:00:09', 2412, -52, 'infrastructure', True, [], ['wpa-psk', 'sae'], KEY, ''),
    'enterprise': (b'Office', 'aa:bb:cc:00:00:0a', 5500, -58, 'infrastructure', True, [], ['wpa-eap'], '', ''),
    'silent': (b'Far Away', 'aa:bb:cc:00:00:0b', 2437, -90, 'infrastructure', True, [], ['wpa-psk'], KEY,
               'silent'),
    'silent-sae': (b'Far Modern', 'aa:bb:cc:00:00:0e', 5180, -91, 'infrastructure', True, [], ['sae'], KEY,
                   'silent'),
    'owe': (b'Enhanced Open', 'aa:bb:cc:00:00:0d', 5200, -45, 'infrastructure', True, [], ['owe'], '', ''),
    'vanishing': (b'Moving Van', 'aa:bb:cc:00:00:0c', 2462, -85, 'infrastructure', False, [], [], '',
                  'vanishing'),
}



class WpaSupplicantDriverTest(DriverCommands, dbusmock.DBusTestCase):
    DRIVER = 'wpasupplicant'
    PLUGIN = WPASUPPLICANT_DRIVER

    @classmethod
    def setUpClass(cls):
        cls.start_system_bus()
        cls.bus = cls.get_dbus(system_bus=True)

    def setUp(self):
        self.daemon, root = self.spawn_server_template(MOCK_TEMPLATE, {}, stdout=subprocess.DEVNULL)
        self.mock = dbus.Interface(root, dbusmock.MOCK_IFACE)
        self.interface = self.mock.AddInterface('wlan0')
        self.bss = {key: self.add_access_point(self.interface, *values) for key, values in ACCESS_POINTS.items()}
        self.second_interface = self.mock.AddInterface('wlan1')
        self.add_access_point(self.second_interface, b'Upstairs', 'aa:bb:cc:00:01:01', 2412, -30, 'infrastructure',
                              False, [], [], '', '')
        self.data = tempfile.TemporaryDirectory()
        self.addCleanup(self.data.cleanup)
        self.addCleanup(self.stop_daemon)

    def stop_daemon(self):
        if self.daemon.poll() is None:
            self.daemon.terminate()
            self.daemon.wait()

    def add_access_point(self, interface, ssid, bssid, frequency, signal, mode, privacy, wpa, rsn, key, behaviour):
        return self.mock.AddAccessPoint(interface, bssid, dbus.ByteArray(ssid), dbus.UInt16(frequency),
                                        dbus.Int16(signal), mode, privacy, dbus.Array(wpa, signature='s'),
                                        dbus.Array(rsn, signature='s'), key, behaviour)

    def interface_object(self, path=None):
        return self.bus.get_object(SERVICE, path or self.interface)

    def interface_property(self, name, path=None):
        return self.interface_object(path).Get(INTERFACE, name, dbus_interface=dbus.PROPERTIES_IFACE)

    def calls(self, method, path=None):
        mock = dbus.Interface(self.interface_object(path), dbusmock.MOCK_IFACE)
        return [arguments for _, arguments in mock.GetMethodCalls(method)]

    def blocks(self):
        '''Each network block as wpa_supplicant keeps it, keys and all, with whether it is enabled.'''
        return [(dict(self.mock.GetNetworkSettings(path)),
                 bool(self.bus.get_object(SERVICE, path).Get(NETWORK, 'Enabled',
                                                             dbus_interface=dbus.PROPERTIES_IFACE)))
                for path in self.interface_property('Networks')]

    def add_block(self, **settings):
        return self.interface_object().AddNetwork(settings, dbus_interface=INTERFACE)

    def test_scan_gives_every_bss_with_the_contract_keys(self):
        records = self.scanned()
        expected = {
            # BSSID: name, security word, RSSI (dBm), channel, AP_MODE
            'AA:BB:CC:00:00:01': ('Open Cafe', 'OPEN', -35, 1, 2),
            'AA:BB:CC:00:00:02': ('Old Router', 'WEP', -60, 6, 2),
            'AA:BB:CC:00:00:03': ('Legacy', 'WPA', -71, 11, 2),
            'AA:BB:CC:00:00:04': ('Home', 'WPA2', -48, 36, 2),
            'AA:BB:CC:00:00:05': ('[hidden]', 'WPA2', -66, 149, 2),
            'AA:BB:CC:00:00:07': ('Caf\\xe9', 'WPA2', -55, 5, 2),
            'AA:BB:CC:00:00:08': ('Modern', 'WPA2', -50, 1, 2),
            'AA:BB:CC:00:00:09': ('Both', 'WPA2', -52, 1, 2),
            'AA:BB:CC:00:00:0A': ('Office', 'WPA2', -58, 100, 2),
            'AA:BB:CC:00:00:0B': ('Far Away', 'WPA2', -90, 6, 2),
            'AA:BB:CC:00:00:0C': ('Moving Van', 'OPEN', -85, 11, 2),
            'AA:BB:CC:00:00:0E': ('Far Modern', 'WPA2', -91, 36, 2),
            # Encrypted, but with nothing to type: joined as an open network is.
            'AA:BB:CC:00:00:0D': ('Enhanced Open', 'OPEN', -45, 40, 2),
        }
        # Ad-hoc networks are left out of the list unless the settings show them.
        self.assertEqual(sorted(records), sorted(expected))
        for bssid, (name, security, rssi, channel, mode) in expected.items():
            with self.subTest(bssid=bssid):
                record = records[bssid]
                self.assertEqual((record['SSID_STR'], record['OPEN_NETWORK'], record['RSSI'], record['CHANNEL'],
                                  record['AP_MODE'], record['NOISE']),
                                 # wpa_supplicant reports no noise: 0, as Zorvi prints a level not reported.
                                 (name, security, rssi, channel, mode, 0))
        self.assertEqual(self.calls('Scan'), [[{'Type': 'active'}]])

    def test_a_scan_waits_for_the_one_running_and_falls_back_to_the_last_list(self):
        cases = [
            # how the daemon scans, the longest the command may take, what the log says
            ('busy', 5, None),
            ('disabled', 5, 'Scanning is not possible now'),
            ('hang', 25, 'did not end within 15 s'),
        ]
        for behaviour, limit, logged in cases:
            with self.subTest(behaviour):
                self.mock.SetScanBehaviour(self.interface, behaviour)
                started = time.monotonic()
                result = self.zorvi('scan', '--json')
                self.assertLess(time.monotonic() - started, limit)
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertIn('AA:BB:CC:00:00:04', {record['BSSID'] for record in json.loads(result.stdout)})
                if logged:
                    self.assertIn(logged, result.stderr)
                self.stop_daemon()
                self.setUp()

    def test_the_interface_is_the_first_or_the_named_one_added_when_needed(self):
        cases = {'wlan1': ['AA:BB:CC:00:01:01'], 'wlan0': list(self.scanned())}
        for name, bssids in cases.items():
            with self.subTest(interface=name):
                self.assertEqual(sorted(self.scanned(env={'ZORVI_WIFI_INTERFACE': name})), sorted(bssids))
        root = self.bus.get_object(SERVICE, '/fi/w1/wpa_supplicant1')
        root.RemoveInterface(self.second_interface, dbus_interface=SERVICE)
        # Named, it is handed to wpa_supplicant, which then scans on it.
        self.assertEqual(self.scanned(env={'ZORVI_WIFI_INTERFACE': 'wlan1'}), {})
        self.assertEqual(len(root.Get(SERVICE, 'Interfaces', dbus_interface=dbus.PROPERTIES_IFACE)), 2)
        self.assertIn('cannot take the interface wlan7', self.scan_failure(env={'ZORVI_WIFI_INTERFACE': 'wlan7'}))

    def test_a_scan_without_a_list_says_why(self):
        root = self.bus.get_object(SERVICE, '/fi/w1/wpa_supplicant1')
        for path in (self.interface, self.second_interface):
            root.RemoveInterface(path, dbus_interface=SERVICE)
        self.assertIn('wpa_supplicant manages no interface', self.scan_failure())
        self.stop_daemon()
        self.assertIn('wpa_supplicant does not answer', self.scan_failure())

    def test_join_adds_a_minimal_block_with_the_key_as_the_daemon_takes_it(self):
        raw_key = hashlib.pbkdf2_hmac('sha1', KEY.encode(), b'Home', 4096, 32)
        cases = [
            # network, pass phrase, the block wpa_supplicant keeps
            ('Home', KEY, {'ssid': b'Home'.hex(), 'key_mgmt': 'WPA-PSK', 'psk': f'"{KEY}"'}),
            ('Home', raw_key.hex(), {'ssid': b'Home'.hex(), 'key_mgmt': 'WPA-PSK', 'psk': raw_key.hex()}),
            ('Legacy', KEY, {'ssid': b'Legacy'.hex(), 'key_mgmt': 'WPA-PSK', 'psk': f'"{KEY}"'}),
            ('Modern', KEY, {'ssid': b'Modern'.hex(), 'key_mgmt': 'SAE', 'psk': f'"{KEY}"', 'ieee80211w': '2'}),
            ('Both', KEY, {'ssid': b'Both'.hex(), 'key_mgmt': 'WPA-PSK SAE', 'psk': f'"{KEY}"',
                           'ieee80211w': '1'}),
            ('Old Router', 'abcde', {'ssid': b'Old Router'.hex(), 'key_mgmt': 'NONE', 'wep_key0': '"abcde"',
                                     'wep_tx_keyidx': '0'}),
            ('Old Router', '0123456789', {'ssid': b'Old Router'.hex(), 'key_mgmt': 'NONE', 'wep_key0': '0123456789',
                                          'wep_tx_keyidx': '0'}),
            ('Open Cafe', None, {'ssid': b'Open Cafe'.hex(), 'key_mgmt': 'NONE'}),
            ('Enhanced Open', None, {'ssid': b'Enhanced Open'.hex(), 'key_mgmt': 'OWE', 'ieee80211w': '2'}),
        ]
        for network, passphrase, block in cases:
            with self.subTest(network=network, block=block):
                self.interface_object().RemoveAllNetworks(dbus_interface=INTERFACE)
                result = self.zorvi('join', network, passphrase=passphrase)
                self.assert_alert(result, 'online or not')
                self.assertEqual(self.blocks(), [(block, True)])
                self.assertEqual(self.interface_property('State'), 'completed')

    def test_a_failed_join_says_why_and_leaves_the_blocks_as_they_were(self):
        kept = self.add_block(ssid=dbus.ByteArray(b'Open Cafe'), key_mgmt='NONE')
        self.bus.get_object(SERVICE, kept).Set(NETWORK, 'Enabled', True, dbus_interface=dbus.PROPERTIES_IFACE)
        before = self.blocks()
        cases = [
            # network, pass phrase, alert
            ('Home', 'wrong horse', 'refused'),
            ('Modern', 'wrong horse', 'refused'),
            ('Far Away', KEY, 'timed out'),
            ('Moving Van', None, 'not joined'),
            ('Office', 'a user password', 'not joined'),
            ('Home', 'seven c', 'refused'),
            ('Home', 'x' * 64, 'refused'),
            # Names alone, asked for in the air as a hidden network's.
            ('Attic', 'wrong horse', 'refused'),
            ('Nowhere', KEY, 'not joined'),
            ('Nowhere', None, 'not joined'),
        ]
        for network, passphrase, alert in cases:
            with self.subTest(network=network, passphrase=passphrase):
                result = self.zorvi('join', network, passphrase=passphrase)
                self.assert_alert(result, alert)
                self.assertNotEqual(result.returncode, 0)
                self.assertEqual(self.blocks(), before)

    def test_a_wrong_key_is_told_from_the_handshake_or_the_sae_exchange_as_real_wpa_supplicant_does(self):
        cases = [
            # network, what the log says
            ('Home', ['key handshake failed', 'disconnect reason 15']),
            # WPA3 proves the key in authentication, where the access point turns it down.
            ('Modern', ['turned the SAE exchange down']),
            # Both offered: wpa_supplicant takes SAE.
            ('Both', ['turned the SAE exchange down']),
        ]
        for network, logged in cases:
            with self.subTest(network=network):
                result = self.zorvi('join', network, passphrase='wrong horse')
                self.assert_alert(result, 'refused')
                for text in logged:
                    self.assertIn(text, result.stderr)
                # The block that failed is gone, so the daemon stops trying.
                self.assertEqual(self.interface_property('Networks'), [])
                self.assertIn(self.interface_property('State'), ['scanning', 'disconnected'])

    def test_repeated_joins_keep_one_block_and_a_new_key_replaces_it_only_when_it_works(self):
        for _ in range(3):
            self.assert_alert(self.zorvi('join', 'Home', passphrase=KEY), 'online or not')
        [(block, enabled)] = self.blocks()
        self.assertEqual((block['psk'], enabled), (f'"{KEY}"', True))
        self.assert_alert(self.zorvi('join', 'Home', passphrase='wrong horse'), 'refused')
        self.assertEqual([settings['psk'] for settings, _ in self.blocks()], [f'"{KEY}"'])
        if DRIVER_SESSION and WPASUPPLICANT_DRIVER:
            # Without a pass phrase, the block there is joined as it is.
            self.assertEqual(self.join_code('AA:BB:CC:00:00:04'), JOINED)
            self.assertEqual(len(self.blocks()), 1)
            self.assertEqual(len(self.calls('AddNetwork')), 4)

    @needs_driver_session
    def test_a_block_made_elsewhere_is_joined_with_the_key_it_holds(self):
        # As wpa_cli or the configuration file makes them: enterprise sign-in, and a key kept.
        self.add_block(ssid=dbus.ByteArray(b'Office'), key_mgmt='WPA-EAP', eap='PEAP')
        self.add_block(ssid=dbus.ByteArray(b'Home'), key_mgmt='WPA-PSK', psk=KEY)
        cases = [
            # BSSID, pass phrase (an empty one is a caller without any), code
            ('AA:BB:CC:00:00:0A', 'a user password', JOINED),
            ('AA:BB:CC:00:00:04', '', JOINED),
            ('AA:BB:CC:00:00:04', None, JOINED),
            ('AA:BB:CC:00:00:03', '', REFUSED),
        ]
        for bssid, passphrase, code in cases:
            with self.subTest(bssid=bssid, passphrase=passphrase):
                self.assertEqual(self.join_code(bssid, passphrase), code)
                self.assertEqual(len(self.blocks()), 2)
        # The two blocks above, and none of Zorvi's.
        self.assertEqual(len(self.calls('AddNetwork')), 2)

    def test_a_block_is_saved_only_where_the_configuration_allows_it(self):
        for allowed in (False, True):
            with self.subTest(update_config=allowed):
                self.interface_object().RemoveAllNetworks(dbus_interface=INTERFACE)
                self.mock.SetUpdateConfig(allowed)
                self.assert_alert(self.zorvi('join', 'Open Cafe'), 'online or not')
                saved = self.mock.GetSavedNetworks(self.interface)
                self.assertEqual([dict(block) for block in saved],
                                 [{'ssid': b'Open Cafe'.hex(), 'key_mgmt': 'NONE'}] if allowed else [])

    def test_blocks_that_select_network_disabled_are_enabled_again(self):
        other = self.add_block(ssid=dbus.ByteArray(b'Elsewhere'), key_mgmt='NONE')
        self.bus.get_object(SERVICE, other).Set(NETWORK, 'Enabled', True, dbus_interface=dbus.PROPERTIES_IFACE)
        for passphrase, alert in ((KEY, 'online or not'), ('wrong horse', 'refused')):
            with self.subTest(alert):
                self.assert_alert(self.zorvi('join', 'Home', passphrase=passphrase), alert)
                self.assertIn(({'ssid': b'Elsewhere'.hex(), 'key_mgmt': 'NONE'}, True), self.blocks())

    @needs_driver_session
    def test_a_hidden_network_is_asked_for_by_name(self):
        # The BSS the scan found without a name, given the name it has.
        record = {'BSSID': 'aa:bb:cc:00:00:05', 'SSID_STR': 'Attic'}
        result = self.session('join-record', json.dumps(record), KEY)
        self.assertEqual((result.returncode, result.stdout.strip()), (0, str(JOINED)), result.stderr)
        [(block, _)] = self.blocks()
        self.assertEqual((block['ssid'], block['scan_ssid']), (b'Attic'.hex(), '1'))

    def test_a_hidden_network_typed_by_name_is_joined_through_the_answer_to_its_name(self):
        # The scan has it without a name, so the name goes alone: no BSSID to follow.
        self.assertEqual(self.scanned()['AA:BB:CC:00:00:05']['SSID_STR'], '[hidden]')
        result = self.zorvi('join', 'Attic', passphrase=KEY)
        self.assert_alert(result, 'online or not')
        [(block, enabled)] = self.blocks()
        # Either of WPA2 and WPA3, as nothing in the air says which.
        self.assertEqual((block['ssid'], block['scan_ssid'], block['key_mgmt'], block['psk'], enabled),
                         (b'Attic'.hex(), '1', 'WPA-PSK SAE', f'"{KEY}"', True))
        if DRIVER_SESSION and WPASUPPLICANT_DRIVER:
            current = self.current_network()
            self.assertEqual((current['BSSID'], current['SSID_STR']), ('AA:BB:CC:00:00:05', 'Attic'))
        # The access point's answer to its name is listed beside its nameless beacons.
        result = self.zorvi('scan', '--json')
        self.assertEqual(sorted(record['SSID_STR'] for record in json.loads(result.stdout)
                                if record['BSSID'] == 'AA:BB:CC:00:00:05'), ['Attic', '[hidden]'])
        # Asked for again, by name or through the nameless record given the name: still one block.
        self.assert_alert(self.zorvi('join', 'Attic', passphrase=KEY), 'online or not')
        if DRIVER_SESSION and WPASUPPLICANT_DRIVER:
            record = {'BSSID': 'aa:bb:cc:00:00:05', 'SSID_STR': 'Attic'}
            result = self.session('join-record', json.dumps(record), KEY)
            self.assertEqual(result.stdout.strip(), str(JOINED), result.stderr)
        [(block, enabled)] = self.blocks()
        self.assertEqual((block['ssid'], enabled), (b'Attic'.hex(), True))

    @needs_driver_session
    def test_the_current_network_is_the_completed_bss_until_a_disconnect(self):
        self.assertIsNone(self.current_network())
        self.assertEqual(self.join_code('AA:BB:CC:00:00:04', KEY), JOINED)
        self.assertEqual(self.current_network(), {
            'BSSID': 'AA:BB:CC:00:00:04', 'SSID_STR': 'Home', 'SSID': 'Home', 'RSSI': -48, 'CHANNEL': 36,
            'AP_MODE': 2, 'WEP': False,
            'RSN_IE': {'KeyMgmt': ['wpa-psk'], 'Pairwise': ['ccmp'], 'Group': 'ccmp'}})
        self.assertIsNone(self.current_network(env={'ZORVI_WIFI_INTERFACE': 'wlan1'}))
        # WPA3 is told by a key of its own, beside the RSN element's key managements.
        self.assertEqual(self.join_code('AA:BB:CC:00:00:08', KEY), JOINED)
        self.assertEqual((self.current_network()['SAE'], self.current_network()['RSN_IE']['KeyMgmt']), (True, ['sae']))
        for _ in range(2):
            # The second time wpa_supplicant answers NotConnected: joined to none, as asked.
            result = self.session('disconnect')
            self.assertEqual((result.returncode, result.stdout.strip()), (0, 'true'), result.stderr)
            self.assertIsNone(self.current_network())
        self.assertEqual(len(self.calls('Disconnect')), 2)

    @needs_driver_session
    def test_after_a_wrong_key_disconnect_answers_joined_to_none(self):
        self.assertEqual(self.join_code('AA:BB:CC:00:00:04', 'wrong horse'), REFUSED)
        result = self.session('disconnect')
        self.assertEqual((result.returncode, result.stdout.strip()), (0, 'true'), result.stderr)

    @needs_driver_session
    def test_a_cancelled_join_ends_at_once_and_removes_its_block(self):
        started = time.monotonic()
        code = self.join_code('AA:BB:CC:00:00:0B', KEY, '--cancel-after', '100')
        took = time.monotonic() - started
        self.assertEqual(code, FAILED)
        self.assertLess(took, 3)
        self.assertEqual(self.blocks(), [])
        self.assertIsNone(self.current_network())

    @needs_driver_session
    def test_join_codes_against_the_daemons_sequences(self):
        cases = [
            ('AA:BB:CC:00:00:04', KEY, JOINED),
            ('AA:BB:CC:00:00:04', 'wrong horse', REFUSED),
            ('AA:BB:CC:00:00:08', KEY, JOINED),
            ('AA:BB:CC:00:00:08', 'wrong horse', REFUSED),
            # After the wrong key above, whose rejection the daemon still shows: silence is no
            # wrong key.
            ('AA:BB:CC:00:00:0E', KEY, TIMED_OUT),
            ('AA:BB:CC:00:00:0B', KEY, TIMED_OUT),
            ('AA:BB:CC:00:00:0C', None, NOT_IN_SCAN),
        ]
        for bssid, passphrase, code in cases:
            with self.subTest(bssid=bssid, code=code):
                self.assertEqual(self.join_code(bssid, passphrase), code)

    def drivers(self):
        result = self.zorvi('drivers', driver=())
        self.assertEqual(result.returncode, 0, result.stderr)
        lines = result.stdout.splitlines()
        return {line.split()[0]: line.split(None, 1)[1] for line in lines[:-1]}, lines[-1]

    def test_without_a_driver_wpa_supplicant_is_taken_while_it_has_an_interface(self):
        services, in_use = self.drivers()
        self.assertEqual(list(services), ['networkmanager', 'iwd', 'wpasupplicant'])
        self.assertEqual(services['wpasupplicant'], 'answers   wpa_supplicant on wlan0')
        self.assertTrue(services['networkmanager'].startswith('no'), services)
        self.assertEqual(in_use, 'In use: wpa_supplicant on wlan0')
        self.assertIn('AA:BB:CC:00:00:04', self.scanned(driver=()))

        root = self.bus.get_object(SERVICE, '/fi/w1/wpa_supplicant1')
        for path in (self.interface, self.second_interface):
            root.RemoveInterface(path, dbus_interface=SERVICE)
        services, in_use = self.drivers()
        self.assertEqual(services['wpasupplicant'], 'no        wpa_supplicant manages no interface')
        # Which depends on this machine: whether NetworkManager is installed, though not running here.
        fallbacks = ('Simulated radio: no wireless service answered',
                     'Simulated radio: NetworkManager is installed but not running')
        self.assertIn(in_use, ['In use: ' + reason for reason in fallbacks])
        result = self.zorvi('scan', '--json', driver=())
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn('zorvi: ' + in_use.removeprefix('In use: ') + '\n', result.stderr)
        self.assertFalse(any(record['BSSID'].startswith('AA:BB:CC:00:') for record in json.loads(result.stdout)))


if __name__ == '__main__':
    unittest.main(testRunner=unittest.TextTestRunner(stream=sys.stdout, verbosity=2))
