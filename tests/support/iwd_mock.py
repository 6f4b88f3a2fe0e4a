'''iwd as its D-Bus interface documents it, for python-dbusmock on a private system bus.

One adapter (phy0) with one device, wlan0, in station mode, at the paths iwd uses. Everything is
found through the object manager at "/". The world is set through the mock interface on "/":
AddNetwork, AddHiddenAccessPoint, RemoveNetwork, SetJoinOutcome, SetPowered, KnowNetwork; GetAgents
says which agents are registered.

What iwd does, and this stand-in with it:
- Station.Scan sets Scanning, answers, and clears Scanning once the scan is over; a second Scan
  meanwhile fails with InProgress (as iwd 2.3 does; its documentation says Busy). Networks added or removed meanwhile appear or go when it ends.
- Network.Connect answers only once the join is over. The station goes connecting, then
  connected or back to disconnected. For a psk network iwd has no pass phrase for, it calls
  RequestPassphrase on an agent registered with the agent manager (the Connect caller's own,
  else the first), and fails with NoAgent when there is none, Aborted when the agent gives none,
  InvalidFormat for a pass phrase of other than 8 to 63 printable ASCII characters, and Failed
  when the handshake fails with it (a wrong pass phrase). A join that succeeds makes a
  KnownNetwork, with the pass phrase kept, which later joins use without asking. When the kept
  pass phrase fails in the handshake (Failed, no agent asked), iwd asks the agent on the next
  join, as iwd 2.3 does ("ask_passphrase: true" in its debug log).
- With its own network configuration, iwd answers Connect once the key exchange is over and
  stays connecting until DHCP gives an address; without a DHCP answer it stays connecting and
  keeps asking (iwd 2.3 on a network without DHCP: no state change, no error).
- WEP networks are listed with the type "wep", as iwd 2.3 lists them ("wep (unsupported)" in
  iwctl), and Connect refuses them at once with NotSupported.
- Station.Disconnect ends a join under way (its Connect fails with Aborted) or the connection,
  and fails with NotConnected when there is neither.
- 802.1X networks need provisioning (NotConfigured).
- ConnectHiddenNetwork joins a hidden access point by its name (iwd 2.3 only one that a scan
  has seen, GetHiddenAccessPoints), or fails with NotFound; with NotHidden for the name of a
  network it lists, with ServiceSetOverlap when hidden access points of that name differ in
  security.

The version is a parameter: {"extended_service_set": true} gives each network its
BasicServiceSet objects (ExtendedServiceSet, iwd 2.20 on); without it, as iwd 2.3, there are
none, and nothing says which access points a network has.
'''

import ctypes

import dbus
import dbus.service

import dbusmock
from dbusmock import MOCK_IFACE, mockobject

BUS_NAME = 'net.connman.iwd'
MAIN_OBJ = '/'
MAIN_IFACE = 'org.freedesktop.DBus.ObjectManager'
SYSTEM_BUS = True
IS_OBJECT_MANAGER = True

PREFIX = 'net.connman.iwd.'
DAEMON_OBJ = '/net/connman/iwd'
ADAPTER_OBJ = DAEMON_OBJ + '/0'
DEVICE_OBJ = ADAPTER_OBJ + '/4'
AGENT_MANAGER = PREFIX + 'AgentManager'
ADAPTER = PREFIX + 'Adapter'
DEVICE = PREFIX + 'Device'
STATION = PREFIX + 'Station'
NETWORK = PREFIX + 'Network'
KNOWN_NETWORK = PREFIX + 'KnownNetwork'
BSS = PREFIX + 'BasicServiceSet'
AGENT = PREFIX + 'Agent'

SCAN_SECONDS = 0.2
JOIN_SECONDS = 0.2
AGENT_TIMEOUT_SECONDS = 10

# GLib's main loop runs the mock; its timers are reached the same way, without PyGObject.
_glib = ctypes.cdll.LoadLibrary('libglib-2.0.so.0')
_SOURCE_FUNC = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p)
_timers = []  # each callback must outlive its firing


def _later(seconds, action):
    def fire(_data):
        action()
        return 0
    callback = _SOURCE_FUNC(fire)
    _timers.append(callback)
    _glib.g_timeout_add(ctypes.c_uint(int(seconds * 1000)), callback, None)


