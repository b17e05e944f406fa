#!/usr/bin/env bash
# Signs the Windows program FILE in place with a code-signing certificate and
# its key (PEM files; the key's password, if it has one, in the environment
# as PCALC_SIGN_PASSWORD, never on a command line), with Debian's
# osslsigncode: SHA-256, pcalc's name, no time stamp (that would ask a server
# on the network). The Windows build calls it for pcalc.exe, the uninstaller
# and the installer when PCALC_SIGN_CERT and PCALC_SIGN_KEY name the files
# (cmake/Windows.cmake).
#   windows-sign.sh CERT KEY FILE
set -euo pipefail
[[ $# == 3 ]] || { echo "usage: windows-sign.sh CERT KEY FILE" >&2; exit 2; }
cert=$1 key=$2 file=$3
signed=$file.signed
password=()
if [[ -n ${PCALC_SIGN_PASSWORD:-} ]]; then password=(-readpass /dev/stdin); fi
osslsigncode sign -certs "$cert" -key "$key" "${password[@]}" -h sha256 -n pcalc \
  -in "$file" -out "$signed" >/dev/null <<<"${PCALC_SIGN_PASSWORD:-}" || { rm -f "$signed"; exit 1; }
mv -f "$signed" "$file"
