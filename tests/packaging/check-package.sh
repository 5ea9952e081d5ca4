#!/usr/bin/env bash
# Builds the Debian package from a finished build tree, as scripts/package
# does but into a scratch folder, and checks it: the files it installs, that
# the installed programs find their files through their links, its
# dependencies, the desktop entries it installs, and lintian's verdict.
#   check-package.sh BUILD_DIR
set -uo pipefail
build=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
status=0
fail() {
  echo "FAIL: $*"
  status=1
}

if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch" >"$scratch/cpack.log" 2>&1; then
  cat "$scratch/cpack.log"
  fail "cpack could not build the package"
  exit 1
fi
deb=$(ls "$scratch"/lom_*.deb)
echo "built ${deb##*/}"

# The files: exactly these, all under /usr, with every dictionary the build
# made.
root=$scratch/root
dpkg-deb -x "$deb" "$root"
expected=(
  usr/bin/lom usr/bin/lom-define usr/bin/lom-find usr/bin/lom-mkdict
  usr/lib/lom/lom usr/lib/lom/lom-define usr/lib/lom/lom-find usr/lib/lom/lom-mkdict usr/lib/lom/lom.hlp
  usr/share/applications/lom-define.desktop usr/share/applications/lom.desktop
  usr/share/bash-completion/completions/lom-find usr/share/bash-completion/completions/lom-mkdict
  usr/share/doc/lom/changelog.gz usr/share/doc/lom/copyright
  usr/share/icons/hicolor/256x256/apps/lom.png
  usr/share/man/man1/lom-define.1.gz usr/share/man/man1/lom-find.1.gz usr/share/man/man1/lom-mkdict.1.gz
  usr/share/man/man1/lom.1.gz
  usr/share/metainfo/io.github.lom.WordSearch.metainfo.xml
)
for dictionary in "$build"/bin/*.qdx; do expected+=("usr/lib/lom/${dictionary##*/}"); done
diff <(printf '%s\n' "${expected[@]}" | sort) <(cd "$root" && find . ! -type d | sed 's|^\./||' | sort) ||
  fail "the package's files differ from the expected ones (< expected, > packaged)"
for program in lom lom-define lom-find lom-mkdict; do
  [ "$(readlink "$root/usr/bin/$program")" = "../lib/lom/$program" ] || fail "usr/bin/$program is not a link to ../lib/lom/$program"
done

# The programs run from the package's tree through their links, and find
# the dictionary beside themselves.
words=$("$root/usr/bin/lom-find" --sorted 'c?t') || fail "lom-find 'c?t' failed from the package"
grep -qx cat <<<"$words" || fail "lom-find 'c?t' did not find cat: $words"
version=$(sed -n 's/^Version: //p' < <(dpkg-deb -f "$deb"))
[ "$("$root/usr/bin/lom-find" --version)" = "lom-find $version" ] || fail "lom-find --version does not say $version"

# Dependencies: the libraries, found by dpkg-shlibdeps, and the WordNet
# database lom-define reads.
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
names=$(tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/ .*//')
for package in libc6 libstdc++6 libqt6core6 libqt6widgets6 libqt6gui6 libqt6dbus6 libqt6printsupport6 libxcb1 wordnet-base; do
  grep -qxF "$package" <<<"$names" || fail "Depends lacks $package"
done

# The desktop entries as installed, their Exec pointing into /usr/bin.
desktop-file-validate "$root"/usr/share/applications/*.desktop || fail "desktop-file-validate"
grep -qx 'Exec=/usr/bin/lom' "$root/usr/share/applications/lom.desktop" || fail "lom.desktop does not start /usr/bin/lom"
appstreamcli validate --no-net "$root/usr/share/metainfo/io.github.lom.WordSearch.metainfo.xml" ||
  fail "appstreamcli validate"

# lintian: no errors (warnings are shown, not failed on).
lintian --fail-on error --tag-display-limit 0 "$deb" || fail "lintian reports errors"
exit $status