def _error(name, text):
    return dbus.exceptions.DBusException(text, name=PREFIX + name)


def _object_name(name, kind):
    return name.encode().hex() + '_' + kind


def _valid_passphrase(passphrase):
    return 8 <= len(passphrase) <= 63 and all(32 <= ord(c) <= 126 for c in passphrase)


class IwdObject(mockobject.DBusMockObject):
    '''A mock object whose own methods are logged as the mock's AddMethod ones are.'''

    def __init__(self, path, interface, props):
        root = mockobject.objects[MAIN_OBJ]
        super().__init__(root.bus_name, path, interface, props)
        self.object_manager = root
        mockobject.objects[path] = self

    def called(self, name, *args):
        self.call_log.append((0, name, list(args)))

    def change(self, interface, changed, invalidated=()):
        for name, value in changed.items():
            self.props[interface][name] = value
        for name in invalidated:
            self.props[interface].pop(name, None)
        self.EmitSignal(dbus.PROPERTIES_IFACE, 'PropertiesChanged', 'sa{sv}as',
                        [interface, changed, list(invalidated)])

    def remove(self):
        self.object_manager.EmitSignal(mockobject.OBJECT_MANAGER_IFACE, 'InterfacesRemoved', 'oas',
                                       [dbus.ObjectPath(self.path), list(self.props)])
        self.remove_from_connection()
        del mockobject.objects[self.path]


class AgentManager(IwdObject):
    def __init__(self):
        super().__init__(DAEMON_OBJ, AGENT_MANAGER, {})
        self.agents = []  # (bus name, path), in the order they came

    @dbus.service.method(AGENT_MANAGER, in_signature='o', out_signature='', sender_keyword='sender')
    def RegisterAgent(self, path, sender=None):
        self.called('RegisterAgent', path)
        if (sender, path) in self.agents:
            raise _error('AlreadyExists', 'Agent already registered')
        self.agents.append((sender, str(path)))

    @dbus.service.method(AGENT_MANAGER, in_signature='o', out_signature='', sender_keyword='sender')
    def UnregisterAgent(self, path, sender=None):
        self.called('UnregisterAgent', path)
        if (sender, path) not in self.agents:
            raise _error('NotFound', 'Agent not found')
        self.agents.remove((sender, str(path)))

    def agent_for(self, caller):
        mine = [agent for agent in self.agents if agent[0] == caller]
        return (mine or self.agents or [None])[0]


class KnownNetwork(IwdObject):
    def __init__(self, name, kind, passphrase):
        super().__init__(DAEMON_OBJ + '/' + _object_name(name, kind), KNOWN_NETWORK, {
            'Name': dbus.String(name), 'Type': dbus.String(kind), 'Hidden': dbus.Boolean(False),
            'AutoConnect': dbus.Boolean(True), 'LastConnectedTime': dbus.String('2027-01-03T09:00:00Z')})
        self.passphrase = passphrase
        self.object_manager.object_manager_emit_added(self.path)

    @dbus.service.method(KNOWN_NETWORK, in_signature='', out_signature='')
    def Forget(self):
        self.called('Forget')
        station = mockobject.objects[DEVICE_OBJ]
        for network in station.networks():
            if network.props[NETWORK].get('KnownNetwork') == self.path:
                if station.props[STATION].get('ConnectedNetwork') == network.path:
                    station.end_connection()
                network.change(NETWORK, {}, ['KnownNetwork'])
        self.remove()


