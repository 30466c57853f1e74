#!/usr/bin/env bash
# Fetches Montserrat Bold (SIL Open Font License) from its pinned npm package, checks its digest and
# installs it with its licence into the data folder given as $1. A cached copy in $2 is reused.
set -euo pipefail
data_dir=$1
cache_dir=$2
version=0.4.2
sha256=7fa93d7daa5c2f881a6727229c211782de6b76008fbd6346b3d7664e8fc83f43
font="$cache_dir/package/700Bold/Montserrat_700Bold.ttf"

mkdir -p "$cache_dir" "$data_dir"
if ! echo "$sha256  $font" | sha256sum -c --status 2>/dev/null; then
  rm -rf "$cache_dir/package" "$cache_dir"/*.tgz
  (cd "$cache_dir" && npm pack --silent "@expo-google-fonts/montserrat@$version" >/dev/null)
  tar -xzf "$cache_dir"/expo-google-fonts-montserrat-$version.tgz -C "$cache_dir" \
      package/700Bold/Montserrat_700Bold.ttf package/LICENSE_FONT
  if ! echo "$sha256  $font" | sha256sum -c --status; then
    echo "fetch-font: Montserrat_700Bold.ttf does not match its pinned SHA-256" >&2
    exit 1
  fi
fi
cp "$font" "$data_dir/Montserrat-Bold.ttf"
cp "$cache_dir/package/LICENSE_FONT" "$data_dir/Montserrat-OFL.txt"
