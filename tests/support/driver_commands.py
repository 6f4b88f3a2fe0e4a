'''The zorvi command and the driver session, as the driver tests run them against a stand-in.

A test case mixes DriverCommands in and sets DRIVER (the name --driver takes) and PLUGIN (the
plugin file, for the driver session), and self.data, a temporary directory for the database.
'''

import json
import os
import subprocess

ZORVI = os.environ.get('ZORVI_BINARY', 'zorvi')
DRIVER_SESSION = os.environ.get('ZORVI_DRIVER_SESSION')

# JoinResult
JOINED = 0
FAILED = -1
NOT_IN_RANGE = -3
TIMED_OUT = -6
REFUSED = -26
NOT_IN_SCAN = 1000
NOT_SUPPORTED = 1003

ALERTS = {
    'online or not': ('Connected to the network', 'You are connected'),
    'refused': ('The password was not accepted',),
    'timed out': ('The network did not respond in time',),
    'not joined': ('Could not join this network',),
    'not permitted': ('does not let you join networks',),
    'needs a profile': ('company account (802.1X)',),
    'not supported': ("the system's wireless service cannot join WEP networks",),
    'kept key': ('the one given was not tried and is not kept',),
}


class DriverCommands:
    DRIVER = None
    PLUGIN = None

    def zorvi(self, *arguments, passphrase=None, driver=None, env=None):
        driver = ('--driver', self.DRIVER) if driver is None else driver
        command = [ZORVI, *arguments, *driver, '--data-dir', self.data.name, '--keychain', 'memory']
        if passphrase is not None:
            command.append('--passphrase-stdin')
        result = subprocess.run(command, input=None if passphrase is None else passphrase + '\n',
                                capture_output=True, text=True, timeout=90,
                                env={**os.environ, **(env or {})})
        if passphrase:
            self.assertNotIn(passphrase, result.stdout + result.stderr)
        return result

    def scanned(self, **options):
        result = self.zorvi('scan', '--json', **options)
        self.assertEqual(result.returncode, 0, result.stderr)
        return {record['BSSID']: record for record in json.loads(result.stdout)}

    def scan_failure(self, env=None):
        result = self.zorvi('scan', '--json', env=env)
        self.assertNotEqual(result.returncode, 0, result.stdout)
        self.assertEqual(result.stdout, '')
        [line] = [line for line in result.stderr.splitlines() if 'gave no list' in line]
        return line

    def session(self, *command, env=None):
        result = subprocess.run([DRIVER_SESSION, self.PLUGIN, *command], capture_output=True, text=True,
                                timeout=90, env={**os.environ, **(env or {})})
        if command[0].startswith('join') and len(command) > 2 and command[2]:
            self.assertNotIn(command[2], result.stdout + result.stderr)
        return result

    def join_code(self, bssid, passphrase=None, *options):
        result = self.session('join', bssid, *([] if passphrase is None else [passphrase]), *options)
        self.assertEqual(result.returncode, 0, result.stderr)
        return int(result.stdout)

    def current_network(self, env=None):
        result = self.session('current', env=env)
        self.assertEqual(result.returncode, 0, result.stderr)
        return json.loads(result.stdout)

    def assert_alert(self, result, alert):
        self.assertTrue(any(text in result.stdout for text in ALERTS[alert]), result.stdout + result.stderr)