class Network(IwdObject):
    def __init__(self, station, name, kind, signal, passphrase, addresses, extended):
        super().__init__(DEVICE_OBJ + '/' + _object_name(name, kind), NETWORK, {
            'Name': dbus.String(name), 'Type': dbus.String(kind), 'Connected': dbus.Boolean(False),
            'Device': dbus.ObjectPath(DEVICE_OBJ)})
        self.station = station
        self.signal = signal
        self.passphrase = passphrase
        self.outcome = 'handshake'
        self.sets = []
        if extended:
            for address in addresses:
                bss = IwdObject(self.path + '/' + address.replace(':', '').lower(), BSS,
                                {'Address': dbus.String(address)})
                self.sets.append(bss)
            self.props[NETWORK]['ExtendedServiceSet'] = dbus.Array(
                [dbus.ObjectPath(bss.path) for bss in self.sets], signature='o')
        known = mockobject.objects.get(DAEMON_OBJ + '/' + _object_name(name, kind))
        if known is not None:
            self.props[NETWORK]['KnownNetwork'] = dbus.ObjectPath(known.path)
        for path in [self.path] + [bss.path for bss in self.sets]:
            self.object_manager.object_manager_emit_added(path)

    def known(self):
        path = self.props[NETWORK].get('KnownNetwork')
        return mockobject.objects.get(str(path)) if path else None

    def remove(self):
        for bss in self.sets:
            bss.remove()
        super().remove()

    @dbus.service.method(NETWORK, in_signature='', out_signature='', sender_keyword='sender',
                         async_callbacks=('reply', 'error'))
    def Connect(self, sender=None, reply=None, error=None):
        self.called('Connect')
        if self.outcome == 'vanish':
            # Out of range between the listing and the join: the call reaches no object.
            self.remove()
            error(dbus.exceptions.DBusException('No such object', name='org.freedesktop.DBus.Error.UnknownObject'))
            return
        self.station.connect(self, sender, reply, error)


