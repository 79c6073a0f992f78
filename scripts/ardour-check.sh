#!/usr/bin/env bash
# Plays a room through the built LV2 and VST3 plug-ins inside Ardour 7, headless, and holds every
# export to what ekkora-render makes of the same input, room and parameters.
#
# Needs, and installs nothing: Debian's "ardour" package (ardour7-lua, ardour7-export and
# /usr/lib/ardour7/ardour-vst3-scanner), python3 and coreutils' timeout. It builds nothing either: it
# takes the plug-ins and ekkora-render from a build folder (default "build"), made for instance with
#     cmake --build build -j2 --target Ekkora_VST3 Ekkora_LV2 ekkora-render
# Ardour is not installed on the CI machines, so CI does not run this script.
#
# usage: bash scripts/ardour-check.sh [--build DIR] [--runs N] [--formats lv2,vst3] [--keep]
#
# For each format it makes an Ardour session on the dummy backend: one stereo track playing a test
# signal (half a second of silence first, because Ardour ramps the start of an export), the plug-in
# inserted, and a saved plug-in state that holds the Concrete Stairwell and non-default parameters.
# It reopens and exports that session N times (default 16) with "ardour7-export -b float", each time
# from a fresh copy; then as many times a session whose plug-in has no room (it must pass its input
# through), and a session with no plug-in at all ("bare"), which shows what Ardour's export does by
# itself on this machine. Every export is compared with the renderer's output (the input for the
# others). Everything runs in a temporary folder with its own HOME, so Ardour's settings and plug-in
# caches and the program's support folder are left alone.
#
# Prints one line per export and a summary table: crashes, hangs, failures, mismatches, the worst
# difference, and exports whose 2048-frame blocks start with a stray sample (a stray 1.0 on the right
# channel among them) or that are shifted in time. Exit status 0 when every export ended and matched,
# 1 otherwise, 2 when the check could not start.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build
runs=16
formats=lv2,vst3
keep=0
limit_db=-120       # a matching export differs from the renderer by less than this, in dBFS
export_timeout=300  # seconds before a run counts as hung

while [ $# -gt 0 ]; do
    case "$1" in
        --build) build=$2; shift 2 ;;
        --runs) runs=$2; shift 2 ;;
        --formats) formats=$2; shift 2 ;;
        --keep) keep=1; shift ;;
        -h|--help) sed -n '2,26p' "$0"; exit 0 ;;
        *) echo "ardour-check: unknown argument $1" >&2; exit 2 ;;
    esac
done

build=$(cd "$build" 2>/dev/null && pwd) || { echo "ardour-check: no build folder $build" >&2; exit 2; }
scanner=/usr/lib/ardour7/ardour-vst3-scanner
lv2_bundle=$build/Source/Ekkora_artefacts/Release/LV2/Ekkora.lv2
vst3_bundle=$build/Source/Ekkora_artefacts/Release/VST3/Ekkora.vst3
renderer=$build/tools/render/ekkora-render
lv2_uri=https://ekkora.app/plugins/ekkora

for tool in ardour7-lua ardour7-export python3 timeout; do
    command -v "$tool" > /dev/null || { echo "ardour-check: $tool is missing (apt-get install ardour python3)" >&2; exit 2; }
done
[ -x "$scanner" ] || { echo "ardour-check: $scanner is missing (apt-get install ardour)" >&2; exit 2; }
[ -x "$renderer" ] || { echo "ardour-check: build ekkora-render in $build first" >&2; exit 2; }
case ",$formats," in *,lv2,*) [ -f "$lv2_bundle/manifest.ttl" ] || { echo "ardour-check: build Ekkora_LV2 in $build first" >&2; exit 2; } ;; esac
case ",$formats," in *,vst3,*) [ -d "$vst3_bundle" ] || { echo "ardour-check: build Ekkora_VST3 in $build first" >&2; exit 2; } ;; esac

work=$(mktemp -d "${TMPDIR:-/tmp}/ekkora-ardour-check.XXXXXX")
if [ "$keep" = 1 ]; then
    echo "ardour-check: working in $work (kept)"
