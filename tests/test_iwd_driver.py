'''The iwd driver through the zorvi command and Zorvi's loader, against a stand-in iwd.

A private system bus carries support/iwd_mock.py, iwd's documented D-Bus interface on
python-dbusmock, so that nothing here reaches the machine's own. There is no wireless interface
here, so the kernel's scan cache has nothing to add: each record is what iwd alone says.
support/DriverSession.cpp runs one driver command through the loader, for the raw records and
the extensions the command does not reach.
'''

import json
import os
import subprocess
import sys
import tempfile
import threading
import time
import unittest
from pathlib import Path

import dbus
import dbusmock

sys.path.insert(0, str(Path(__file__).parent / 'support'))
from driver_commands import (FAILED, JOINED, NOT_IN_RANGE, NOT_IN_SCAN, NOT_SUPPORTED, REFUSED,  # noqa: E402
                             DriverCommands)

IWD_DRIVER = os.environ.get('ZORVI_IWD_DRIVER', 'libzorvi-driver-iwd.so')
MOCK_TEMPLATE = str(Path(__file__).parent / 'support' / 'iwd_mock.py')

IWD = 'net.connman.iwd'
STATION_PATH = '/net/connman/iwd/0/4'
STATION = IWD + '.Station'
AGENT = IWD + '.Agent'
KNOWN_NETWORK = IWD + '.KnownNetwork'

# name: type, signal (hundredths of a dBm), pass phrase, access points
NETWORKS = {
    'Home': ('psk', -4000, 'right horse', ['AA:BB:CC:00:00:02', 'AA:BB:CC:00:00:12']),
    'Open Cafe': ('open', -5000, '', ['AA:BB:CC:00:00:01']),
    'Old Router': ('wep', -6000, 'old', ['AA:BB:CC:00:00:03']),
    'Office': ('8021x', -7050, '', ['AA:BB:CC:00:00:04']),
}
HIDDEN = ('AA:BB:CC:00:00:05', -8000, 'psk', 'Secret', 'hidden horse')

class IwdDriverTest(DriverCommands, dbusmock.DBusTestCase):
    DRIVER = IWD_DRIVER
    PLUGIN = IWD_DRIVER
    parameters = {}

    @classmethod
    def setUpClass(cls):
        cls.start_system_bus()
        cls.bus = cls.get_dbus(system_bus=True)

    def setUp(self):
        self.iwd, root = self.spawn_server_template(MOCK_TEMPLATE, self.parameters, stdout=subprocess.DEVNULL)
        self.mock = dbus.Interface(root, dbusmock.MOCK_IFACE)
        self.networks = {name: self.add_network(name) for name in NETWORKS}
        self.mock.AddHiddenAccessPoint(*HIDDEN)
        self.data = tempfile.TemporaryDirectory()
        self.addCleanup(self.data.cleanup)
        self.addCleanup(self.stop_iwd)

    def stop_iwd(self):
        if self.iwd.poll() is None:
            self.iwd.terminate()
            self.iwd.wait()

    def add_network(self, name, after_scan=False):
        kind, signal, passphrase, addresses = NETWORKS[name]
        return self.mock.AddNetwork(name, kind, signal, passphrase, dbus.Array(addresses, signature='s'),
                                    after_scan)

    def records(self):
        result = self.session('scan')
        self.assertEqual(result.returncode, 0, result.stderr)
        return json.loads(result.stdout)

    def record_named(self, name):
        return next(record for record in self.records() if record.get('SSID_STR') == name)

    def join_code(self, name, passphrase=None, *options):
        return super().join_code(self.record_named(name)['BSSID'], passphrase, *options)

    def calls(self, path, method):
        mock = dbus.Interface(self.bus.get_object(IWD, path), dbusmock.MOCK_IFACE)
        return [list(arguments) for _, arguments in mock.GetMethodCalls(method)]

    def objects(self):
        return self.bus.get_object(IWD, '/').GetManagedObjects(dbus_interface='org.freedesktop.DBus.ObjectManager')

    def known_networks(self):
        return sorted(str(properties[KNOWN_NETWORK]['Name']) for properties in self.objects().values()
                      if KNOWN_NETWORK in properties)

    def station(self):
        return self.objects()[dbus.ObjectPath(STATION_PATH)][STATION]

    def assert_agent_gone(self):
        self.assertEqual(list(self.mock.GetAgents()), [])
        registered = self.calls('/net/connman/iwd', 'RegisterAgent')
        self.assertEqual(self.calls('/net/connman/iwd', 'UnregisterAgent'), registered)