class Station(IwdObject):
    def __init__(self, extended):
        super().__init__(DEVICE_OBJ, DEVICE, {
            'Name': dbus.String('wlan0'), 'Address': dbus.String('02:00:00:00:00:00'),
            'Powered': dbus.Boolean(True), 'Adapter': dbus.ObjectPath(ADAPTER_OBJ),
            'Mode': dbus.String('station')})
        self.props[STATION] = {'State': dbus.String('disconnected'), 'Scanning': dbus.Boolean(False)}
        self.extended = extended
        self.hidden = []  # (address, signal, type, name, passphrase)
        self.pending_world = []  # changes that the next scan's end brings
        self.join = None  # (network, reply, error) of the Connect under way

    def networks(self):
        return [obj for path, obj in list(mockobject.objects.items())
                if isinstance(obj, Network) and path.startswith(DEVICE_OBJ + '/')]

    def set_state(self, state, network=None):
        changed = {'State': dbus.String(state)}
        if network is not None:
            changed['ConnectedNetwork'] = dbus.ObjectPath(network.path)
            if network.sets:
                changed['ConnectedAccessPoint'] = dbus.ObjectPath(network.sets[0].path)
            self.change(STATION, changed)
            network.change(NETWORK, {'Connected': dbus.Boolean(True)})
        elif state == 'disconnected':
            for joined in self.networks():
                if joined.props[NETWORK]['Connected']:
                    joined.change(NETWORK, {'Connected': dbus.Boolean(False)})
            self.change(STATION, changed, ['ConnectedNetwork', 'ConnectedAccessPoint'])
        else:
            self.change(STATION, changed)

    def end_connection(self):
        self.set_state('disconnecting')
        self.set_state('disconnected')

    def fail_join(self, name, text):
        network, _, error = self.join
        self.join = None
        self.set_state('disconnected')
        if network.outcome == 'handshake-remembered' and network.known() is None:
            # Seen of a daemon that kept the network after a failed first join.
            self.make_known(network, None)
        error(_error(name, text))

    def make_known(self, network, passphrase):
        known = KnownNetwork(network.props[NETWORK]['Name'], network.props[NETWORK]['Type'], passphrase)
        network.change(NETWORK, {'KnownNetwork': dbus.ObjectPath(known.path)})

    def finish_join(self, passphrase):
        network, reply, _ = self.join
        if network.outcome == 'stall':
            return  # until a Disconnect ends it
        if network.outcome == 'timeout':
            self.fail_join('Timeout', 'Operation timed out')
            return
        known = network.known()
        if network.passphrase is not None and passphrase != network.passphrase:
            if known is not None and passphrase == known.passphrase:
                known.passphrase = None  # what iwd kept no longer works: it asks again next time
            self.fail_join('Failed', 'Operation failed')
            return
        self.join = None
        if known is None:
            self.make_known(network, passphrase)
        if network.outcome == 'no-address':
            # iwd 2.3 doing its own DHCP, with no answer: the join is answered, the station
            # stays connecting (iwd keeps asking) until a Disconnect or a Forget ends it.
            reply()
            return
        if network.outcome == 'configuring':
            # Answered with the link up, the address still being configured.
            reply()
            _later(JOIN_SECONDS, lambda: self.set_state('connected'))
            return
        self.set_state('connected')
        reply()

    def ask_agent(self, network, sender):
        agent = mockobject.objects[DAEMON_OBJ].agent_for(sender)
        if agent is None:
            self.fail_join('NoAgent', 'No Agent registered')
            return

        def answered(passphrase):
            if self.join is None or self.join[0] is not network:
                return
            if not _valid_passphrase(str(passphrase)):
                self.fail_join('InvalidFormat', 'Argument format is invalid')
                return
            _later(JOIN_SECONDS, lambda: self.join and self.join[0] is network and self.finish_join(str(passphrase)))

        def refused(_exception):
            if self.join is not None and self.join[0] is network:
                self.fail_join('Aborted', 'Operation aborted')

        self.connection.call_async(agent[0], agent[1], AGENT, 'RequestPassphrase', 'o',
                                   (dbus.ObjectPath(network.path),), answered, refused,
                                   timeout=AGENT_TIMEOUT_SECONDS)

    def connect(self, network, sender, reply, error):
        kind = network.props[NETWORK]['Type']
        if self.join is not None:
            error(_error('InProgress' if self.join[0] is network else 'Busy', 'Operation already in progress'))
            return
        if kind == 'wep':
            error(_error('NotSupported', 'Operation not supported'))
            return
        if kind == '8021x' and network.known() is None:
            error(_error('NotConfigured', 'Not configured'))
            return
        if self.props[STATION].get('ConnectedNetwork') == network.path and self.props[STATION]['State'] == 'connected':
            reply()
            return
        if 'ConnectedNetwork' in self.props[STATION]:
            self.end_connection()
        self.join = (network, reply, error)
        self.set_state('connecting', network)
        known = network.known()
        if kind == 'psk' and (known is None or known.passphrase is None):
            self.ask_agent(network, sender)
        else:
            kept = known.passphrase if known is not None else None
            _later(JOIN_SECONDS, lambda: self.join and self.join[0] is network and self.finish_join(kept))

    def end_scan(self):
        for change in self.pending_world:
            change()
        self.pending_world = []
        self.change(STATION, {'Scanning': dbus.Boolean(False)})

    @dbus.service.method(STATION, in_signature='', out_signature='')
    def Scan(self):
        self.called('Scan')
        if self.props[STATION]['Scanning']:
            # iwd 2.3's answer; its documentation names Busy.
            raise _error('InProgress', 'Operation already in progress')
        self.change(STATION, {'Scanning': dbus.Boolean(True)})
        _later(SCAN_SECONDS, self.end_scan)

    @dbus.service.method(STATION, in_signature='', out_signature='')
    def Disconnect(self):
        self.called('Disconnect')
        if self.join is not None:
            self.fail_join('Aborted', 'Operation aborted')
            return
        if 'ConnectedNetwork' not in self.props[STATION]:
            raise _error('NotConnected', 'Not connected')
        self.end_connection()

    @dbus.service.method(STATION, in_signature='', out_signature='a(on)')
    def GetOrderedNetworks(self):
        self.called('GetOrderedNetworks')
        connected = self.props[STATION].get('ConnectedNetwork')

        def rank(network):
            return (network.path != connected, network.known() is None, -network.signal)
        return dbus.Array([(dbus.ObjectPath(network.path), dbus.Int16(network.signal))
                           for network in sorted(self.networks(), key=rank)], signature='(on)')

    @dbus.service.method(STATION, in_signature='', out_signature='a(sns)')
    def GetHiddenAccessPoints(self):
        self.called('GetHiddenAccessPoints')
        return dbus.Array([(dbus.String(address), dbus.Int16(signal), dbus.String(kind))
                           for address, signal, kind, _, _ in sorted(self.hidden, key=lambda ap: -ap[1])],
                          signature='(sns)')

    @dbus.service.method(STATION, in_signature='s', out_signature='', sender_keyword='sender',
                         async_callbacks=('reply', 'error'))
    def ConnectHiddenNetwork(self, name, sender=None, reply=None, error=None):
        self.called('ConnectHiddenNetwork', name)
        if any(network.props[NETWORK]['Name'] == name for network in self.networks()):
            error(_error('NotHidden', 'Not hidden'))
            return
        found = [ap for ap in self.hidden if ap[3] == name]
        if not found:
            error(_error('NotFound', 'Object not found'))
            return
        if len({ap[2] for ap in found}) > 1:
            # Which of the two securities the name stands for, iwd cannot tell.
            error(_error('ServiceSetOverlap', 'Service set overlap'))
            return
        address, signal, kind, _, passphrase = found[0]
        self.hidden.remove(found[0])
        network = Network(self, str(name), kind, signal, passphrase, [address], self.extended)
        self.connect(network, sender, reply, error)


