#!/usr/bin/env bash
# Checks the Debian package in BUILD as a user's machine would meet it:
# unpacked into a scratch root, its desktop files valid, the installed
# program started offscreen on an empty program folder, which it must fill
# from the package's shipped files, and the sample cookbook listed.
#   usage: tools/check-package.sh BUILD
set -euo pipefail
build=${1:?usage: check-package.sh BUILD}
deb=$(ls -t "$build"/saporia_*.deb 2>/dev/null | head -1)
[ -n "$deb" ] || { echo "check-package: no package in $build (make package)" >&2; exit 1; }
scratch=$(mktemp -d)
pid=""
trap '[ -n "$pid" ] && kill $pid 2>/dev/null; rm -rf "$scratch"' EXIT
fail() { echo "check-package: $*" >&2; exit 1; }

echo "checking $deb"
dpkg-deb -f "$deb" Depends | grep -q 'libqt6widgets6' || fail "the package does not depend on the Qt 6 runtime"
root=$scratch/root
dpkg -x "$deb" "$root"
id=org.saporia.Saporia2000
for f in bin/kbx32rs bin/kbxtool share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
         share/icons/hicolor/scalable/apps/$id.svg share/icons/hicolor/48x48/apps/$id.png \
         share/man/man1/kbxtool.1.gz share/saporia/sample/cat.kbx; do
  [ -f "$root/usr/$f" ] || fail "the package lacks /usr/$f"
done
desktop-file-validate "$root/usr/share/applications/$id.desktop"
appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml"

# The installed program, started from the menu (in the home folder, no
# options), fills its program folder before it asks anything; the disclaimer
# then waits for the user.
home=$scratch/home
pd=$home/.local/share/saporia
shipped=$root/usr/share/saporia
mkdir -p "$home"
(cd "$home" && exec env -u XDG_DATA_HOME HOME="$home" XDG_CONFIG_HOME="$home/.config" QT_QPA_PLATFORM=offscreen \
   "$root/usr/bin/kbx32rs") >"$scratch/run.log" 2>&1 &
pid=$!
for _ in $(seq 100); do [ -f "$pd/sample/cat.kbx" ] && break; sleep 0.1; done
sleep 0.5
kill -0 $pid 2>/dev/null || { cat "$scratch/run.log" >&2; fail "the installed program did not keep running"; }
kill $pid; wait $pid 2>/dev/null || true; pid=""
[ -z "$(find "$home" -maxdepth 1 -type f)" ] || fail "the program left files loose in the home folder"
(cd "$shipped" && find . -type f) | while read -r f; do
  cmp -s "$shipped/$f" "$pd/$f" || fail "the program folder lacks ${f#./} as shipped"
done
n=$("$root/usr/bin/kbxtool" list "$pd/sample" | wc -l)
[ "$n" -gt 0 ] || fail "the sample cookbook in the program folder lists no recipes"
echo "the installed program filled its folder; the sample cookbook lists $n recipes"

# The program's own start-up on the package's shipped files: the first start
# opens the sample cookbook in its main list.
SAPORIA_SHIPPED_DIR=$shipped QT_QPA_PLATFORM=offscreen "$build/tests/app/program_dir_test" -silent
echo "package check passed"