class Iwd23Test(IwdDriverTest):
    '''iwd as Debian 12 ships it (2.3): no BasicServiceSet objects.'''

    def test_scan_lists_each_network_once_with_a_stable_made_up_address(self):
        records = self.records()
        by_name = {record.get('SSID_STR', '[hidden]'): record for record in records}
        # iwd's order (its signal strength here), the hidden access point last.
        self.assertEqual([record.get('SSID_STR') for record in records],
                         ['Home', 'Open Cafe', 'Old Router', 'Office', None])
        expected = {
            # name: RSSI, the security keys Zorvi reads
            'Home': (-40, {'RSN_IE': 'psk', 'WEP': False}),
            'Open Cafe': (-50, {'WEP': False}),
            'Old Router': (-60, {'WEP': True}),
            'Office': (-70, {'RSN_IE': '8021x', 'WEP': False}),
        }
        for name, (rssi, security) in expected.items():
            with self.subTest(name):
                record = by_name[name]
                self.assertEqual(record['IWD_TYPE'], NETWORKS[name][0])
                self.assertEqual(record['RSSI'], rssi)
                self.assertEqual({key: record[key] for key in ('RSN_IE', 'WPA_IE', 'WEP') if key in record}, security)
                self.assertEqual((record['SSID'], record['AP_MODE'], record['IWD_MADE_UP_BSSID']), (name, 2, True))
                # iwd says neither: they are left out, not guessed.
                self.assertNotIn('CHANNEL', record)
                self.assertNotIn('NOISE', record)
                # Locally administered, never a vendor's.
                self.assertEqual(int(record['BSSID'][:2], 16) & 0x03, 0x02)
        self.assertEqual(len({record['BSSID'] for record in records}), len(records))
        self.assertEqual([record['BSSID'] for record in self.records()], [record['BSSID'] for record in records])
        self.assertEqual(by_name['[hidden]'], {'BSSID': 'aa:bb:cc:00:00:05', 'RSSI': -80, 'AP_MODE': 2, 'WEP': False,
                                               'RSN_IE': 'psk', 'IWD_TYPE': 'psk'})

    def test_zorvi_scan_shows_the_networks_with_their_security(self):
        result = self.zorvi('scan', '--json')
        self.assertEqual(result.returncode, 0, result.stderr)
        shown = {record['SSID_STR']: record['OPEN_NETWORK'] for record in json.loads(result.stdout)}
        self.assertEqual(shown, {'Home': 'WPA2', 'Open Cafe': 'OPEN', 'Old Router': 'WEP', 'Office': 'WPA2',
                                 '[hidden]': 'WPA2'})

    def test_scan_waits_for_the_scan_it_asked_for_or_found_under_way(self):
        for already_scanning in (False, True):
            with self.subTest(already_scanning=already_scanning):
                self.add_network_later(f'Late Arrival {int(already_scanning)}')
                if already_scanning:
                    self.bus.get_object(IWD, STATION_PATH).Scan(dbus_interface=STATION)
                names = [record.get('SSID_STR') for record in self.records()]
                self.assertIn(f'Late Arrival {int(already_scanning)}', names)
                self.assertFalse(self.station()['Scanning'])

    def add_network_later(self, name):
        NETWORKS.setdefault(name, ('open', -3000, '', []))
        self.addCleanup(NETWORKS.pop, name, None)
        self.add_network(name, after_scan=True)

    def test_a_scan_without_a_list_says_why(self):
        self.assertIn('no Wi-Fi device wlan9', self.scan_failure(env={'ZORVI_WIFI_INTERFACE': 'wlan9'}))
        self.assertEqual(len(self.records()), 5, 'wlan0 named is the device')
        self.mock.SetPowered(False)
        self.assertIn('wlan0 is turned off in iwd', self.scan_failure())
        self.mock.SetPowered(True)
        self.stop_iwd()
        for _ in range(50):
            if not self.bus.name_has_owner(IWD):
                break
            time.sleep(0.1)
        self.assertIn('iwd does not answer on the system bus', self.scan_failure())

    def test_a_join_gives_the_pass_phrase_through_an_agent_it_removes_after(self):
        result = self.zorvi('join', 'Home', passphrase='right horse')
        self.assert_alert(result, 'online or not')
        self.assertEqual(self.known_networks(), ['Home'])
        self.assertEqual(self.station()['State'], 'connected')
        [[agent]] = self.calls('/net/connman/iwd', 'RegisterAgent')
        self.assert_agent_gone()
        # Known now, iwd joins with the key it kept and asks no agent, whatever key is given;
        # the key it kept stays, and the log says the one given was not tried.
        self.assertEqual(self.join_code('Home', 'right horse'), JOINED)
        self.session('disconnect')
        result = self.session('join', self.record_named('Home')['BSSID'], 'wrong horse')
        self.assertEqual(int(result.stdout), JOINED, result.stderr)
        self.assertIn('with the pass phrase it keeps; the one given was not tried', result.stderr)
        self.assertEqual(len(self.calls(self.networks['Home'], 'Connect')), 3)
        self.assertEqual(self.known_networks(), ['Home'])
        self.session('disconnect')
        result = self.zorvi('join', 'Home', passphrase='wrong horse')
        self.assert_alert(result, 'online or not')
        self.assert_alert(result, 'kept key')
        self.assertEqual(len(self.calls(self.networks['Home'], 'Connect')), 4)
        self.assert_agent_gone()

    def test_a_key_iwd_keeps_that_fails_gives_way_to_the_one_given(self):
        cases = [
            # what, pass phrase given, alert
            ('the key changed, the new one given', 'right horse', 'online or not'),
            ('the key changed, a wrong one given', 'wrong horse', 'refused'),
        ]
        for what, passphrase, alert in cases:
            with self.subTest(what):
                self.mock.KnowNetwork(self.networks['Home'], 'old horse')
                connects = len(self.calls(self.networks['Home'], 'Connect'))
                result = self.zorvi('join', 'Home', passphrase=passphrase)
                self.assert_alert(result, alert)
                self.assertNotIn('was not tried', result.stdout)
                # The kept key's join, then one with the key given; iwd keeps the network it knew.
                self.assertEqual(len(self.calls(self.networks['Home'], 'Connect')), connects + 2)
                self.assertEqual(self.known_networks(), ['Home'])
                self.assert_agent_gone()
                self.session('disconnect')

    def test_an_open_network_is_joined_without_a_pass_phrase(self):
        result = self.zorvi('join', 'Open Cafe')
        self.assert_alert(result, 'online or not')
        self.assertEqual(self.station()['ConnectedNetwork'], self.networks['Open Cafe'])
        self.assert_agent_gone()

    def test_a_failed_join_says_why_and_leaves_no_known_network(self):
        cases = [
            # what, network, outcome, pass phrase, alert
            ('wrong pass phrase', 'Home', 'handshake', 'wrong horse', 'refused'),
            ('wrong pass phrase, kept by iwd', 'Home', 'handshake-remembered', 'wrong horse', 'refused'),
            ('too short for WPA', 'Home', 'handshake', 'short', 'refused'),
            ('not printable', 'Home', 'handshake', 'right\thorse', 'refused'),
            ('no answer', 'Home', 'timeout', 'right horse', 'timed out'),
            ('WEP, which iwd cannot join', 'Old Router', 'handshake', 'old', 'not supported'),
            ('802.1X, not provisioned', 'Office', 'handshake', 'whatever it is', 'not joined'),
        ]
        for what, name, outcome, passphrase, alert in cases:
            with self.subTest(what):
                self.mock.SetJoinOutcome(self.networks[name], outcome)
                result = self.zorvi('join', name, passphrase=passphrase)
                self.assert_alert(result, alert)
                self.assertEqual(self.known_networks(), [])
                self.assertEqual(self.station()['State'], 'disconnected')
                self.assert_agent_gone()

    def test_the_codes_of_a_join(self):
        cases = [
            # what, network, outcome, pass phrase, code
            ('no pass phrase for a secured network', 'Home', 'handshake', None, REFUSED),
            ('wrong pass phrase', 'Home', 'handshake', 'wrong horse', REFUSED),
            ('gone out of range', 'Open Cafe', 'vanish', None, NOT_IN_SCAN),
            ('WEP, which iwd has none of', 'Old Router', 'handshake', 'old', NOT_SUPPORTED),
            # Last: known to iwd from then on, Home takes no pass phrase again.
            ('answered while still connecting', 'Home', 'configuring', 'right horse', JOINED),
        ]
        for what, name, outcome, passphrase, code in cases:
            with self.subTest(what):
                self.mock.SetJoinOutcome(self.networks[name], outcome)
                self.assertEqual(self.join_code(name, passphrase), code)
                self.assert_agent_gone()
                self.assertEqual(self.station()['State'], 'connected' if code == JOINED else 'disconnected')

    def test_a_join_that_dhcp_never_answers_is_joined_without_internet(self):
        # iwd stays connecting after the join's answer; the driver waits out the join's time
        # and says joined, for the internet check to say the rest; the pass phrase worked, so
        # the network stays known and the station stays on it.
        self.mock.SetJoinOutcome(self.networks['Home'], 'no-address')
        result = self.zorvi('join', 'Home', passphrase='right horse')
        self.assert_alert(result, 'online or not')
        self.assertIn('DHCP has not given it an address', result.stderr)
        self.assertEqual(self.known_networks(), ['Home'])
        self.assertEqual(self.station()['State'], 'connecting')
        self.assertEqual(self.calls(STATION_PATH, 'Disconnect'), [])
        self.assert_agent_gone()

    def test_a_hidden_network_without_its_name_is_not_asked_for(self):
        hidden = next(record for record in self.records() if 'SSID_STR' not in record)
        result = self.session('join', hidden['BSSID'], 'hidden horse')
        self.assertEqual(int(result.stdout), NOT_IN_RANGE, result.stderr)
        self.assertEqual(self.calls(STATION_PATH, 'ConnectHiddenNetwork'), [])

    def test_a_hidden_network_is_joined_by_its_name(self):
        cases = [
            # what, name typed, the hidden access points added, code, hidden joins asked for
            ('a hidden one', 'Secret', [], JOINED, ['Secret']),
            # iwd would refuse a hidden join of a name it lists (NotHidden).
            ('one iwd lists', 'Open Cafe', [], JOINED, []),
            ('none of that name', 'Nobody', [], NOT_IN_SCAN, ['Nobody']),
            ('two of that name, differently secured', 'Secret',
             [('AA:BB:CC:00:00:06', -7000, 'open', 'Secret', '')], FAILED, ['Secret']),
        ]
        for index, (what, name, more, code, asked) in enumerate(cases):
            with self.subTest(what):
                if index:
                    # Each in a world of its own: a join leaves iwd a known network.
                    self.doCleanups()
                    self.setUp()
                for access_point in more:
                    self.mock.AddHiddenAccessPoint(*access_point)
                self.records()
                # As a join by hand gives it: the name alone.
                record = json.dumps({'SSID_STR': name, 'SSID': name})
                result = self.session('join-record', record, 'hidden horse')
                self.assertEqual(int(result.stdout), code, result.stderr)
                self.assertEqual(self.calls(STATION_PATH, 'ConnectHiddenNetwork'), [[n] for n in asked])
                self.assert_agent_gone()
                if code == FAILED:
                    self.assertIn('each secured differently', result.stderr)
                self.assertEqual(self.known_networks(), [name] if code == JOINED else [])

    def test_the_agent_answers_iwd_alone(self):
        self.mock.SetJoinOutcome(self.networks['Home'], 'stall')
        answers = {}

        def join():
            answers['code'] = self.join_code('Home', 'right horse', '--cancel-after', '2000')
        joining = threading.Thread(target=join)
        joining.start()
        for _ in range(100):
            agents = list(self.mock.GetAgents())
            if agents and self.calls(self.networks['Home'], 'Connect'):
                break
            time.sleep(0.02)
        [(owner, path)] = agents
        agent = dbus.Interface(self.bus.get_object(owner, path), AGENT)
        with self.assertRaises(dbus.exceptions.DBusException) as refused:
            agent.RequestPassphrase(dbus.ObjectPath(self.networks['Home']))
        self.assertEqual(refused.exception.get_dbus_name(), AGENT + '.Error.Canceled')
        self.assertNotIn('right horse', str(refused.exception))
        joining.join()
        self.assertEqual(answers['code'], FAILED)

    def test_a_cancelled_join_ends_at_once_and_leaves_nothing_behind(self):
        self.mock.SetJoinOutcome(self.networks['Home'], 'stall')
        started = time.monotonic()
        code = self.join_code('Home', 'right horse', '--cancel-after', '300')
        took = time.monotonic() - started
        self.assertEqual(code, FAILED)
        self.assertLess(took, 3)
        self.assertEqual(len(self.calls(STATION_PATH, 'Disconnect')), 1)
        for _ in range(50):
            if self.station()['State'] == 'disconnected':
                break
            time.sleep(0.05)
        self.assertEqual(self.station()['State'], 'disconnected')
        self.assertEqual(self.known_networks(), [])
        self.assertIsNone(self.current_network())
        self.assert_agent_gone()

    def test_the_current_network_is_the_connected_one_until_a_disconnect(self):
        self.assertIsNone(self.current_network())
        self.assertEqual(self.join_code('Home', 'right horse'), JOINED)
        self.assertEqual(self.current_network(), self.record_named('Home'))
        result = self.session('disconnect')
        self.assertEqual((result.returncode, result.stdout.strip()), (0, 'true'), result.stderr)
        self.assertEqual(self.station()['State'], 'disconnected')
        self.assertIsNone(self.current_network())
        # iwd refuses to disconnect a station on no network, which is what was asked for.
        result = self.session('disconnect')
        self.assertEqual((result.returncode, result.stdout.strip()), (0, 'true'), result.stderr)


class ExtendedServiceSetTest(IwdDriverTest):
    '''iwd 2.20 on: each network names its access points.'''

    parameters = {'extended_service_set': True}

    def test_scan_lists_each_access_point_by_its_address(self):
        records = self.records()
        self.assertEqual([(record.get('SSID_STR'), record['BSSID']) for record in records], [
            ('Home', 'aa:bb:cc:00:00:02'), ('Home', 'aa:bb:cc:00:00:12'), ('Open Cafe', 'aa:bb:cc:00:00:01'),
            ('Old Router', 'aa:bb:cc:00:00:03'), ('Office', 'aa:bb:cc:00:00:04'), (None, 'aa:bb:cc:00:00:05')])
        self.assertFalse(any('IWD_MADE_UP_BSSID' in record for record in records))

    def test_the_current_network_is_the_access_point_the_station_is_on(self):
        self.assertEqual(self.join_code('Home', 'right horse'), JOINED)
        self.assertEqual(self.current_network()['BSSID'], 'aa:bb:cc:00:00:02')


if __name__ == '__main__':
    unittest.main(testRunner=unittest.TextTestRunner(stream=sys.stdout, verbosity=2))
