#!/bin/sh
# Re-makes every generated engine resource under assets/engine/ (the outputs
# are committed). Run from the project root. Needs python3, g++ and the
# libvorbis development files.
set -e
cd "$(dirname "$0")/.."
python3 tools/make_engine_images.py
python3 tools/make_effect_images.py
python3 tools/make_debugger_images.py
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
g++ -std=c++20 -O2 -Wall -Wextra tools/make_engine_sounds.cpp -o "$tmp/make_engine_sounds" \
  $(pkg-config --cflags --libs vorbisenc vorbis ogg)
mkdir -p assets/engine/gx/sounds
"$tmp/make_engine_sounds" assets/engine/gx/sounds
python3 tools/make_virtual_pad.py
