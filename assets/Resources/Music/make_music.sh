#!/usr/bin/env bash
# Makes the game's four music loops as OGG files beside this script: klezmer-flavoured tunes in
# the freygish mode on D (D Eb F# G A Bb C) played by sox-synthesised clarinet, accordion, brass,
# bells, an oom-pah bass and a small drum kit. Re-runnable: each run rewrites the loops.
#   assets/Resources/Music/make_music.sh               all four
#   assets/Resources/Music/make_music.sh Menu Level    only these
set -euo pipefail

out="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
[ -n "${KEEP:-}" ] || trap 'rm -rf "$work"' EXIT
cd "$work"

SR=22050
export LC_ALL=C
# Repeatable: fixed seeds for noise and dither, so an unchanged script rewrites identical files.
export SOX_OPTS="-R"

want() { [ ${#only[@]} -eq 0 ] || [[ " ${only[*]} " == *" $1 "* ]]; }
only=("$@")

# verify FILE : fails the run when a clip came out silent or clipped
verify() {
    sox "$1" -n stat 2>&1 | awk -v f="$1" '
        /Maximum amplitude/ { mx = $3 } /Minimum amplitude/ { mn = $3 } /RMS +amplitude/ { r = $3 }
        END { if (mx >= 0.999 || mn <= -0.999 || r < 0.01) { print f ": clipped or silent"; exit 1 } }'
}

# --- pitches and time ------------------------------------------------------------------------

# Semitones from A4 (sox's "%N") of a note name such as D5, Eb5, F#4.
semi() {
    local n=$1 base acc=0
    case ${n:0:1} in
        C) base=-9 ;; D) base=-7 ;; E) base=-5 ;; F) base=-4 ;; G) base=-2 ;; A) base=0 ;; B) base=2 ;;
    esac
    case ${n:1:1} in
        '#') acc=1 ;; b) acc=-1 ;;
    esac
    echo $((base + acc + 12 * (${n: -1} - 4)))
}

# S16: samples in a sixteenth note at the tempo; every length below is in whole sixteenths, so
# all the parts of a tune line up to the sample.
tempo() { S16=$((SR * 60 / $1 / 4)); }

# tone OUT SAMPLES "TYPE %SEMI" [EFFECTS...] : one synthesised layer at half level
tone() {
    local o=$1 n=$2 t=$3
    shift 3
    # shellcheck disable=SC2086  # the tone is a type and a frequency
    sox -r $SR -c 1 -n "$o" synth "${n}s" $t vol 0.5 "$@"
}

# --- instruments: INSTRUMENT OUT SEMI SAMPLES ------------------------------------------------

clarinet() {
    tone "$1" "$3" "square %$2" lowpass 1900 tremolo 5.5 10 fade t 0.008 -0 0.04
}
accordion() {  # two reeds a little apart: the musette sound
    sox -r $SR -c 1 -n "$1" synth "${3}s" sawtooth "%$2" synth "${3}s" sawtooth mix "%$2.12" \
        vol 0.3 lowpass 2600 tremolo 6 12 fade t 0.006 -0 0.03
}
brass() {
    tone br_a.wav "$3" "sawtooth %$2" lowpass 2400 fade t 0.02 -0 0.05
    tone br_b.wav "$3" "square %$(($2 - 12))" lowpass 900 fade t 0.02 -0 0.05
    sox -m -v 0.8 br_a.wav -v 0.3 br_b.wav "$1" tremolo 5 10
}
bells() {  # struck, ringing out through its note
    tone be_a.wav "$3" "sine %$2" fade l 0.003 -0 "${3}s"
    tone be_b.wav "$3" "sine %$(($2 + 12))" fade l 0.003 -0 "${3}s"
    sox -m -v 0.8 be_a.wav -v 0.25 be_b.wav "$1"
}
# plucked OUT SEMI SAMPLES [EFFECTS...] : sox plucks only at 44.1 kHz or more, so pluck there
# and come down to the clip rate, cut to the exact length
plucked() {
    local o=$1 s=$2 n=$3
    shift 3
    sox -r 44100 -c 1 -n -p synth "$((n * 2))s" pluck "%$s" vol 0.5 "$@" fade l 0 -0 "$((n * 2))s" |
        sox -p "$o" rate $SR pad 0 16s trim 0 "${n}s"
}
harp() { plucked "$1" "$2" "$3"; }
bass() { plucked "$1" "$2" "$3" lowpass 700; }  # a plucked double bass: short and round
stab() {  # an accordion chord, short: the "pah" of oom-pah
    local o=$1 n=$3 r s3 s5
    read -r r s3 s5 <<< "$2"
    local len=$((S16 * 3 / 2))
    sox -r $SR -c 1 -n st.wav synth "${len}s" sawtooth "%$r" synth "${len}s" sawtooth mix "%$s3" \
        synth "${len}s" sawtooth mix "%$s5" vol 0.25 lowpass 2000 fade t 0.004 -0 0.05
    sox st.wav "$o" pad 0 "$((n - len))s"
}

