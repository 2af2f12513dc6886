#!/bin/sh
# The product's tour: the keyboard service on the built-in keyboard, in a fresh
# installation directory, under Wine. The keyboard is on the screen as a window, and the
# tour presses its keys with the pointer, as a user would. Every step shows what the
# keyboard did (its LCD) and what the service did (its INI files).
set -eu
cd "$(dirname "$0")/.."
tree=${1:-build/win32}
install=build/demo
# The keyboard's waits (a record takes 14 s to store) go ten times faster for the tour.
export ZUNO_TIME_SCALE=${ZUNO_TIME_SCALE:-10}

run() { tools/winerun --prefix="$tree/wine" "$@"; }
keyboard() { run "$install/ZunoKeyboardSim.exe" "$@"; }
setting() { sed -n "s/^$2=//p" "$install/$1" | tr -d '\r' | head -n 1; }
show_lcd() { echo "   LCD:"; keyboard lcd | sed 's/^/     /'; }
wait_until() {  # wait_until SECONDS COMMAND...: polls until the command succeeds
  limit=$(( $1 * 4 )); shift; i=0
  until "$@" >/dev/null 2>&1; do i=$((i + 1)); [ $i -le $limit ] || return 1; sleep 0.25; done
}
step() { echo; echo "== $*"; }

rm -rf "$install"
mkdir -p build
cp -r "$tree/dist" "$install"
# The LCD: row 1 shows Skype notices (item 6) and, while there are none, the date and time
# (item 0); row 2 the profile and layer (item 4), then the CPU load (item 1).
printf '[LCDInfoSetting]\r\nLCD0=000606\r\nLCD1=010001\r\nLCD2=02FF01\r\nLCD3=030407\r\nLCD4=040105\r\nLCD5=05FF04\r\n' \
  >"$install/config.ini"
post() { run "$tree/tools/win32/zuno_post.exe" "$@"; }
dialog() { run "$tree/tools/win32/zuno_dialog.exe" "$@"; }
bmp_to_png() { if command -v convert >/dev/null; then convert "$1" "${1%.bmp}.png" && rm -f "$1"; fi; }
# A key of the keyboard window clicked, or held down for some milliseconds, with the pointer.
key_point() { keyboard where "$1" | tr -d '\r'; }
click_key() { dialog click ZunoKeyboardSim.exe 0 $(key_point "$1"); }
hold_key() { dialog hold ZunoKeyboardSim.exe 0 $(key_point "$1") "$2"; }
shoot_keyboard() { dialog shot ZunoKeyboardSim.exe 0 "$1.bmp" && bmp_to_png "$1.bmp"; }
status=0

step "1. A fresh installation in $install; the built-in keyboard starts, as a window"
run --direct "$install/ZunoKeyboardSim.exe" --window >build/demo-keyboard.log 2>&1 &
wait_until 30 keyboard window
# An earlier Apply left the keyboard set to show the on-screen display on every change.
keyboard osd 1 >/dev/null
keyboard state | sed -n '1,6p' | sed 's/^/   /'

step "2. ZunoMonitor.exe starts, opens the keyboard and reads its settings back"
run --direct "$install/ZunoMonitor.exe" >build/demo-monitor.log 2>&1 &
monitor_job=$!
wait_until 60 grep -q '^Device=1' "$install/config.ini" || { echo "the service did not open the keyboard"; status=1; }
echo "   config.ini: Device=$(setting config.ini Device) FWVersion=$(setting config.ini FWVersion)"
echo "   it started ZunoOSD.exe and the applets its LCD slots need (clock, CPU, Skype)"
sleep 2
echo "   the read-back, from the keyboard's packet log:"
keyboard log | grep ' query ' | grep -v '| status' | sed 's/^[0-9.]* query  [0-9A-F ]* | /     query: /' | head -n 8
echo "   the LCD is filled at the service's periodic send (every minute, every 6 s in this tour):"
wait_until 15 sh -c "tools/winerun --prefix='$tree/wine' '$install/ZunoKeyboardSim.exe' lcd | grep -q Profile" ||
  { echo "   the LCD stayed empty"; status=1; }
show_lcd

