#!/usr/bin/env bash
# Fails when an #include in src/ reaches up a floor. The floors, from the
# ground up:
#   design, platform          the engine and the platform layer (independent)
#   checks                    the specification checks, on design
#   formats                   numbers as text, the product's files and the plot
#                             pictures, on design
#                             (design, checks and formats: the library floor)
#   console                   on platform and formats
#   session                   the run's records, on console and design
#   report, files, plot, entry  the subsystems, on session
#   app                       the stage loop, on everything
# Among the subsystems, plot and entry may use report (the band table and the
# printer-failure notice); no other sideways include is allowed.
set -euo pipefail
cd "$(dirname "$0")/.."
declare -A allowed=(
    [design]="design"
    [checks]="checks design"
    [platform]="platform"
    [formats]="formats design"
    [console]="console formats platform"
    [session]="session console formats design platform"
    [report]="report session console formats design platform"
    [files]="files session console formats design platform"
    [plot]="plot report session console formats design platform"
    [entry]="entry report session console checks formats design platform"
    [app]="app entry report files plot session console checks formats design platform"
)
status=0
for floor in "${!allowed[@]}"; do
    [ -d "src/$floor" ] || continue
    while IFS= read -r hit; do
        file=${hit%%:*}
        target=$(sed -E 's/.*#[[:space:]]*include[[:space:]]+"([a-z_]+)\/.*/\1/' <<<"$hit")
        if ! grep -qw -- "$target" <<<"${allowed[$floor]}"; then
            echo "floor check: $file includes $target/ from $floor/: ${hit#*:}" >&2
            status=1
        fi
    done < <(grep -rn -E '^[[:space:]]*#[[:space:]]*include[[:space:]]+"[a-z_]+/' "src/$floor" || true)
done
for dir in src/*/; do
    name=$(basename "$dir")
    [ -n "${allowed[$name]+x}" ] || { echo "floor check: src/$name/ is no known floor" >&2; status=1; }
done
exit $status
