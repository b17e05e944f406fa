#!/usr/bin/env bash
# The Windows build signed, as a release is, with a code-signing certificate
# made for the run (openssl, self-signed, its key under a password) and thrown
# away after: a build in BUILD given it through PCALC_SIGN_CERT,
# PCALC_SIGN_KEY and PCALC_SIGN_PASSWORD signs pcalc.exe, the installer and
# the uninstaller the installer writes (installed silently into a folder of
# the Wine prefix the caller has set up: WINEPREFIX, and removed again), and
# `osslsigncode verify` finds each signature good against that certificate and
# not against another; the unsigned build in UNSIGNED carries none.
#   windows-sign-check.sh BUILD UNSIGNED
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=$1 unsigned=$2
JOBS=${JOBS:-$(nproc)}
[[ -n ${WINEPREFIX:-} ]] || { echo "windows-sign-check: set WINEPREFIX" >&2; exit 1; }
bash "$ROOT/scripts/deps.sh" osslsigncode openssl >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAILED: $*" >&2
  exit 1
}

echo "--- a throw-away code-signing certificate"
# Each a key under a password and a certificate for signing code, valid a day.
certificate() {  # name
  openssl req -x509 -newkey rsa:2048 -sha256 -days 1 -subj "/CN=$1 test signer" \
    -addext keyUsage=critical,digitalSignature -addext extendedKeyUsage=codeSigning \
    -passout pass:throw-away -keyout "$work/$1-key.pem" -out "$work/$1-cert.pem" 2>/dev/null ||
    fail "openssl made no certificate"
}
certificate pcalc
certificate other
openssl x509 -in "$work/pcalc-cert.pem" -noout -subject -ext extendedKeyUsage | tr '\n' ' '
echo

echo "--- a signed build"
PCALC_SIGN_CERT=$work/pcalc-cert.pem PCALC_SIGN_KEY=$work/pcalc-key.pem \
  cmake -S "$ROOT" --preset windows -B "$build" >/dev/null
PCALC_SIGN_PASSWORD=throw-away cmake --build "$build" -j "$JOBS" --target pcalc_dist >/dev/null
setup=$(echo "$build"/dist/pcalc-*-setup.exe)
zip=$(echo "$build"/dist/pcalc-*-windows-x86_64.zip)
python3 -c 'import sys, zipfile; z = zipfile.ZipFile(sys.argv[1]); n = [f for f in z.namelist() if f.endswith("/pcalc.exe")][0]; open(sys.argv[2], "wb").write(z.read(n))' \
  "$zip" "$work/pcalc.exe"
for file in "$zip" "$setup"; do
  (($(stat -c %s "$file") < 10000000)) || fail "$(basename "$file") is $(stat -c %s "$file") bytes, not under 10 MB"
done

# The uninstaller as the installer writes it. Wine's processes are waited for
# with wineserver -w, which a persistent server never lets return: the
# caller's is ended first.
wineserver -k 2>/dev/null || true
wineserver -w
folder='C:\pcalc-signed'
wine "$setup" /S "/D=$folder" >"$work/setup.log" 2>&1 || fail "the signed installer failed"
wineserver -w
installed=$(winepath -u "$folder" 2>/dev/null)
cp "$installed/uninstall.exe" "$work/uninstall.exe" || fail "the signed installer wrote no uninstaller"
cmp "$installed/pcalc.exe" "$work/pcalc.exe" || fail "the installed pcalc.exe is not the zip's"
wine "$installed/uninstall.exe" /S "_?=$folder" >"$work/uninstall.log" 2>&1 || fail "the signed uninstaller failed"
wineserver -w
rm -rf "$installed"

echo "--- the signatures, checked against the certificate"
signed_by() {  # file, certificate
  osslsigncode verify -CAfile "$2" -in "$1" >"$work/verify.log" 2>&1
}
for file in "$work/pcalc.exe" "$work/uninstall.exe" "$setup"; do
  name=$(basename "$file")
  signed_by "$file" "$work/pcalc-cert.pem" || { cat "$work/verify.log"; fail "$name's signature is not good"; }
  grep -qE 'Subject: .*CN ?= ?pcalc test signer' "$work/verify.log" || { cat "$work/verify.log"; fail "$name is not signed by the certificate given"; }
  grep -qE '^Message digest algorithm *: *SHA256' "$work/verify.log" || { cat "$work/verify.log"; fail "$name is not signed with SHA-256"; }
  grep -q '^Timestamp is not available' "$work/verify.log" || { cat "$work/verify.log"; fail "$name carries a time stamp"; }
  ! signed_by "$file" "$work/other-cert.pem" || fail "$name's signature is good against another certificate too"
  echo "$name: signed, SHA-256, no time stamp, the signature good against the certificate, not against another"
done
for file in "$unsigned/ui/pcalc.exe" "$(echo "$unsigned"/dist/pcalc-*-setup.exe)"; do
  ! osslsigncode verify -in "$file" >"$work/verify.log" 2>&1 || fail "the unsigned build's $(basename "$file") is signed"
done
echo "the unsigned build's pcalc.exe and installer carry no signature"