step "3. A click on profile key 3 of the keyboard window"
click_key P3
sleep 0.8
# The box shows for two seconds: its picture is taken first.
display=":$(cat "$tree/wine.state/xvfb.display" 2>/dev/null || true)"
shot=no
if command -v import >/dev/null && command -v convert >/dev/null && [ "$display" != ":" ] &&
  DISPLAY=$display import -window root png:- 2>/dev/null |
  convert - -gravity SouthEast -crop 420x80+0+0 +repage build/demo-osd.png 2>/dev/null; then
  shot=yes
fi
echo "   config.ini: CurrentProfile=$(setting config.ini CurrentProfile) (profiles count from 0)"
echo "   the keyboard's settings (read back at start) show the on-screen display, so the"
echo "   service asked ZunoOSD.exe to show the new profile (message 1324, wParam 50)"
if [ $shot = yes ]; then
  echo "   screenshot of the box at the bottom right: build/demo-osd.png"
else
  echo "   (no screenshot: no X display or ImageMagick's import is not installed)"
fi

step "4. A click on layer key 2"
click_key L2
sleep 1
echo "   config/Default2.kkp: CurrentLayer=$(setting config/Default2.kkp CurrentLayer)"
echo "   a change made on the keyboard reaches the LCD with the next periodic send:"
wait_until 15 sh -c "tools/winerun --prefix='$tree/wine' '$install/ZunoKeyboardSim.exe' lcd | grep -q Profile3/Layer2" ||
  { echo "   the LCD did not follow"; status=1; }
show_lcd

step "5. A click on the logo light key of the keyboard window: one level up, from 3 to 4"
click_key Logo
sleep 1
echo "   the service keeps it in its shared block for the configuration application:"
post --block | tr -d '\r' | grep '^LogoBrightness=' | sed 's/^/     /' || status=1

step "6. The clock and CPU applets' lines (ZunoOption's Apply refreshes the LCD)"
post "Zuno LCD Clock" 1224 || status=1
sleep 2.5
post KorvanZunoMonitor 1224 || status=1
sleep 2
show_lcd
if shoot_keyboard build/demo-keyboard; then
  echo "   the keyboard window with the applets' rows on its LCD: build/demo-keyboard.png"
else
  echo "   (no screenshot of the keyboard window)"; status=1
fi

step "7. An applet hands the service an LCD line (a Skype notice is shown at once)"
post --lcd 6 "CALL: alice" || status=1
sleep 1
show_lcd

step "8. A macro recorded on the keyboard for key M-1 of profile 5, layer 1"
keyboard record 5 1 41 | sed 's/^/   keyboard /'
wait_until 60 grep -q '^MacroKeyInfo40=2820' "$install/config/Default4.kkp" || { echo '   the record did not arrive'; status=1; }
echo "   read back into config/Default4.kkp [Layer0] MacroKeyInfo40:"
echo "     $(sed -n 's/^MacroKeyInfo40=//p' "$install/config/Default4.kkp" | head -n 1 | cut -c1-72)..."
echo "     (key 40, function 0x20 = macro, names \"Keyboard\" / \"Recorded\", 4 events)"
show_lcd

step "9. Profile 5 on the keyboard, and its key M-1 held down with the pointer: the service plays the macro"
click_key P5
sleep 1
run --direct "$tree/tools/win32/zuno_keylog.exe" 3 >build/demo-keylog.txt 2>&1 &
keylog_job=$!
wait_until 30 grep -q '^ready' build/demo-keylog.txt || { echo '   the key log did not start'; status=1; }
hold_key M-1 400
echo "   the keyboard window's strip: $(keyboard window | tr -d '\r' | sed -n 's/^strip //p')"
wait "$keylog_job" || status=1
echo "   what the system received (at ten times the recorded speed, as the whole tour runs):"
sed -n '/^ready/,$p' build/demo-keylog.txt | tr -d '\r' | sed '1d; s/^/   /'
grep -q '^typed: "ab"' build/demo-keylog.txt || { echo '   the macro did not type "ab"'; status=1; }