# Chord tones (root, third, fifth) in the octave under the tunes.
chord() {
    case $1 in
        D) echo "-7 -3 0" ;; Gm) echo "-2 1 5" ;; Cm) echo "-9 -6 -2" ;; Eb) echo "-6 -2 1" ;;
        Bb) echo "1 5 8" ;;
    esac
}

# --- parts -----------------------------------------------------------------------------------

# fit OUT SAMPLES SOX-INPUTS... : the inputs made exactly SAMPLES long (silence added or cut)
fit() {
    local o=$1 n=$2
    shift 2
    sox "$@" fit_raw.wav
    sox -V1 fit_raw.wav "$o" pad 0 "${n}s" trim 0 "${n}s"
}

# melody OUT INSTRUMENT "NOTE:SIXTEENTHS ..." ("r" is a rest); notes are cached by their sound.
melody() {
    local o=$1 inst=$2 tok note len f
    local files=()
    for tok in $3; do
        note=${tok%%:*}
        len=${tok##*:}
        f="m_${inst}_${note//#/s}_${len}.wav"
        if [ ! -f "$f" ]; then
            if [ "$note" = r ]; then
                sox -r $SR -c 1 -n "$f" trim 0 "$((len * S16))s"
            else
                "$inst" "$f" "$(semi "$note")" "$((len * S16))"
            fi
        fi
        files+=("$f")
    done
    sox "${files[@]}" "$o"
}

# backing OUT PATTERN "CHORD ..." : one bar per chord; the pattern has one letter per sixteenth:
# B the root in the bass, b the fifth in the bass, c a chord stab, "." nothing.
backing() {
    local o=$1 pat=$2 c i ch bar
    local bars=()
    for c in $3; do
        bar="bar_${c}.wav"
        if [ ! -f "$bar" ]; then
            local r s3 s5 layers=()
            read -r r s3 s5 <<< "$(chord "$c")"
            for ((i = 0; i < ${#pat}; i++)); do
                ch=${pat:i:1}
                case $ch in
                    B) bass "bb_${c}_$i.wav" "$((r - 12))" "$((S16 * 3))" ;;
                    b) bass "bb_${c}_$i.wav" "$((s5 - 24))" "$((S16 * 3))" ;;
                    c) stab "bb_${c}_$i.wav" "$r $s3 $s5" "$((S16 * 2))" ;;
                    *) continue ;;
                esac
                layers+=(-v 0.5 "|sox bb_${c}_$i.wav -p pad $((i * S16))s")
            done
            fit "$bar" "$((${#pat} * S16))" -m "${layers[@]}"
        fi
        bars+=("$bar")
    done
    sox "${bars[@]}" "$o"
}

