#!/usr/bin/env bash
# A machine of the test's own where systemd is the first process, for the
# installed controller's unit to run as it runs on a server: new PID, mount,
# network and cgroup namespaces, the host's /usr seen through the test's
# staging root, and /etc (a copy), /var/lib and /run folders of the test.
# Nothing of the host's is started: the manager knows only the unit folder
# /etc/systemd/system of the copy and the stub targets and system bus made
# here.
#
#   systemd-essai.sh demarrer DOSSIER RACINE   runs the manager (in the
#                                               foreground: start it apart)
#   systemd-essai.sh nettoyer DOSSIER          removes the control groups
#                                               once its processes are gone
#
# DOSSIER: an empty folder; RACINE: the staging root of cmake --install.
# Below DOSSIER: etc/, varlib/, run/ (seen as /etc, /var/lib, /run inside),
# unites/, and cgroups.txt, the control groups made for it.
set -eu
action=$1
dossier=$2

if [ "$action" = nettoyer ]; then
  [ -f "$dossier/cgroups.txt" ] || exit 0
  # Deepest first: the manager made its slices below each one.
  while read -r groupe; do
    [ -d "$groupe" ] && find "$groupe" -depth -type d -exec rmdir {} \; 2>/dev/null
  done <"$dossier/cgroups.txt"
  exit 0
fi

racine=$3
mkdir -p "$dossier/varlib" "$dossier/run" "$dossier/unites"
cp -a /etc "$dossier/etc"
# The targets a service's default dependencies name, doing nothing.
for cible in sysinit basic multi-user network network-online shutdown sockets timers paths slices local-fs; do
  printf '[Unit]\nDescription=%s\nDefaultDependencies=no\n' "$cible" >"$dossier/unites/$cible.target"
done
printf '[Unit]\nDescription=Essai\nDefaultDependencies=no\nWants=dbus.socket dbus.service\n' \
  >"$dossier/unites/essai.target"
# The system bus, open to root (the installer) and to systemd.
cat >"$dossier/bus.conf" <<'FIN'
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig><type>system</type><listen>unix:path=/run/dbus/system_bus_socket</listen><auth>EXTERNAL</auth>
<policy context="default"><allow user="*"/><allow own="*"/><allow send_destination="*"/><allow receive_sender="*"/></policy>
</busconfig>
FIN
printf '[Unit]\nDescription=Bus\nDefaultDependencies=no\n[Socket]\nListenStream=/run/dbus/system_bus_socket\n' \
  >"$dossier/unites/dbus.socket"
printf '[Unit]\nDescription=Bus\nDefaultDependencies=no\nRequires=dbus.socket\n[Service]\nType=notify\nNotifyAccess=main\nExecStart=/usr/bin/dbus-daemon --config-file=%s --address=systemd: --nofork --nopidfile --systemd-activation\n' \
  "$dossier/bus.conf" >"$dossier/unites/dbus.service"

# A control group of its own below the present one in every hierarchy,
# which the cgroup namespace makes the manager's root: its slices never
# meet the host's.
nom="quorlin-essai-$$"
: >"$dossier/cgroups.txt"
while read -r point type options; do
  case "$type" in
    cgroup2) courant=$(awk -F: '$1 == "0" { print $3 }' /proc/self/cgroup) ;;
    *) courant=$(awk -F: -v o="${options#rw,}" '{ n = split($2, c, ","); m = split(o, d, ",");
         for (i = 1; i <= n; i++) for (j = 1; j <= m; j++) if (c[i] == d[j]) { print $3; exit } }' /proc/self/cgroup) ;;
  esac
  [ -n "$courant" ] || continue
  groupe="$point${courant%/}/$nom"
  mkdir -p "$groupe"
  if [ -f "$groupe/cpuset.cpus" ]; then
    cat "$point${courant%/}/cpuset.cpus" >"$groupe/cpuset.cpus"
    cat "$point${courant%/}/cpuset.mems" >"$groupe/cpuset.mems"
  fi
  echo $$ >"$groupe/cgroup.procs"
  echo "$groupe" >>"$dossier/cgroups.txt"
done < <(findmnt -rn -t cgroup,cgroup2 -o TARGET,FSTYPE,FS-OPTIONS)

exec unshare --cgroup --mount --pid --fork --net --mount-proc bash -eu -c '
dossier=$1 racine=$2
mount --make-rprivate /
hierarchies=$(findmnt -rn -t cgroup,cgroup2 -o TARGET,FSTYPE,FS-OPTIONS)
mount -t tmpfs -o mode=0755 tmpfs /sys/fs/cgroup
while read -r point type options; do
  mkdir -p "$point"
  if [ "$type" = cgroup2 ]; then mount -t cgroup2 cgroup2 "$point"
  else mount -t cgroup -o "${options#rw,}" cgroup "$point"; fi
done <<<"$hierarchies"
mount --bind "$dossier/etc" /etc
mount --bind "$dossier/varlib" /var/lib
mount --bind "$dossier/run" /run
mount -t overlay overlay -o "lowerdir=$racine/usr:/usr" /usr
ip link set lo up
export SYSTEMD_UNIT_PATH="/etc/systemd/system:$dossier/unites" container=quorlin-essai
exec /lib/systemd/systemd --system --unit=essai.target
' bash "$dossier" "$racine"
