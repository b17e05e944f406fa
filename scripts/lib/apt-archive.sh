# shellcheck shell=bash
# Sourced by the scripts that fetch from Debian's archive, so that they take
# it from the machine's own apt sources and write no address of their own:
#   machine_archive SUITE   prints the first archive that the machine's apt
#                           sources give for SUITE main; fails if none does
# apt-config names the files, so a machine with apt set up elsewhere is read
# where apt reads it.

# The first archive URI that apt's sources give for SUITE main: one-line
# entries ("deb [options] URI SUITE COMPONENT...") and deb822 stanzas
# (Types, URIs, Suites, Components, Enabled), in the order apt reads them.
machine_archive() {
  local suite=$1 list parts file
  eval "$(apt-config shell list Dir::Etc::sourcelist/f parts Dir::Etc::sourceparts/d)"
  for file in "${list:-/etc/apt/sources.list}" "${parts:-/etc/apt/sources.list.d/}"*; do
    [[ -f $file ]] || continue
    case $file in
      *.sources) awk -v suite="$suite" '
        function has(list, word) { return (" " list " ") ~ (" " word " ") }
        function entry() {
          if (!found && f["enabled"] != "no" && has(f["types"], "deb") + has(f["types"], "deb-src") &&
              has(f["suites"], suite) && has(f["components"], "main")) {
            split(f["uris"], uris, " "); print uris[1]; found = 1; exit 0
          }
          delete f
        }
        /^#/ { next }
        /^[ \t]*$/ { entry(); next }
        /^[ \t]/ { f[key] = f[key] " " $0; next }
        {
          key = tolower(substr($0, 1, index($0, ":") - 1))
          f[key] = substr($0, index($0, ":") + 1)
          gsub(/^[ \t]+|[ \t]+$/, "", f[key])
        }
        END { entry() }' "$file" ;;
      *.list) awk -v suite="$suite" '
        { sub(/#.*/, "") }
        $1 == "deb" || $1 == "deb-src" {
          i = 2
          if ($i ~ /^\[/) { while ($i !~ /\]$/) i++; i++ }
          if ($(i + 1) != suite) next
          for (c = i + 2; c <= NF; c++) if ($c == "main") { print $i; exit 0 }
        }' "$file" ;;
      *) ;;
    esac | grep -m1 . && return 0
  done
  return 1
}