# drums OUT PATTERN BARS : k kick, s snare, h hat, t tambourine; "." nothing
drums() {
    local o=$1 pat=$2 n=$3 i ch
    local S=$S16
    tone d_k.wav $((S * 2)) "sine 150:45" fade l 0 -0 "$((S * 2))s"
    tone d_s1.wav "$S" whitenoise bandpass 1800 0.8q fade l 0 -0 "${S}s"
    tone d_s2.wav "$S" "sine 210:150" fade l 0 -0 "${S}s"
    sox -m d_s1.wav d_s2.wav d_s.wav
    tone d_h.wav $((S / 3)) whitenoise highpass 7000 fade l 0 -0 "$((S / 3))s"
    tone d_t.wav "$S" whitenoise highpass 5000 tremolo 40 60 fade l 0 -0 "${S}s"
    local layers=()
    for ((i = 0; i < ${#pat}; i++)); do
        ch=${pat:i:1}
        [ "$ch" = . ] && continue
        local v=0.6
        [ "$ch" = h ] && v=0.25
        [ "$ch" = t ] && v=0.2
        layers+=(-v "$v" "|sox d_$ch.wav -p pad $((i * S))s")
    done
    fit d_bar.wav "$((${#pat} * S))" -m "${layers[@]}"
    if [ "$n" -gt 1 ]; then sox d_bar.wav "$o" repeat $((n - 1)); else cp d_bar.wav "$o"; fi
}

# master NAME SIXTEENTHS PART:VOLUME... : mixes the parts, adds a little room, folds the room's
# tail back onto the start so that the loop joins without a gap, and writes NAME.ogg.
master() {
    local name=$1 total=$(($2 * S16))
    shift 2
    local args=() spec
    # at half the asked volumes, so that the sum of the parts never clips before the last step
    for spec in "$@"; do args+=(-v "$(awk "BEGIN { print ${spec##*:} * 0.5 }")" "${spec%:*}"); done
    local p
    for spec in "$@"; do  # every part must last exactly the loop, or the parts drift apart
        p=$(sox --i -s "${spec%:*}")
        [ "$p" -eq "$total" ] || { echo "$name: ${spec%:*} has $p samples, not $total" >&2; exit 1; }
    done
    sox -m "${args[@]}" mix.wav
    sox mix.wav room.wav pad 0 2 reverb 30 50 70 10
    sox room.wav body.wav trim 0 "${total}s"
    sox room.wav tail.wav trim "${total}s"
    sox -m -v 1 body.wav -v 1 tail.wav loop.wav trim 0 "${total}s"
    sox loop.wav -r $SR -c 1 -C 2 "$out/$name.ogg" highpass 30 norm -2
    verify "$out/$name.ogg"
    echo "made $name.ogg ($(sox --i -d "$out/$name.ogg"))"
    [ -n "${KEEP:-}" ] || rm -f m_*.wav bar_*.wav bb_*.wav d_*.wav
}

# --- the tunes -------------------------------------------------------------------------------

if want Menu; then  # an easy-going clarinet tune over oom-pah, 112 bpm, 16 bars
    tempo 112
    lead="D5:2 Eb5:2 F#5:4 G5:2 F#5:2 Eb5:2 D5:2   F#5:4 A5:4 G5:2 F#5:2 Eb5:4
          D5:2 C5:2 D5:2 Eb5:2 F#5:2 Eb5:2 D5:2 C5:2   D5:12 r:4
          A5:2 Bb5:2 A5:2 G5:2 F#5:4 G5:4   A5:4 Bb5:2 A5:2 G5:2 F#5:2 Eb5:4
          F#5:2 G5:2 F#5:2 Eb5:2 D5:4 C5:4   D5:12 r:4
          D6:4 C6:2 Bb5:2 A5:4 G5:4   Bb5:2 A5:2 G5:2 F#5:2 G5:8
          C6:4 Bb5:2 A5:2 G5:4 F#5:4   A5:12 r:4
          D6:2 C6:2 Bb5:2 A5:2 G5:2 F#5:2 Eb5:2 F#5:2   G5:4 F#5:4 Eb5:4 D5:4
          Eb5:2 F#5:2 G5:2 F#5:2 Eb5:2 D5:2 C5:2 Eb5:2   D5:12 r:4"
    melody lead.wav clarinet "$lead"
    backing back.wav "B...c...b...c..." "D D Cm D D Gm Cm D Gm Gm Cm D Gm Eb Cm D"
    drums drm.wav "k...s...k...s.h." 16
    master Menu 256 lead.wav:0.9 back.wav:0.8 drm.wav:0.5
fi

if want Level; then  # a running accordion bulgar, 138 bpm, 3+3+2 accents, 16 bars
    tempo 138
    lead="D5:2 F#5:2 A5:2 F#5:2 G5:2 F#5:2 Eb5:2 D5:2   Eb5:2 F#5:2 G5:2 A5:2 Bb5:4 A5:4
          G5:2 A5:2 Bb5:2 A5:2 G5:2 F#5:2 Eb5:2 F#5:2   D5:6 D5:2 D5:4 r:4
          D5:2 F#5:2 A5:2 F#5:2 G5:2 F#5:2 Eb5:2 D5:2   Eb5:2 F#5:2 G5:2 A5:2 C6:4 Bb5:4
          A5:2 Bb5:2 A5:2 G5:2 F#5:2 Eb5:2 D5:2 C5:2   D5:6 A4:2 D5:4 r:4
          A5:3 A5:3 A5:2 Bb5:2 A5:2 G5:2 F#5:2   G5:3 G5:3 G5:2 A5:2 G5:2 F#5:2 Eb5:2
          F#5:3 F#5:3 F#5:2 G5:2 F#5:2 Eb5:2 D5:2   Eb5:2 F#5:2 G5:2 A5:2 F#5:8
          D6:3 C6:3 Bb5:2 A5:2 Bb5:2 C6:2 D6:2   C6:3 Bb5:3 A5:2 G5:2 A5:2 Bb5:2 C6:2
          Bb5:2 A5:2 G5:2 F#5:2 Eb5:2 D5:2 C5:2 Eb5:2   D5:6 A4:2 D5:4 r:4"
    melody lead.wav accordion "$lead"
    backing back.wav "B..c..b.c...B.c." "D Cm Gm D D Cm D D D Gm D D Gm Cm Cm D"
    drums drm.wav "k.h.h.k.s.h.k.s." 16
    master Level 256 lead.wav:0.9 back.wav:0.8 drm.wav:0.6
fi

if want Messiah; then  # a bright brass march with bells, 150 bpm, the tune twice
    tempo 150
    tune="D5:4 F#5:4 A5:4 D6:4   C6:2 Bb5:2 A5:4 G5:2 F#5:2 G5:4
          A5:4 F#5:4 D5:4 F#5:4   G5:2 F#5:2 Eb5:2 F#5:2 G5:8
          A5:4 Bb5:4 A5:2 G5:2 F#5:4   G5:4 A5:4 G5:2 F#5:2 Eb5:4
          F#5:2 G5:2 A5:2 Bb5:2 A5:2 G5:2 F#5:2 Eb5:2   D5:12 r:4"
    melody lead.wav brass "$tune $tune"
    rests="r:16 r:16 r:16 r:16 r:16 r:16 r:16 r:16"
    high=${tune//6:/7:}
    melody glock.wav bells "$rests ${high//5:/6:}"
    backing back.wav "B...c.c.b...c.c." "D Cm D Gm D Cm D D D Cm D Gm D Cm D D"
    drums drm.wav "k.h.s.h.k.k.s.t." 16
    master Messiah 256 lead.wav:0.8 glock.wav:0.35 back.wav:0.8 drm.wav:0.6
fi

if want AngelOfBooks; then  # a soft shimmer meant to sound over the level tune: a D drone, a
    # slow swell and a harp circling the D chord, no drums, 24 s
    tempo 80
    total=128  # sixteenths: 8 bars
    n=$((total * S16))
    sox -r $SR -c 1 -n pad_raw.wav synth "${n}s" sawtooth %-7 synth "${n}s" sawtooth mix %0 \
        synth "${n}s" sawtooth mix %5.1 vol 0.2 lowpass 800 tremolo 0.25 40 \
        chorus 0.6 0.9 55 0.4 0.25 2 -t
    fit pad.wav "$n" pad_raw.wav
    circle="D6:2 A5:2 F#6:2 A5:2 D6:2 A6:2 F#6:2 D6:2"
    circle2="C6:2 G5:2 Eb6:2 G5:2 C6:2 G6:2 Eb6:2 C6:2"
    melody harp.wav harp "$circle $circle $circle $circle2 $circle $circle $circle $circle2"
    melody twinkle.wav bells "r:12 D7:4 r:28 A6:4 r:28 F#7:4 r:16 r:12 A6:4 r:16"
    master AngelOfBooks $total pad.wav:0.5 harp.wav:0.6 twinkle.wav:0.25
fi