else
    trap 'rm -rf "$work"' EXIT
fi

# A private home: Ardour's configuration and plug-in caches, ~/.vst3 and the program's support folder.
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_CACHE_HOME=$work/home/.cache XDG_DATA_HOME=$work/home/.local/share
export EKKORA_SUPPORT_DIR=$work/support LV2_PATH=$work/lv2
mkdir -p "$HOME/.vst3" "$LV2_PATH" "$EKKORA_SUPPORT_DIR"
ln -s "$lv2_bundle" "$LV2_PATH/Ekkora.lv2"
ln -s "$vst3_bundle" "$HOME/.vst3/Ekkora.vst3"

# ---------------------------------------------------------------------------------------------------
# Session making: one stereo track, the plug-in first in its chain. Ardour itself writes the session,
# including the plug-in's default state; the helper below then puts the audio, the range and our state in.
cat > "$work/make-session.lua" <<'LUA'
local dir, name, kind, id = arg[1], arg[2], arg[3], arg[4]
assert(create_session(dir, name, 48000), "could not create the session")
local track = Session:new_audio_track(2, 2, nil, 1, "Input", ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true):front()
if kind ~= "bare" then
    local ptype = (kind == "lv2") and ARDOUR.PluginType.LV2 or ARDOUR.PluginType.VST3
    local plugin = ARDOUR.LuaAPI.new_plugin(Session, id, ptype, "")
    assert(not plugin:isnil(), "Ardour could not instantiate the plug-in " .. id)
    assert(track:add_processor_by_index(plugin, 0, nil, true) == 0, "Ardour could not insert the plug-in")
end
Session:save_state("", false, false, false, false, false)
close_session()
LUA

cat > "$work/helper.py" <<'PY'
"""Test signal, saved state, session editing and comparison for the Ardour check."""
import array, base64, math, os, random, re, shutil, struct, sys, zlib
import xml.etree.ElementTree as ET

RATE = 48000
SUPERCLOCK = 282240000          # Ardour 7's time unit, ticks per second
JUCE64 = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+"
STARTER = "concrete-stairwell"
# Reverb mode and non-default values; each range is linear, so these survive the host's 0..1 round trip.
PARAMETERS = [("mode", 0, "Mode", 0, 2), ("mix", 70, "Mix", 0, 100), ("size", 90, "Size", 50, 150),
              ("decay", 80, "Decay", 25, 100), ("tone", -30, "Tone", -100, 100), ("width", 140, "Width", 0, 200)]

