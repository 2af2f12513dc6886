#!/bin/sh
# Runs a command beside a throw-away POP3 server: Debian's dovecot on a free loopback port,
# one user whose maildir holds MESSAGES messages, everything in a temporary folder that is
# removed afterwards. The command finds the server through ZUNO_E2E_POP3_PORT,
# ZUNO_E2E_POP3_USER, ZUNO_E2E_POP3_PASSWORD and ZUNO_E2E_POP3_MESSAGES.
#   with_dovecot.sh MESSAGES command [args...]
set -eu
messages=$1
shift
dovecot=/usr/sbin/dovecot
[ -x "$dovecot" ] || { echo "with_dovecot: $dovecot is missing (tools/deps.sh installs dovecot-pop3d)" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/zuno-dovecot.XXXXXX")
server=""
cleanup() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT INT TERM

# Dovecot's login processes refuse to run as root, so under root the whole server runs as
# nobody; otherwise as the current user.
if [ "$(id -u)" -eq 0 ]; then user=nobody; else user=$(id -un); fi
uid=$(id -u "$user")
gid=$(id -g "$user")
group=$(id -gn "$user")

mkdir -p "$work/run" "$work/state" "$work/home/Maildir/cur" "$work/home/Maildir/new" "$work/home/Maildir/tmp"
i=1
while [ "$i" -le "$messages" ]; do
  printf 'From: e2e@example.invalid\r\nSubject: message %d\r\n\r\nBody %d\r\n' "$i" "$i" \
    >"$work/home/Maildir/new/$i.M$i.zuno"
  i=$((i + 1))
done
printf 'alice:{PLAIN}secret:%s:%s::%s::\n' "$uid" "$gid" "$work/home" >"$work/passwd"

start_server() {  # start_server PORT: true when dovecot listens on PORT
  cat >"$work/dovecot.conf" <<CONF
base_dir = $work/run
state_dir = $work/state
log_path = $work/dovecot.log
protocols = pop3
listen = 127.0.0.1
ssl = no
disable_plaintext_auth = no
auth_mechanisms = plain
default_login_user = $user
default_internal_user = $user
default_internal_group = $group
first_valid_uid = $uid
mail_location = maildir:~/Maildir
service pop3-login {
  chroot =
  inet_listener pop3 {
    port = $1
  }
}
service anvil {
  chroot =
}
passdb {
  driver = passwd-file
  args = scheme=PLAIN $work/passwd
}
userdb {
  driver = passwd-file
  args = $work/passwd
}
CONF
  : >"$work/dovecot.log"
  chown -R "$uid:$gid" "$work"
  if [ "$(id -u)" -eq 0 ]; then
    setpriv --reuid="$uid" --regid="$gid" --clear-groups "$dovecot" -F -c "$work/dovecot.conf" &
  else
    "$dovecot" -F -c "$work/dovecot.conf" &
  fi
  server=$!
  # The master logs its start once its listeners are bound; a taken port ends it.
  tries=0
  while [ $tries -lt 50 ]; do
    kill -0 "$server" 2>/dev/null || break
    if grep -q 'starting up' "$work/dovecot.log"; then
      sleep 0.3
      kill -0 "$server" 2>/dev/null && return 0
      break
    fi
    sleep 0.1
    tries=$((tries + 1))
  done
  kill "$server" 2>/dev/null || true
  wait "$server" 2>/dev/null || true
  server=""
  return 1
}

port=""
for attempt in 1 2 3 4 5; do
  candidate=$((20000 + ($$ * 7 + attempt * 1009) % 20000))
  if start_server "$candidate"; then port=$candidate; break; fi
done
if [ -z "$port" ]; then
  echo "with_dovecot: dovecot did not start; its log:" >&2
  cat "$work/dovecot.log" >&2
  exit 1
fi

export ZUNO_E2E_POP3_PORT=$port ZUNO_E2E_POP3_USER=alice ZUNO_E2E_POP3_PASSWORD=secret
export ZUNO_E2E_POP3_MESSAGES=$messages
status=0
"$@" || status=$?
exit $status
