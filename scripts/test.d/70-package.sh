#!/usr/bin/env bash
# The Debian package as a distribution would take it. Builds it (hardened,
# tests run in that build), then checks it with lintian, appstreamcli,
# desktop-file-validate and the man page linters, compares its file list with
# the expected one and with what `cmake --install` puts under a prefix, and
# builds it a second time from a copy of the tree in another folder: the two
# must be the same bytes. The package is unpacked, never installed here.
# Every check runs; the stage fails at the end if any of them failed.
set -euo pipefail
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

# The checkers, beside what building needs.
# shellcheck source=scripts/lib/stage.sh
source "$(dirname "$0")/../lib/stage.sh" lintian appstream desktop-file-utils mandoc man-db groff-base \
  binutils xz-utils

# Every time stamp in the package is the commit's date. Only cpack is given
# it: the program's bytes must not depend on the date of the build.
if [[ -z ${SOURCE_DATE_EPOCH:-} ]]; then
  SOURCE_DATE_EPOCH=$(git -C "$ROOT" log -1 --format=%ct 2>/dev/null) || {
    echo "not a git checkout: set SOURCE_DATE_EPOCH to the date to package with" >&2
    exit 1
  }
fi
epoch=$SOURCE_DATE_EPOCH
unset SOURCE_DATE_EPOCH

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# -O2 with debug information, stripped when packaged, as Debian builds; the
# debug information is where a build folder would show if it got in.
build_package() {  # source folder, build folder
  cmake -S "$1" --preset package -B "$2" >/dev/null || return 1
  cmake --build "$2" -j "$JOBS" || return 1
  rm -f "$2"/pcalc_*.deb
  (cd "$2" && SOURCE_DATE_EPOCH=$epoch cpack -G DEB >/dev/null)
}

build=$ROOT/build/package
build_package "$ROOT" "$build"
# The hardening flags must not change a digit: every test in this build.
ctest --test-dir "$build" -j "$JOBS" --output-on-failure

debs=("$build"/pcalc_*.deb)
deb=${debs[0]}
echo "package: $deb"
pkg=$work/pkg
dpkg-deb -x "$deb" "$pkg"

failed=()
check() {  # name, command...: runs it, reports, remembers a failure
  local name=$1
  shift
  if "$@"; then
    echo "--- ok: $name"
  else
    echo "--- FAILED: $name"
    failed+=("$name")
  fi
}

run_lintian() {
  # --fail-on makes an error or a warning fail; info and pedantic tags are shown.
  lintian --fail-on error,warning --display-info --pedantic "$deb" 2> >(grep -v 'root privileges' >&2)
}

run_appstream() {
  appstreamcli validate --no-net --strict --pedantic \
    "$pkg/usr/share/metainfo/io.github.pcalc.metainfo.xml"
}

quiet() {  # command...: fails when it fails or prints anything
  local out
  out=$("$@" 2>&1) || {
    printf '%s\n' "$out"
    return 1
  }
  [[ -z $out ]] || {
    printf '%s\n' "$out"
    return 1
  }
}

run_man_lint() {
  local page=$pkg/usr/share/man/man1/pcalc.1.gz warnings
  quiet mandoc -Tlint "$page" || return 1
  # As lintian and man render it, with groff's warnings on.
  warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 \
    man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null) || return 1
  [[ -z $warnings ]] || {
    printf '%s\n' "$warnings"
    return 1
  }
}

# Mode, owner and name of every entry; all dated at the commit's date.
run_file_list() {
  local listed expected stamp
  listed=$(TZ=UTC dpkg-deb -c "$deb" | awk '{print $1, $2, $6}')
  expected=$(
    cat <<'EOF'
drwxr-xr-x root/root ./usr/
drwxr-xr-x root/root ./usr/bin/
-rwxr-xr-x root/root ./usr/bin/pcalc
drwxr-xr-x root/root ./usr/share/
drwxr-xr-x root/root ./usr/share/applications/
-rw-r--r-- root/root ./usr/share/applications/io.github.pcalc.desktop
drwxr-xr-x root/root ./usr/share/doc/
drwxr-xr-x root/root ./usr/share/doc/pcalc/
-rw-r--r-- root/root ./usr/share/doc/pcalc/LICENSE
-rw-r--r-- root/root ./usr/share/doc/pcalc/changelog.gz
-rw-r--r-- root/root ./usr/share/doc/pcalc/copyright
drwxr-xr-x root/root ./usr/share/icons/
drwxr-xr-x root/root ./usr/share/icons/hicolor/
drwxr-xr-x root/root ./usr/share/icons/hicolor/64x64/
drwxr-xr-x root/root ./usr/share/icons/hicolor/64x64/apps/
-rw-r--r-- root/root ./usr/share/icons/hicolor/64x64/apps/io.github.pcalc.png
drwxr-xr-x root/root ./usr/share/icons/hicolor/scalable/
drwxr-xr-x root/root ./usr/share/icons/hicolor/scalable/apps/
-rw-r--r-- root/root ./usr/share/icons/hicolor/scalable/apps/io.github.pcalc.svg
drwxr-xr-x root/root ./usr/share/man/
drwxr-xr-x root/root ./usr/share/man/man1/
-rw-r--r-- root/root ./usr/share/man/man1/pcalc.1.gz
drwxr-xr-x root/root ./usr/share/metainfo/
-rw-r--r-- root/root ./usr/share/metainfo/io.github.pcalc.metainfo.xml
EOF
  )
  diff -u <(printf '%s\n' "$expected") <(printf '%s\n' "$listed") || return 1
  stamp=$(TZ=UTC date -d "@$epoch" '+%Y-%m-%d %H:%M')
  if TZ=UTC dpkg-deb -c "$deb" | awk -v s="$stamp" '$4 " " $5 != s' | grep .; then
    echo "entries above are not dated $stamp, the commit's date"
    return 1
  fi
}