step "10. ZunoOption, opened from the service's tray menu: layer 3 of profile 5, then Apply"
post KorvanZunoMonitor 0x0111 6001 || status=1
if dialog wait ZunoOption.exe 800 30; then
  sleep 1
  dialog shot ZunoOption.exe 800 build/demo-option.bmp && bmp_to_png build/demo-option.bmp
  echo "   the main window (build/demo-option.png) shows profile 5, layer $(( $(setting config/Default4.kkp CurrentLayer) + 1 ))"
  mark=$(keyboard log | wc -l)
  echo "   a click on L3 of profile 5, then on Apply"
  dialog click ZunoOption.exe 800 757 547
  sleep 0.3
  dialog click ZunoOption.exe 800 676 578
  wait_until 30 grep -q '^CurrentLayer=2' "$install/config/Default4.kkp" || { echo "   the files were not written"; status=1; }
  sleep 1
  echo "   the keyboard followed: $(keyboard state | grep -o 'CurrentLayer=[0-9,]*')"
  echo "   what the service sent it:"
  keyboard log | tail -n +"$((mark + 1))" | grep ' send ' | grep -v 'LCD text' | sed 's/^[0-9.]* send   [0-9A-F ]* | /     send: /'
  show_lcd
  dialog click ZunoOption.exe 800 752 578
  echo "   Cancel closes the window"
else
  echo "   the service did not open ZunoOption"; status=1
fi

step "11. A keyboard with an older firmware: the updater writes the one the suite ships"
keyboard version 105 >/dev/null
echo "   the keyboard now reports firmware 1.05; FWUpdate/config.ini ships $(setting FWUpdate/config.ini Version)"
keyboard unplug >/dev/null
sleep 1
keyboard plug | sed 's/^/   keyboard /'
echo "   back on the keyboard, the service checks its firmware and starts FWUpdate/ZunoUpdate.exe 1"
if dialog wait ZunoUpdate.exe 303 60; then
  dialog shot ZunoUpdate.exe 303 build/demo-update-question.bmp && bmp_to_png build/demo-update-question.bmp
  echo "   the question (build/demo-update-question.png): a click on OK"
  dialog click ZunoUpdate.exe 303 100 174
  if wait "$monitor_job"; then echo "   the updater closed ZunoMonitor.exe"; else status=1; fi
  dialog wait ZunoUpdate.exe 523 30 || status=1
  sleep 0.8
  dialog shot ZunoUpdate.exe 523 build/demo-update-progress.bmp && bmp_to_png build/demo-update-progress.bmp
  echo "   the download (build/demo-update-progress.png):"
  # The success dialog takes a click once the keyboard has restarted.
  if dialog wait ZunoUpdate.exe 303 60; then
    sleep 1
    echo "   the keyboard took $(keyboard log | grep ' send ' | grep -c '| loader [0-9]') loader packets," \
      "refused $(keyboard log | grep -c 'refused' || true)"
    dialog click ZunoUpdate.exe 303 147 174
  else
    echo "   the download did not finish"; status=1
  fi
  wait_until 60 grep -q '^FWVersion=107' "$install/config.ini" || { echo "   the service did not come back on 1.07"; status=1; }
  echo "   the updater started the service again: config.ini FWVersion=$(setting config.ini FWVersion)"
  echo "   the settings were backed up first: $(ls "$install/config" | grep '^Backup-' | head -n 1)"
else
  echo "   the service did not start the updater"; status=1
fi

step "12. The service closes on WM_CLOSE"
post KorvanZunoMonitor 0x0010 || status=1
if wait_until 20 sh -c "! tools/winerun --prefix='$tree/wine' '$tree/tools/win32/zuno_post.exe' KorvanZunoMonitor 0"; then
  echo "   ZunoMonitor.exe ended"
else
  echo "   ZunoMonitor.exe did not end"; status=1
fi
keyboard quit >/dev/null || true
wait || true
run --shutdown
# Only this tour's programs: other trees may run their own.
ours="$(pwd | sed 's|/|.|g').$(echo "$install" | sed 's|/|.|g').*Zuno"
if pgrep -f "$ours" >/dev/null; then
  echo "   left running:"; pgrep -af "$ours"; status=1
else
  echo "   nothing is left running"
fi
exit $status