def load(mock, parameters):
    mockobject.objects[MAIN_OBJ] = mock
    extended = bool(parameters.get('extended_service_set', False))
    AgentManager()
    IwdObject(ADAPTER_OBJ, ADAPTER, {'Powered': dbus.Boolean(True), 'Name': dbus.String('phy0'),
                                     'Model': dbus.String('mac80211_hwsim'), 'Vendor': dbus.String('Linux')})
    Station(extended)


@dbus.service.method(MOCK_IFACE, in_signature='ssnsasb', out_signature='s')
def AddNetwork(_self, name, kind, signal, passphrase, addresses, after_scan):
    '''A network iwd finds, now or at the end of the next scan; passphrase '' for none.'''
    station = mockobject.objects[DEVICE_OBJ]
    path = DEVICE_OBJ + '/' + _object_name(name, kind)

    def add():
        Network(station, str(name), str(kind), int(signal), str(passphrase) or None,
                [str(a) for a in addresses], station.extended)
    if after_scan:
        station.pending_world.append(add)
    else:
        add()
    return path


@dbus.service.method(MOCK_IFACE, in_signature='sb', out_signature='')
def RemoveNetwork(_self, path, after_scan):
    station = mockobject.objects[DEVICE_OBJ]
    remove = mockobject.objects[path].remove
    if after_scan:
        station.pending_world.append(remove)
    else:
        remove()


@dbus.service.method(MOCK_IFACE, in_signature='snsss', out_signature='')
def AddHiddenAccessPoint(_self, address, signal, kind, name, passphrase):
    mockobject.objects[DEVICE_OBJ].hidden.append((str(address), int(signal), str(kind), str(name),
                                                  str(passphrase) or None))


@dbus.service.method(MOCK_IFACE, in_signature='ss', out_signature='')
def SetJoinOutcome(_self, path, outcome):
    '''handshake (the pass phrase decides), handshake-remembered (a failure leaves a known
    network behind), configuring (answered before the station is connected), no-address
    (answered, and connecting from then on: no DHCP answer), timeout, stall (no end until a
    Disconnect), vanish (gone when joined).'''
    mockobject.objects[path].outcome = str(outcome)


@dbus.service.method(MOCK_IFACE, in_signature='ss', out_signature='')
def KnowNetwork(_self, path, passphrase):
    '''The network known with that pass phrase, as a file of iwd's own (/var/lib/iwd/NAME.psk)
    makes it, whether or not the network still takes it.'''
    network = mockobject.objects[path]
    if network.known() is None:
        mockobject.objects[DEVICE_OBJ].make_known(network, str(passphrase))
    else:
        network.known().passphrase = str(passphrase)


@dbus.service.method(MOCK_IFACE, in_signature='b', out_signature='')
def SetPowered(_self, powered):
    '''A device powered off has no station interface, as iwd's.'''
    station = mockobject.objects[DEVICE_OBJ]
    station.change(DEVICE, {'Powered': dbus.Boolean(powered)})
    if powered:
        station.props[STATION] = station.station_props
        station.object_manager.EmitSignal(mockobject.OBJECT_MANAGER_IFACE, 'InterfacesAdded', 'oa{sa{sv}}',
                                          [dbus.ObjectPath(DEVICE_OBJ), {STATION: station.station_props}])
    else:
        station.station_props = station.props.pop(STATION)
        station.object_manager.EmitSignal(mockobject.OBJECT_MANAGER_IFACE, 'InterfacesRemoved', 'oas',
                                          [dbus.ObjectPath(DEVICE_OBJ), [STATION]])


@dbus.service.method(MOCK_IFACE, in_signature='', out_signature='a(so)')
def GetAgents(_self):
    return dbus.Array([(sender, dbus.ObjectPath(path)) for sender, path in mockobject.objects[DAEMON_OBJ].agents],
                      signature='(so)')