# gzip -9n: recompressing the content the same way gives the same bytes.
run_gzip() {
  local f ok=0
  for f in "$pkg"/usr/share/man/man1/pcalc.1.gz "$pkg"/usr/share/doc/pcalc/changelog.gz; do
    gzip -dc "$f" | gzip -9n | cmp -s - "$f" || {
      echo "${f#"$pkg"} is not compressed with gzip -9n"
      ok=1
    }
  done
  return "$ok"
}

# Hardened and stripped: PIE, full RELRO with immediate binding, the stack
# protector, and no symbol table, debug information or compiler notes.
run_hardening() {
  local bin=$pkg/usr/bin/pcalc ok=0
  readelf -hW "$bin" | grep 'Type: *DYN' >/dev/null || {
    echo "not a position-independent executable"
    ok=1
  }
  readelf -dW "$bin" | grep 'FLAGS_1.*PIE' >/dev/null || {
    echo "no PIE flag"
    ok=1
  }
  readelf -lW "$bin" | grep GNU_RELRO >/dev/null || {
    echo "no RELRO segment"
    ok=1
  }
  readelf -dW "$bin" | grep -E 'BIND_NOW|FLAGS_1.* NOW' >/dev/null || {
    echo "not linked with -z now"
    ok=1
  }
  readelf --dyn-syms -W "$bin" | grep '__stack_chk_fail' >/dev/null || {
    echo "no stack protector"
    ok=1
  }
  if readelf -SW "$bin" | grep -Eo '\.(symtab|debug_[a-z]+|comment)' | sort -u | grep .; then
    echo "sections above are left in: not stripped"
    ok=1
  fi
  return "$ok"
}

# One version everywhere it is written.
run_versions() {
  local version changelog metainfo man ok=0
  version=$(dpkg-deb -f "$deb" Version)
  changelog=$(gzip -dc "$pkg/usr/share/doc/pcalc/changelog.gz" | sed -n '1s/^pcalc (\([^)]*\)).*/\1/p')
  metainfo=$(grep -m1 -o '<release version="[^"]*"' \
    "$pkg/usr/share/metainfo/io.github.pcalc.metainfo.xml" | cut -d'"' -f2)
  man=$(gzip -dc "$pkg/usr/share/man/man1/pcalc.1.gz" | sed -n 's/^\.TH .*"pcalc \([^"]*\)".*/\1/p')
  for v in "changelog:$changelog" "metainfo:$metainfo" "man page:$man"; do
    [[ ${v#*:} == "$version" ]] || {
      echo "${v%%:*} says version '${v#*:}', the package $version"
      ok=1
    }
  done
  return "$ok"
}

# The icon that the .desktop file names is in the package.
run_icon() {
  local icon
  icon=$(sed -n 's/^Icon=//p' "$pkg/usr/share/applications/io.github.pcalc.desktop")
  if [[ -z $icon ]] || ! compgen -G "$pkg/usr/share/icons/hicolor/*/apps/$icon.*" >/dev/null; then
    echo "the icon '$icon' is not in the package"
    return 1
  fi
}

# cmake --install to another prefix: the same files, the same bytes.
run_install() {
  local prefix=$work/prefix
  cmake --install "$build" --prefix "$prefix" --strip >/dev/null || return 1
  diff -u <(cd "$pkg/usr" && find . -type f | sort) <(cd "$prefix" && find . -type f | sort) ||
    return 1
  local f ok=0
  while IFS= read -r f; do
    cmp -s "$pkg/usr/$f" "$prefix/$f" || {
      echo "$f differs between the package and cmake --install"
      ok=1
    }
  done < <(cd "$pkg/usr" && find . -type f)
  return "$ok"
}

# A second build of the same tree from another folder gives the same bytes.
run_reproducible() {
  local src=$work/another-folder/pcalc
  mkdir -p "$src"
  if git -C "$ROOT" rev-parse --git-dir >/dev/null 2>&1; then
    (cd "$ROOT" && git ls-files -z --cached --others --exclude-standard |
      xargs -0 cp --parents -t "$src")
  else
    tar -C "$ROOT" --exclude=./build -cf - . | tar -C "$src" -xf -
  fi
  build_package "$src" "$src/build/elsewhere" >/dev/null || return 1
  local other=("$src"/build/elsewhere/pcalc_*.deb)
  cmp "$deb" "${other[0]}" && return 0
  # Say where they differ.
  mkdir -p "$work/a" "$work/b"
  (cd "$work/a" && ar x "$deb") && (cd "$work/b" && ar x "${other[0]}")
  for m in "$work"/a/*; do cmp -s "$m" "$work/b/${m##*/}" || echo "member ${m##*/} differs"; done
  dpkg-deb -x "${other[0]}" "$work/other"
  diff -r "$pkg" "$work/other"
  return 1
}

check lintian run_lintian
check "appstreamcli validate --no-net" run_appstream
check desktop-file-validate quiet desktop-file-validate \
  "$pkg/usr/share/applications/io.github.pcalc.desktop"
check "man page lint" run_man_lint
check "file list (dpkg-deb -c)" run_file_list
check "gzip -9n" run_gzip
check "hardened, stripped binary" run_hardening
check "one version" run_versions
check "icon" run_icon
check "cmake --install, same files" run_install
check "two builds, same bytes" run_reproducible

if ((${#failed[@]})); then
  printf 'package checks failed: %s\n' "${failed[*]}" >&2
  exit 1
fi
echo "package checks passed: $deb"
