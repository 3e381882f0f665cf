'''The service manager's bus interface for the tests: the stock systemd mock,
plus Reload, ListUnits, LoadUnit, service properties, and units whose start
fails after a while with a given exit status.

Parameters: {"services": [[name, description, exit status on start or 0], ...],
             "unites": folder of the unit files (optional)}
With "unites", a reload forgets a stopped unit whose file was there at an
earlier reload and is gone, as the manager unloads it.
'''

import os

import dbus
from gi.repository import GLib

from dbusmock import mockobject
from dbusmock.templates.systemd import *  # noqa: F401,F403 (the stock methods)
from dbusmock.templates import systemd as stock

SERVICE_IFACE = 'org.freedesktop.systemd1.Service'
NO_SUCH_UNIT = 'org.freedesktop.systemd1.NoSuchUnit'


def load(mock, parameters):
    stock.load(mock, parameters)
    mock.reloads = 0
    mock.unit_folder = parameters.get('unites')
    mock.unit_files_seen = set()
    mock.failing = {}
    for name, description, status in parameters.get('services', []):
        path = f'{PATH_PREFIX}/unit/{stock.escape_unit_name(name)}'
        mock.units[name] = path
        mock.AddObject(path, UNIT_IFACE, {
            'Id': name, 'Names': [name], 'Description': description,
            'LoadState': 'loaded', 'ActiveState': 'inactive'}, [])
        obj = mockobject.objects[path]
        obj.AddProperties(SERVICE_IFACE, {
            'ExecMainStatus': dbus.Int32(0), 'StatusText': '',
            'TimeoutStartUSec': dbus.UInt64(0), 'TimeoutStopUSec': dbus.UInt64(0)})
        if status:
            mock.failing[name] = status


def unit_of(self, name):
    name = str(name)
    if name not in self.units:
        raise dbus.exceptions.DBusException(f'Unit {name} not found.', name=NO_SUCH_UNIT)
    return mockobject.objects[self.units[name]]


@dbus.service.method(MAIN_IFACE, in_signature='', out_signature='')
def Reload(self):
    self.reloads += 1
    if not self.unit_folder:
        return
    for name in list(self.units):
        present = os.path.exists(os.path.join(self.unit_folder, name))
        state = mockobject.objects[self.units[name]].props[UNIT_IFACE]['ActiveState']
        if present:
            self.unit_files_seen.add(name)
        elif name in self.unit_files_seen and state in ('inactive', 'failed'):
            del self.units[name]
            self.unit_files_seen.discard(name)


@dbus.service.method(MAIN_IFACE, in_signature='s', out_signature='o')
def LoadUnit(self, name):
    unit_of(self, name)
    return self.units[str(name)]


@dbus.service.method(MAIN_IFACE, in_signature='', out_signature='a(ssssssouso)')
def ListUnits(self):
    result = []
    for name, path in self.units.items():
        props = mockobject.objects[path].props[UNIT_IFACE]
        result.append((name, props.get('Description', ''), props['LoadState'], props['ActiveState'], 'dead', '',
                       dbus.ObjectPath(path), dbus.UInt32(0), '', dbus.ObjectPath('/')))
    return result


@dbus.service.method(MAIN_IFACE, in_signature='ss', out_signature='o')
def StartUnit(self, name, _mode):
    unit = unit_of(self, name)
    status = self.failing.get(str(name))
    if not status:
        unit.UpdateProperties(UNIT_IFACE, {'ActiveState': 'active'})
        return '/org/freedesktop/systemd1/job/1'
    # Starting for a while, then the service exits with its reason.
    unit.UpdateProperties(UNIT_IFACE, {'ActiveState': 'activating'})

    def fail():
        unit.UpdateProperties(SERVICE_IFACE, {'ExecMainStatus': dbus.Int32(status),
                                              'StatusText': 'stopped'})
        unit.UpdateProperties(UNIT_IFACE, {'ActiveState': 'failed'})
        return False
    GLib.timeout_add(1500, fail)
    return '/org/freedesktop/systemd1/job/2'


@dbus.service.method(MAIN_IFACE, in_signature='ss', out_signature='o')
def StopUnit(self, name, _mode):
    unit_of(self, name).UpdateProperties(UNIT_IFACE, {'ActiveState': 'inactive'})
    return '/org/freedesktop/systemd1/job/3'