def read_wav(path):
    data = open(path, "rb").read()
    if data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        raise SystemExit(path + " is not a WAVE file")
    pos, fmt, frames = 12, None, b""
    while pos + 8 <= len(data):
        cid, size = data[pos:pos + 4], struct.unpack("<I", data[pos + 4:pos + 8])[0]
        body = data[pos + 8:pos + 8 + size]
        if cid == b"fmt ":
            tag, ch, rate, _, _, bits = struct.unpack("<HHIIHH", body[:16])
            if tag == 0xFFFE:
                tag = struct.unpack("<H", body[24:26])[0]
            fmt = (tag, ch, rate, bits)
        elif cid == b"data":
            frames = body
        pos += 8 + size + (size & 1)
    tag, ch, rate, bits = fmt
    if (tag, bits) != (3, 32):
        raise SystemExit(path + " is not 32-bit float")
    samples = array.array("f")
    samples.frombytes(frames[:len(frames) // 4 * 4])
    if sys.byteorder != "little":
        samples.byteswap()
    return rate, [samples[c::ch] for c in range(ch)]

def write_wav(path, channels):
    inter = array.array("f", [0.0]) * (len(channels[0]) * len(channels))
    for c, chan in enumerate(channels):
        inter[c::len(channels)] = array.array("f", chan)
    if sys.byteorder != "little":
        inter.byteswap()
    body, ch = inter.tobytes(), len(channels)
    fmt = struct.pack("<HHIIHH", 3, ch, RATE, RATE * ch * 4, ch * 4, 32)
    with open(path, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", 20 + len(fmt) + len(body)) + b"WAVE")
        f.write(b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(body)) + body)

def make_input(path):
    """Half a second of silence, then 1.5 s of noise bursts and clicks on the left and a sweep on the right."""
    rng = random.Random(20241)
    lead, body = RATE // 2, RATE * 3 // 2
    left, right = [0.0] * lead, [0.0] * lead
    for i in range(body):
        t = i / RATE
        left.append(0.3 * math.exp(-12.0 * (t % 0.375)) * (rng.random() * 2 - 1) + (0.6 if i % 9000 == 0 else 0.0))
        phase = 2 * math.pi * 80.0 * (2.0 ** (t * 5.0) - 1) / (5.0 * math.log(2))
        right.append(0.25 * math.sin(phase) * min(1.0, (body - i) / 2400.0))
    write_wav(path, [left, right])

def pad(path, like, out):
    """The input followed by silence up to the renderer's output length (its tail)."""
    _, channels = read_wav(path)
    _, longer = read_wav(like)
    n = len(longer[0])
    write_wav(out, [list(c) + [0.0] * (n - len(c)) for c in channels])
    print(n)

def juce_base64(data):
    """The framework's base64: the byte count, a dot, then 6 bits per character, least significant first."""
    out, full = [], len(data) // 3 * 3
    for i in range(0, full, 3):
        v = data[i] | data[i + 1] << 8 | data[i + 2] << 16
        out.append(JUCE64[v & 63] + JUCE64[v >> 6 & 63] + JUCE64[v >> 12 & 63] + JUCE64[v >> 18])
    if full < len(data):
        v = int.from_bytes(data[full:], "little")
        out.append("".join(JUCE64[v >> 6 * k & 63] for k in range(((len(data) - full) * 8 + 5) // 6)))
    return "%d.%s" % (len(data), "".join(out))

def saved_state(room_file):
    """What the processor's getStateInformation writes: "VC2!", the text's length, the XML on one line, a
    zero byte; the room file zlib-compressed in the framework's base64, the parameters in their own units."""
    room = juce_base64(zlib.compress(open(room_file, "rb").read(), 9))
    params = "".join('<PARAM id="%s" value="%s"/>' % (p[0], p[1]) for p in PARAMETERS)
    xml = ('<?xml version="1.0" encoding="UTF-8"?> <EKKORA_STATE version="1" ekkora="%s"><PARAMS>%s</PARAMS>'
           '</EKKORA_STATE>' % (room, params)).encode() + b"\0"
    return b"VC2!" + struct.pack("<I", len(xml) - 1) + xml

def vst3_preset(class_id, component_state):
    """The VST3 preset stream that Ardour keeps, base64-encoded, in the session's <chunk>."""
    head = b"VST3" + struct.pack("<i", 1) + class_id.encode("ascii")
    start = len(head) + 8
    listing = b"List" + struct.pack("<i", 1) + b"Comp" + struct.pack("<qq", start, len(component_state))
    return head + struct.pack("<q", start + len(component_state)) + component_state + listing

def at(samples):
    return "a%d" % (samples * SUPERCLOCK // RATE)

def prepare(session_dir, name, wav, frames, room_file):
    """Puts wav on the track from 0 to frames, makes that the session range, feeds the master bus and, with
    a room file, gives the plug-in a saved state that holds it."""
    audio = os.path.join(session_dir, "interchange", name, "audiofiles")
    os.makedirs(audio, exist_ok=True)
    shutil.copy(wav, os.path.join(audio, "input.wav"))
    path = os.path.join(session_dir, name + ".ardour")
    tree = ET.parse(path)
    root = tree.getroot()
    counter = [int(root.get("id-counter")) + 10]

    def new_id():
        counter[0] += 1
        return str(counter[0])

    sources = []
    for channel in (0, 1):
        sources.append(new_id())
        ET.SubElement(root.find("Sources"), "Source", {"name": "input.wav", "type": "audio", "flags": "",
                      "id": sources[-1], "channel": str(channel), "origin": "", "gain": "1"})

    def region(whole):
        # Ardour 7 writes a region's length as a distance at a position, "a<length>@a<position>".
        attrs = {"name": "input" if whole else "input.1", "muted": "0", "opaque": "1", "locked": "0",
                 "video-locked": "0", "automatic": "1" if whole else "0", "whole-file": "1" if whole else "0",
                 "import": "0", "external": "0", "sync-marked": "0", "left-of-split": "0", "right-of-split": "0",
                 "hidden": "0", "position-locked": "0", "valid-transients": "0", "start": "a0",
                 "length": at(frames) + "@a0", "sync-position": "a0", "ancestral-start": "a0",
                 "ancestral-length": "a0@a0", "stretch": "1", "shift": "1", "layering-index": "0", "tags": "",
                 "contents": "0", "envelope-active": "0", "default-fade-in": "0", "default-fade-out": "0",
                 "fade-in-active": "0", "fade-out-active": "0", "scale-amplitude": "1", "id": new_id(),
                 "type": "audio", "first-edit": "nothing"}
        for c, source in enumerate(sources):
            attrs["source-%d" % c] = source
        for c, source in enumerate(sources):
            attrs["master-source-%d" % c] = source
        attrs["channels"] = str(len(sources))
        return attrs

    ET.SubElement(root.find("Regions"), "Region", region(True))
    ET.SubElement(root.find("Playlists").find("Playlist"), "Region", region(False))
    ET.SubElement(root.find("Locations"), "Location", {"id": new_id(), "name": "session", "start": "a0",
                  "end": at(frames), "flags": "IsSessionRange", "locked": "0", "timestamp": "0", "cue": "0"})
    root.set("session-range-is-free", "0")

    # A session made without a window leaves the track's outputs unconnected.
    for route in root.find("Routes").findall("Route"):
        if route.get("name") == "Master":
            continue
        for io in route.findall("IO"):
            if io.get("direction") == "Output":
                for n, port in enumerate(io.findall("Port")):
                    for old in port.findall("Connection"):
                        port.remove(old)
                    ET.SubElement(port, "Connection", {"other": "Master/audio_in %d" % (n + 1)})

    if room_file:
        state = saved_state(room_file)
        plugin = [p for p in root.iter("Processor") if p.get("type") in ("lv2", "vst3")][0]
        if plugin.get("type") == "lv2":
            ttl = os.path.join(session_dir, "plugins", plugin.get("id"), plugin.find("lv2").get("state-dir"), "state.ttl")
            text, found = re.subn(r'(:StateString> )"[^"]*"', lambda m: m.group(1) + '"' + juce_base64(state) + '"',
                                  open(ttl).read())
            if found != 1:
                raise SystemExit("no StateString in " + ttl)
            open(ttl, "w").write(text)
        else:
            # The parameters' normalised values go beside the chunk, as Ardour would have saved them.
            node = plugin.find("vst3")
            node.find("chunk").text = base64.b64encode(vst3_preset(plugin.get("unique-id"), state)).decode()
            ports = node.findall("Port")
            for control in plugin.findall("Controllable"):
                for _, value, label, low, high in PARAMETERS:
                    if control.get("name") == label:
                        normalised = repr((value - low) / (high - low))
                        control.set("value", normalised)
                        ports[int(control.get("parameter"))].set("value", normalised)
    root.set("id-counter", str(counter[0] + 10))
    tree.write(path, encoding="UTF-8", xml_declaration=True)

def db(value):
    return "%.1f" % (20 * math.log10(value)) if value > 0 else "-inf"

def compare(export, reference):
    """Prints four fields about an export held to its reference:
    - the worst difference in dBFS over the reference's length (a short file counts as 0 dB);
    - how many 2048-frame blocks start with a sample that differs while the rest of the file matches
      (the pattern of a stray write into the export's buffers), or "-";
    - how many of those first samples are exactly 1.0 on the right channel, or "-";
    - the offset in samples at which a differing export lines up with the reference, or "-"."""
    _, out = read_wav(export)
    _, ref = read_wav(reference)
    n = min(len(out[0]), len(ref[0]))
    error = [[abs(a - b) for a, b in zip(out[c][:n], ref[c][:n])] for c in range(2)]
    worst = max(max(e) for e in error) if n else 1.0
    if len(out[0]) < len(ref[0]):
        worst = max(worst, 1.0)
    starts, ones, offset = "-", "-", "-"
    if worst >= 1e-6:
        # A stray write hits the first sample or two of each block and nothing else.
        inside = max(error[c][k] for c in range(2) for k in range(n) if k % 2048 >= 4)
        if inside < 1e-6:
            damaged = [(c, k) for c in range(2) for k in range(0, n, 2048) if max(error[c][k:k + 4]) >= 1e-6]
            starts = str(len(damaged))
            ones = str(sum(1 for c, k in damaged if c == 1 and out[1][k] == 1.0))
        else:
            # An export shifted as a whole matches the reference somewhere else; looked for where it sounds.
            first = next((k for k in range(n) if abs(ref[0][k]) > 1e-3 or abs(ref[1][k]) > 1e-3), 0)
            window = range(first + 64, min(first + 4864, n - 64))
            for shift in sorted(range(-64, 65), key=abs):
                if shift and len(window) and all(abs(out[c][k] - ref[c][k + shift]) < 1e-6 for c in range(2) for k in window):
                    offset = "%+d" % -shift
                    break
    print(db(worst), starts, ones, offset)

command = sys.argv[1]
if command == "input":
    make_input(sys.argv[2])
elif command == "pad":
    pad(*sys.argv[2:5])
elif command == "prepare":
    prepare(sys.argv[2], sys.argv[3], sys.argv[4], int(sys.argv[5]), sys.argv[6] if len(sys.argv) > 6 else "")
elif command == "compare":
    compare(sys.argv[2], sys.argv[3])
PY

helper() { python3 "$work/helper.py" "$@"; }

# ---------------------------------------------------------------------------------------------------
# The reference: the renderer, with the room and parameters the saved state holds.
helper input "$work/input.wav"
"$renderer" "$work/input.wav" "$work/render.wav" --starter "Concrete Stairwell" --mode reverb \
    --set mix=70 --set size=90 --set decay=80 --set tone=-30 --set width=140
frames=$(helper pad "$work/input.wav" "$work/render.wav" "$work/padded.wav")
room_file=Resources/starters/concrete-stairwell.ekkora

if case ",$formats," in *,vst3,*) true ;; *) false ;; esac; then
    LD_LIBRARY_PATH=/usr/lib/ardour7 "$scanner" -f "$HOME/.vst3/Ekkora.vst3" > "$work/vst3-scan.log" 2>&1 \
        || { cat "$work/vst3-scan.log" >&2; echo "ardour-check: the VST3 scan failed" >&2; exit 2; }
fi

plugin_id() {
    if [ "$1" = lv2 ]; then
        echo "$lv2_uri"
    elif [ "$1" = vst3 ]; then
        # The class ID that the scanner recorded.
        sed -n 's/.*<VST3Info[^>]* uid="\([0-9A-F]*\)".*/\1/p' "$HOME"/.cache/ardour7/vst/*.v3i | head -n 1
    fi
}

make_session() { # format, session name, room file or ""
    local dir=$work/sessions/$2
    mkdir -p "$work/sessions"
    ardour7-lua "$work/make-session.lua" "$dir" "$2" "$1" "$(plugin_id "$1")" > "$work/$2.make.log" 2>&1 \
        || { cat "$work/$2.make.log" >&2; echo "ardour-check: Ardour could not make the $1 session" >&2; exit 2; }
    helper prepare "$dir" "$2" "$work/padded.wav" "$frames" "$3"
}

# The plug-in with the room, the plug-in without a room, and the same track with no plug-in at all:
# the last shows what Ardour's export does by itself here, which the others must not be worse than.
groups=()
for format in ${formats//,/ }; do
    make_session "$format" "$format-room" "$room_file"
    make_session "$format" "$format-none" ""
    groups+=("$format-room" "$format-none")
done
make_session bare bare ""
groups+=(bare)

line() { printf '%-10s %4s  %-11s %8s  %12s %9s %7s\n' "$@"; }
line session run outcome "diff dB" "block starts" "right 1.0" offset
declare -A crashes hangs failures mismatches worst damaged ones shifted
status=0

for key in "${groups[@]}"; do
    crashes[$key]=0 hangs[$key]=0 failures[$key]=0 mismatches[$key]=0 worst[$key]=-inf
    damaged[$key]=0 ones[$key]=0 shifted[$key]=0
    reference=$work/padded.wav
    case $key in *-room) reference=$work/render.wav ;; esac

    for run in $(seq 1 "$runs"); do
        # Each run reopens the saved session from a fresh copy.
        dir=$work/runs/$key-$run
        mkdir -p "$work/runs"
        cp -a "$work/sessions/$key" "$dir"
        log=$dir.log
        set +e
        timeout -k 10 "$export_timeout" ardour7-export -b float -o "$dir.wav" "$dir" "$key" > "$log" 2>&1
        rc=$?
        set -e

        outcome=ok
        if [ $rc = 124 ] || [ $rc = 137 ]; then
            outcome=hung; hangs[$key]=$((hangs[$key] + 1))
        elif [ $rc -ge 128 ] || grep -q -E 'free\(\): |double free|corruption|Segmentation fault' "$log"; then
            outcome="crash($rc)"; crashes[$key]=$((crashes[$key] + 1))
        elif [ $rc != 0 ] || [ ! -s "$dir.wav" ]; then
            outcome="failed($rc)"; failures[$key]=$((failures[$key] + 1))
        fi

        # A run that aborts while Ardour tears down has usually written the whole file: it is compared too.
        diff=- starts=- right=- offset=-
        if [ -s "$dir.wav" ] && [ "$outcome" != hung ]; then
            read -r diff starts right offset < <(helper compare "$dir.wav" "$reference")
            if [ "$outcome" = ok ]; then
                if ! python3 -c "import sys; sys.exit(0 if float('$diff') < $limit_db else 1)"; then
                    outcome=differs; mismatches[$key]=$((mismatches[$key] + 1))
                fi
                worst[$key]=$(python3 -c "print(max(float('${worst[$key]}'), float('$diff')))")
            fi
            [ "$starts" = - ] || damaged[$key]=$((damaged[$key] + 1))
            [ "$right" = - ] || [ "$right" = 0 ] || ones[$key]=$((ones[$key] + 1))
            [ "$offset" = - ] || shifted[$key]=$((shifted[$key] + 1))
        fi

        [ "$outcome" = ok ] || status=1
        line "$key" "$run" "$outcome" "$diff" "$starts" "$right" "$offset"
        case $outcome in crash*|hung|failed*)
            { grep -E 'free\(\)|double free|corruption|Segmentation|rror' "$log" || tail -n 2 "$log"; } \
                | tr '\r' '\n' | grep -v '^\* Exporting' | head -n 3 | sed 's/^/        /' || true ;;
        esac
        [ "$keep" = 1 ] || rm -rf "$dir" "$dir.wav"
    done
done

echo
echo "Summary: $runs exports per session. The reference is ekkora-render for the room, the input otherwise;"
echo "an export matches below $limit_db dBFS. Worst diff counts the exports that ended normally; the last"
echo "three columns count exports (ended or not) whose 2048-frame blocks start with a stray sample, with"
echo "a stray 1.0 on the right channel, or that are shifted in time as a whole."
summary() { printf '%-10s %8s %5s %7s %9s %11s %13s %10s %8s\n' "$@"; }
summary session crashed hung failed differed "worst dB" "block starts" "right 1.0" shifted
for key in "${groups[@]}"; do
    summary "$key" "${crashes[$key]}/$runs" "${hangs[$key]}" "${failures[$key]}" "${mismatches[$key]}" \
        "${worst[$key]}" "${damaged[$key]}" "${ones[$key]}" "${shifted[$key]}"
done
if [ $status != 0 ]; then
    echo
    echo "Compare a plug-in's row with \"bare\": faults that Ardour's export shows without any plug-in are Ardour's."
fi
exit $status
