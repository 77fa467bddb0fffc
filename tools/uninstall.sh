#!/usr/bin/env bash
# make uninstall: removes every file the last make install put in place, as
# its manifest lists them, under DESTDIR when that is set, and then the
# package's own folders (libexec/tarn, share/tarn) once they are empty.
# Folders shared with other packages (bin, the manual's) stay.
set -u
destdir=${DESTDIR:-}
manifest=${1:?usage: uninstall.sh MANIFEST}
if [ ! -f "$manifest" ]; then
    echo "uninstall: $manifest is missing: nothing was installed from this build folder" >&2
    exit 1
fi
status=0
dirs=()
while IFS= read -r file || [ -n "$file" ]; do
    [ -n "$file" ] || continue
    file=$destdir$file
    if [ -e "$file" ] || [ -L "$file" ]; then
        rm -f -- "$file" && echo "removed $file" || status=1
    fi
    dir=$(dirname -- "$file")
    [ "$(basename -- "$dir")" = tarn ] && dirs+=("$dir")
done < "$manifest"
for dir in "${dirs[@]}"; do
    rmdir -- "$dir" 2>/dev/null && echo "removed $dir/"
done
[ $status -eq 0 ] && rm -f -- "$manifest"
exit $status
